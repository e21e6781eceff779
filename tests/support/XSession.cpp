// A private X server for tests, with an optional window manager.
#include "support/XSession.h"
#include "support/Patience.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>

namespace {

// Whether the root of the display names a live manager through _NET_SUPPORTING_WM_CHECK.
bool managerOnRoot()
{
    // Opens a new connection on every call, so it sees the server's current state. The manager
    // counts as live only when the root's _NET_SUPPORTING_WM_CHECK names a window whose own
    // property of that name names itself. A property left behind by a killed manager, whose window
    // is gone, gives no reply and reads false.
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    bool alive = false;
    if (!xcb_connection_has_error(c)) {
        const char name[] = "_NET_SUPPORTING_WM_CHECK";
        auto *atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        if (atom) {
            auto *onRoot =
                xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
            // Four bytes is exactly one 32-bit window id.
            if (onRoot && xcb_get_property_value_length(onRoot) == 4) {
                const auto check = *static_cast<xcb_window_t *>(xcb_get_property_value(onRoot));
                auto *onSelf = xcb_get_property_reply(
                    c, xcb_get_property(c, 0, check, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
                alive = onSelf && xcb_get_property_value_length(onSelf) == 4 &&
                        *static_cast<xcb_window_t *>(xcb_get_property_value(onSelf)) == check;
                // Each xcb reply is malloc'd and must be freed; a null reply from a failed request
                // is also passed to free, which does nothing.
                std::free(onSelf);
            }
            std::free(onRoot);
        }
        std::free(atom);
    }
    xcb_disconnect(c);
    return alive;
}

// Gives XCB_ATOM_NONE when the request fails.
xcb_atom_t intern(xcb_connection_t *c, const char *name)
{
    auto *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// Reads up to 4096 32-bit ids of the root's _NET_CLIENT_LIST. The value length is in bytes, so it
// is divided by 4. A missing property has format 0 and reads as not listed.
bool listedByManager(xcb_connection_t *c, xcb_window_t root, xcb_atom_t clientList, xcb_window_t window)
{
    auto *reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, clientList, XCB_ATOM_WINDOW, 0, 4096), nullptr);
    bool listed = false;
    if (reply && reply->format == 32) {
        const auto *windows = static_cast<xcb_window_t *>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count && !listed; ++i) {
            listed = windows[i] == window;
        }
    }
    std::free(reply);
    return listed;
}

// Whether the manager takes over a window mapped now, trying a new window every half second: openbox names
// itself on the root a moment before it handles map requests, and a window mapped in between stays
// unmanaged for good.
bool managesNewWindows(int timeoutMs)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even on failure, and that object still has to be
    // disconnected.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t clientList = intern(c, "_NET_CLIENT_LIST");
    QElapsedTimer timer;
    timer.start();
    bool managed = false;
    // Each round maps a new 10×10 probe and polls _NET_CLIENT_LIST every 10 ms for up to 500 ms
    // before trying another probe; a 10000 ms limit allows about 20 probes.
    while (!managed && timer.elapsed() < timeoutMs) {
        const xcb_window_t probe = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, 0, nullptr);
        xcb_map_window(c, probe);
        xcb_flush(c);
        QElapsedTimer attempt;
        attempt.start();
        // The assignment in the condition keeps the last result in managed, and that result also
        // ends the outer loop.
        while (!(managed = listedByManager(c, screen->root, clientList, probe)) && attempt.elapsed() < 500) {
            QThread::msleep(10);
        }
        // The probe is destroyed on success and on failure alike, so no probe window stays on the
        // screen.
        xcb_destroy_window(c, probe);
    }
    xcb_disconnect(c);
    return managed;
}

QString missing(const QString &program, const QString &package)
{
    return QStringLiteral("%1 is not installed (Debian package %2; scripts/deps test installs it)")
        .arg(program, package);
}

} // namespace

void endWithParent(QProcess &process)
{
    // The modifier runs in the child between fork and exec, so the death signal belongs to the
    // child itself.
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

void stopProcess(QProcess &process)
{
    // A process that never started or has already ended returns at once.
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    // Sends SIGTERM first and escalates to SIGKILL only after kPatienceMs, then waits up to
    // kPatienceMs more.
    process.terminate();
    if (!process.waitForFinished(kPatienceMs)) {
        process.kill();
        process.waitForFinished(kPatienceMs);
    }
}

XSession::XSession() = default;

XSession::~XSession()
{
    // Programs go first, then the manager, then the X server, so clients end before the display
    // they use.
    for (auto &program : m_programs) {
        stopProcess(*program);
    }
    if (m_manager) {
        stopProcess(*m_manager);
    }
    if (m_server) {
        stopProcess(*m_server);
    }
}

QString XSession::start(const QString &screen)
{
    if (QStandardPaths::findExecutable("Xvfb").isEmpty()) {
        return missing("Xvfb", "xvfb");
    }
    m_server = std::make_unique<QProcess>();
    m_server->setProcessChannelMode(QProcess::SeparateChannels);
    endWithParent(*m_server);
    // -displayfd 1 makes Xvfb pick a free display and write its number as a line on stdout.
    // -nolisten tcp keeps it to local sockets, and -noreset stops the server from resetting when
    // its last client leaves.
    m_server->start("Xvfb", {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
    m_server->waitForStarted();
    QElapsedTimer timer;
    timer.start();
    // Waits for a whole line, for Xvfb to exit, or for kPatienceMs, whichever comes first.
    while (!m_server->canReadLine() && m_server->state() != QProcess::NotRunning && timer.elapsed() < kPatienceMs) {
        m_server->waitForReadyRead(100);
    }
    const QString number = QString::fromLatin1(m_server->readLine()).trimmed();
    // No number means Xvfb failed. Its stderr is read before it is stopped, so the message can
    // include it.
    if (number.isEmpty()) {
        const QString error = QString::fromLocal8Bit(m_server->readAllStandardError()).trimmed();
        stopProcess(*m_server);
        return "Xvfb did not report a display within 10 s: " + error;
    }
    m_display = ":" + number;
    // Setting DISPLAY in this process makes children started later inherit it; a reported 1 gives
    // ":1".
    qputenv("DISPLAY", m_display.toLatin1());
    return {};
}

QString XSession::startWindowManager()
{
    if (QStandardPaths::findExecutable("openbox").isEmpty()) {
        return missing("openbox", "openbox");
    }
    m_manager = std::make_unique<QProcess>();
    m_manager->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    endWithParent(*m_manager);
    // --replace takes the screen from any manager already on it; --sm-disable keeps openbox from
    // contacting a session manager.
    m_manager->start("openbox", {"--sm-disable", "--replace"});
    m_manager->waitForStarted();
    QElapsedTimer timer;
    timer.start();
    // Loops until openbox has named itself on the root while still running. It gives up early if
    // openbox exits or kPatienceMs passes.
    while (!managerOnRoot() || m_manager->state() != QProcess::Running) {
        if (m_manager->state() == QProcess::NotRunning || timer.elapsed() > kPatienceMs) {
            stopProcess(*m_manager);
            return "openbox did not take the screen within 10 s";
        }
        QThread::msleep(20);
    }
    // Naming itself on the root comes before handling map requests, so this also waits for a new
    // window to be managed.
    if (!managesNewWindows(kPatienceMs)) {
        stopProcess(*m_manager);
        return "openbox did not manage a new window within 10 s";
    }
    return {};
}

void XSession::stopWindowManager(bool kill)
{
    if (!m_manager) {
        return;
    }
    // With kill, SIGKILL goes out first; stopProcess then finds the process ended and returns at
    // once.
    if (kill) {
        m_manager->kill();
        m_manager->waitForFinished(kPatienceMs);
    }
    stopProcess(*m_manager);
    m_manager.reset();
    // The server drops the manager's windows only once it has seen the connection close.
    QElapsedTimer timer;
    timer.start();
    // Polls every 5 ms until the root no longer names a live manager, or until kPatienceMs passes;
    // a timeout is not reported.
    while (managerOnRoot() && timer.elapsed() < kPatienceMs) {
        QThread::msleep(5);
    }
}

bool XSession::windowManagerRunning() const
{
    // False after stopWindowManager, because that call resets m_manager.
    return m_manager && m_manager->state() == QProcess::Running;
}

QString XSession::setKeyboardLayout(const QString &layout)
{
    if (QStandardPaths::findExecutable("setxkbmap").isEmpty()) {
        return missing("setxkbmap", "x11-xkb-utils");
    }
    QProcess process;
    // Uses this process's environment, so it acts on the display that start() put in DISPLAY.
    process.start("setxkbmap", {"-layout", layout});
    if (!process.waitForFinished(kPatienceMs) || process.exitCode() != 0) {
        return "setxkbmap -layout " + layout + " failed: " + QString::fromLocal8Bit(process.readAllStandardError());
    }
    return {};
}

QProcess *XSession::startProgram(const QString &program, const QStringList &arguments)
{
    // Ownership works as in WineSession: the vector owns each QProcess, and the returned pointer
    // lives until stop() or the session's end.
    m_programs.push_back(std::make_unique<QProcess>());
    QProcess *process = m_programs.back().get();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    endWithParent(*process);
    process->start(program, arguments);
    process->waitForStarted();
    return process;
}

void XSession::stop(QProcess *process)
{
    // A pointer that was not started here is ignored.
    for (auto it = m_programs.begin(); it != m_programs.end(); ++it) {
        if (it->get() == process) {
            stopProcess(*process);
            m_programs.erase(it);
            return;
        }
    }
}

// Benchmark of the X11 backend beside xdotool on a private Xvfb with openbox.
//
// One discovery search among 300 top-level windows, and the time from "activate and send Ctrl+letter" to the
// key's arrival at a stand-in window that another window had the focus from.
//
//   krondo-platform-bench [--runs N]
#include "jwcad/platform/X11WindowSystem.h"
#include "support/XSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int windowCount = 300;

// The middle of the sorted samples, and for an even count the upper of the two middles, index 10
// of 20. No samples give 0.
double medianMs(std::vector<double> samples)
{
    std::ranges::sort(samples);
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

// Wall-clock milliseconds at nanosecond resolution, so searches shorter than a millisecond still
// register.
double timeMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Output is discarded. Returns true only when the program ends within ten seconds with exit code
// 0.
bool runQuietly(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitCode() == 0;
}

qint64 fileSize(const QString &path)
{
    return QFileInfo(path).size();
}

// Polls every 100 µs until the file is larger than size. After five seconds it gives up silently,
// so a lost key shows as a sample near 5,000 ms and a shortfall in the count at the end.
void waitForGrowth(const QString &path, qint64 size)
{
    QElapsedTimer timer;
    timer.start();
    while (fileSize(path) <= size && timer.elapsed() < 5000) {
        QThread::usleep(100);
    }
}

// Opens plain mapped windows on a connection of their own; they stay until the connection closes.
xcb_connection_t *openFillerWindows(int count)
{
    // The windows get a connection of their own so that closing it later removes every filler at
    // once.
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    for (int i = 0; i < count; ++i) {
        const xcb_window_t window = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 10 + i, 10 + i, 100, 60, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        // The titles lack "jw_win", so neither search matches a filler.
        const QByteArray title = QString("文書 %1 - editor").arg(i).toUtf8();
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(title.size()), title.constData());
        xcb_map_window(c, window);
    }
    // Flushing sends the windows to the server before the wait for the window manager begins.
    xcb_flush(c);
    return c;
}

struct StandIn {
    WindowHandle window = 0;
    QString log;
};

StandIn startStandIn(XSession &x, const QString &program, const QString &title, const QString &log)
{
    QProcess *process = x.startProgram(program, {"--title", title, "--log", log});
    process->waitForReadyRead(5000);
    return {QString::fromUtf8(process->readLine()).split(' ').value(1).toULongLong(), log};
}

WindowHandle firstMatch(X11WindowSystem &ws)
{
    for (const TopWindow &w : ws.topLevelWindows()) {
        // Only an unowned, visible window whose title contains "- jw_win" counts; the decoy and
        // the fillers never do.
        if (!w.hasOwner && w.visible && std::u16string_view(w.title).find(u"- jw_win") != std::u16string_view::npos) {
            return w.handle;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Index 0 is the program, so --runs must come later; the value after it is read, and 20 is
    // used when it is absent.
    const int runs = app.arguments().indexOf("--runs") > 0
                         ? app.arguments().value(app.arguments().indexOf("--runs") + 1).toInt()
                         : 20;
    XSession x;
    QString error = x.start();
    if (error.isEmpty()) {
        error = x.startWindowManager();
    }
    if (error.isEmpty() && !runQuietly("xdotool", {"version"})) {
        error = "xdotool is not installed (Debian package xdotool)";
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QTemporaryDir dir;
    X11WindowSystem ws;
    // The stand-in opens first, so it lies at the bottom under the 299 others and a search walks them all.
    // Its title is ASCII because xdotool matches WM_NAME only.
    const StandIn jw = startStandIn(x, KRONDO_X11_STANDIN, "Untitled - jw_win", dir.filePath("jw.log"));
    xcb_connection_t *fillers = openFillerWindows(windowCount - 2);
    const StandIn decoy = startStandIn(x, KRONDO_X11_STANDIN, "decoy", dir.filePath("decoy.log"));
    QElapsedTimer wait;
    wait.start();
    // openbox takes about ten seconds to take over 300 windows.
    while (ws.topLevelWindows().size() < windowCount && wait.elapsed() < 120000) {
        QThread::msleep(100);
    }
    if (ws.topLevelWindows().size() < windowCount) {
        std::fprintf(stderr, "openbox manages %zu of %d windows after 120 s\n", ws.topLevelWindows().size(),
                     windowCount);
        return 1;
    }
    std::printf("top-level windows: %zu after %lld ms, runs: %d\n", ws.topLevelWindows().size(), wait.elapsed(), runs);

    std::vector<double> ours, theirs;
    for (int i = 0; i < runs; ++i) {
        WindowHandle found = 0;
        bool xdotoolFound = false;
        ours.push_back(timeMs([&] { found = firstMatch(ws); }));
        theirs.push_back(timeMs([&] { xdotoolFound = runQuietly("xdotool", {"search", "--name", "jw_win"}); }));
        if (found != jw.window || !xdotoolFound) {
            std::fprintf(stderr, "a search did not find the stand-in\n");
            return 1;
        }
    }
    const double searchOurs = medianMs(ours), searchXdotool = medianMs(theirs);

    ours.clear();
    theirs.clear();
    // xdotool takes the window id as a decimal argument.
    const QString id = QString::number(jw.window);
    for (int i = 0; i < runs; ++i) {
        ws.makeForeground(decoy.window);
        // The log size is read after the decoy is in front, so any growth means this step's key
        // arrived.
        qint64 size = fileSize(jw.log);
        ours.push_back(timeMs([&] {
            ws.makeForeground(jw.window);
            ws.sendCtrlLetter(jw.window, 0);
            waitForGrowth(jw.log, size);
        }));
        ws.makeForeground(decoy.window);
        size = fileSize(jw.log);
        theirs.push_back(timeMs([&] {
            // --sync makes xdotool wait until the window is active before the key is sent.
            runQuietly("xdotool", {"windowactivate", "--sync", id});
            runQuietly("xdotool", {"key", "ctrl+a"});
            waitForGrowth(jw.log, size);
        }));
    }
    const double keyOurs = medianMs(ours), keyXdotool = medianMs(theirs);
    QFile log(jw.log);
    log.open(QIODevice::ReadOnly);
    const int arrived = static_cast<int>(log.readAll().count("ctrl+a"));
    xcb_disconnect(fillers);

    std::printf("%-34s %10s %10s %7s\n", "median of runs (ms)", "k-rondo", "xdotool", "ratio");
    // A ratio below 1 means this backend was faster than xdotool.
    std::printf("%-34s %10.3f %10.3f %7.3f\n", "search among 300 windows", searchOurs, searchXdotool,
                searchOurs / searchXdotool);
    std::printf("%-34s %10.3f %10.3f %7.3f\n", "activate + Ctrl+A until it arrives", keyOurs, keyXdotool,
                keyOurs / keyXdotool);
    std::printf("keys arrived: %d of %d\n", arrived, 2 * runs);
    // The exit code depends only on whether every key arrived, not on the speeds.
    return arrived == 2 * runs ? 0 : 1;
}

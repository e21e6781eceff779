// Tests of the X11 backend under a private Xvfb against stand-in windows that log their keys.
//
// With openbox, without a window manager and with one that died.
#include "jwcad/platform/X11WindowSystem.h"
#include "support/Patience.h"
#include "support/TopWindows.h"
#include "support/XSession.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <algorithm>
#include <optional>

namespace {

// Looks up the record by handle and returns a copy of it, or nullopt when the list does not hold
// that handle.
std::optional<TopWindow> record(const std::vector<TopWindow> &windows, WindowHandle handle)
{
    const auto it = std::ranges::find(windows, handle, &TopWindow::handle);
    return it == windows.end() ? std::nullopt : std::optional<TopWindow>(*it);
}

// The window that has the input focus, read on a connection of its own.
WindowHandle inputFocus()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    xcb_get_input_focus_reply_t *reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    // A null reply counts as focus on window 0, and free on a null pointer does nothing.
    const WindowHandle focus = reply ? reply->focus : 0;
    std::free(reply);
    xcb_disconnect(c);
    return focus;
}

struct StandIn {
    QProcess *process = nullptr;
    WindowHandle window = 0;
    WindowHandle owned = 0;
    QString log;
};

// The atoms of a window's _NET_WM_STATE, read on a connection of its own.
QStringList netWmState(WindowHandle window)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    xcb_ewmh_connection_t ewmh;
    xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(c, &ewmh), nullptr);
    xcb_ewmh_get_atoms_reply_t atoms;
    QStringList names;
    if (xcb_ewmh_get_wm_state_reply(&ewmh, xcb_ewmh_get_wm_state(&ewmh, static_cast<xcb_window_t>(window)), &atoms,
                                    nullptr)) {
        // Only the two maximised states and hidden are named; any other atom in the property is
        // left out.
        for (uint32_t i = 0; i < atoms.atoms_len; ++i) {
            if (atoms.atoms[i] == ewmh._NET_WM_STATE_MAXIMIZED_VERT) {
                names << "maximized_vert";
            } else if (atoms.atoms[i] == ewmh._NET_WM_STATE_MAXIMIZED_HORZ) {
                names << "maximized_horz";
            } else if (atoms.atoms[i] == ewmh._NET_WM_STATE_HIDDEN) {
                names << "hidden";
            }
        }
        xcb_ewmh_get_atoms_reply_wipe(&atoms);
    }
    xcb_ewmh_connection_wipe(&ewmh);
    xcb_disconnect(c);
    // Sorting makes the comparison independent of the order the atoms are stored in, so a
    // maximised window gives "maximized_horz" then "maximized_vert".
    names.sort();
    return names;
}

} // namespace

class TestPlatformX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listsWindowsAsWin32Does_data();
    void listsWindowsAsWin32Does();
    void higherOfTwoWins_data();
    void higherOfTwoWins();
    void ctrlLetterArrives_data();
    void ctrlLetterArrives();
    void nothingIsSentIntoAnotherWindow();
    void showsMaximisedAndRestores();
    void readsEscKey();
    void withoutDisplayEverythingFails();

private:
    StandIn startStandIn(const QString &title, const QStringList &extra = {});
    void useManager(const QString &mode);
    QString logOf(const StandIn &standIn) const;
    bool listedOnTop(const StandIn &standIn);

    XSession m_session;
    QTemporaryDir m_dir;
    QString m_standInProgram;
    std::vector<StandIn> m_standIns;
    std::unique_ptr<X11WindowSystem> m_ws;
    int m_logCount = 0;
};

void TestPlatformX11::initTestCase()
{
    m_standInProgram = qEnvironmentVariable("KRONDO_X11_STANDIN");
    QVERIFY2(QFile::exists(m_standInProgram), "the X11 stand-in was not built (KRONDO_X11_STANDIN)");
    const QString error = m_session.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // It is made once, after the session has started, and is kept for every test;
    // withoutDisplayEverythingFails builds its own.
    m_ws = std::make_unique<X11WindowSystem>();
}

void TestPlatformX11::init()
{
    // A previous row may have left no manager ("none" or "dead"), and useManager only starts
    // openbox when none is running.
    useManager("openbox");
    // A ctrlLetterArrives row may have left the fr layout in place.
    const QString error = m_session.setKeyboardLayout("us");
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestPlatformX11::cleanup()
{
    for (const StandIn &standIn : m_standIns) {
        m_session.stop(standIn.process);
    }
    m_standIns.clear();
}

void TestPlatformX11::useManager(const QString &mode)
{
    // Any mode other than these three does nothing, and "openbox" does nothing when a manager is
    // already running.
    if (mode == "openbox" && !m_session.windowManagerRunning()) {
        const QString error = m_session.startWindowManager();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    } else if (mode == "none") {
        m_session.stopWindowManager();
    } else if (mode == "dead") {
        // The stopWindowManager(true) call is the case the rows call a manager that died.
        m_session.stopWindowManager(true);
    }
}

// A new stand-in is ready once it is listed visible and at the top of the stacking order (its owned window
// above it). A manager lists a new client a moment before it gives it WM_STATE (until then a window that
// starts minimised is not visible), and may restack the windows a moment after it lists them.
bool TestPlatformX11::listedOnTop(const StandIn &standIn)
{
    const auto windows = m_ws->topLevelWindows();
    const auto found = record(windows, standIn.window);
    // A window that is listed but not yet visible counts as not ready, just like one that is not
    // listed.
    if (!found || !found->visible || windows.empty())
        return false;
    const WindowHandle top = windows.front().handle;
    // When the owned window is on top, the main window is directly below it, and that also counts
    // as on top.
    return top == standIn.window || (standIn.owned != 0 && top == standIn.owned);
}

StandIn TestPlatformX11::startStandIn(const QString &title, const QStringList &extra)
{
    StandIn standIn;
    standIn.log = m_dir.filePath(QString("keys%1.log").arg(++m_logCount));
    standIn.process =
        m_session.startProgram(m_standInProgram, QStringList{"--title", title, "--log", standIn.log} + extra);
    // It is stored before the wait for "ready", so cleanup stops it even if it never reports.
    m_standIns.push_back(standIn);
    // Each wait lasts up to kPatienceMs; the loop ends when a whole line can be read or when no
    // more data arrives in time.
    while (!standIn.process->canReadLine() && standIn.process->waitForReadyRead(kPatienceMs)) {
    }
    // The line reads "ready WINDOW OWNED".
    const QStringList ready = QString::fromUtf8(standIn.process->readLine()).split(' ');
    if (ready.value(0) != "ready") {
        qWarning("the X11 stand-in did not start");
        // Both handles stay 0 here, and the test's own checks then fail.
        return standIn;
    }
    standIn.window = ready.value(1).toULongLong();
    // The handle is trimmed to drop the newline; a missing third field gives 0.
    standIn.owned = ready.value(2).trimmed().toULongLong();
    // The copy pushed earlier has no handles yet, so it is replaced.
    m_standIns.back() = standIn;
    // Settling waits: a manager may keep a new window below the focused one, so these end on time when what they
    // wait for does not come; the tests activate their windows themselves and wait for that.
    constexpr int kListedOnTopMs = 5000;
    QElapsedTimer timer;
    timer.start();
    // The wait polls every 10 ms for up to 5 s and does not fail on timeout.
    while (!listedOnTop(standIn) && timer.elapsed() < kListedOnTopMs) {
        QTest::qWait(10);
    }
    // openbox focuses a new window soon after it restacks it; a focus that arrived later would take the focus
    // away from the window a test activates next. It does not always give it.
    const bool focusedOnMap = m_session.windowManagerRunning() && !extra.contains("--iconic");
    constexpr int kFocusOnMapMs = 2000;
    timer.restart();
    while (focusedOnMap && inputFocus() != standIn.window && inputFocus() != standIn.owned &&
           timer.elapsed() < kFocusOnMapMs) {
        QTest::qWait(10);
    }
    return standIn;
}

QString TestPlatformX11::logOf(const StandIn &standIn) const
{
    QFile file(standIn.log);
    // A log that does not exist yet reads as "", so a decoy that never got a key compares equal to
    // "".
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TestPlatformX11::listsWindowsAsWin32Does_data()
{
    QTest::addColumn<QString>("manager");
    QTest::newRow("openbox") << "openbox";
    QTest::newRow("no manager") << "none";
    QTest::newRow("manager died") << "dead";
}

// Owned, minimised, wrong case, no hyphen, marker past unit 254: the records are those Win32 gives, so the
// discovery rule takes only the real Jw_cad windows.
void TestPlatformX11::listsWindowsAsWin32Does()
{
    QFETCH(QString, manager);
    if (manager == "none") {
        useManager("none");
    }
    // 250 'x' plus " - jw_win" makes 259 units, expected back cut to its first 254; fullTitle is
    // 246 plus 8 units, exactly 254, and is expected whole.
    const QString longTitle = QString(250, 'x') + " - jw_win";
    const QString fullTitle = QString(246, 'y') + "- jw_win";
    const StandIn jw = startStandIn("無題 - jw_win", {"--owned", "レイヤ - jw_win"});
    const StandIn upper = startStandIn("- JW_WIN");
    const StandIn bare = startStandIn("Jw_win");
    const StandIn longer = startStandIn(longTitle);
    const StandIn full = startStandIn(fullTitle);
    const StandIn minimised = startStandIn("最小化 - jw_win", {"--iconic"});
    if (manager == "dead") {
        useManager("dead");
    }
    const auto windows = m_ws->topLevelWindows();
    const auto main = record(windows, jw.window);
    const auto owned = record(windows, jw.owned);
    QVERIFY(main && owned);
    QCOMPARE(qs(main->title), "無題 - jw_win");
    QVERIFY(main->visible && !main->hasOwner);
    QCOMPARE(qs(owned->title), "レイヤ - jw_win");
    QVERIFY(owned->visible && owned->hasOwner);
    QCOMPARE(qs(record(windows, upper.window).value().title), "- JW_WIN");
    QCOMPARE(qs(record(windows, bare.window).value().title), "Jw_win");
    QCOMPARE(qs(record(windows, longer.window).value().title), longTitle.left(254));
    QCOMPARE(qs(record(windows, full.window).value().title), fullTitle);
    const auto iconic = record(windows, minimised.window);
    QVERIFY(iconic && iconic->visible);
    QCOMPARE(firstJwWindow(windows), minimised.window);
    m_session.stop(minimised.process);
    QTRY_COMPARE_WITH_TIMEOUT(firstJwWindow(m_ws->topLevelWindows()), full.window, kPatienceMs);
    m_session.stop(full.process);
    QTRY_COMPARE_WITH_TIMEOUT(firstJwWindow(m_ws->topLevelWindows()), jw.window, kPatienceMs);
}

void TestPlatformX11::higherOfTwoWins_data()
{
    QTest::addColumn<QString>("manager");
    QTest::newRow("openbox") << "openbox";
    QTest::newRow("no manager") << "none";
}

void TestPlatformX11::higherOfTwoWins()
{
    QFETCH(QString, manager);
    useManager(manager);
    const StandIn one = startStandIn("一 - jw_win");
    const StandIn two = startStandIn("二 - jw_win");
    // Raising one again at the end checks that a window that has gone below can be brought above
    // the other.
    for (const StandIn *standIn : {&one, &two, &one}) {
        QVERIFY(m_ws->makeForeground(standIn->window));
        QTRY_COMPARE_WITH_TIMEOUT(firstJwWindow(m_ws->topLevelWindows()), standIn->window, kPatienceMs);
    }
}

void TestPlatformX11::ctrlLetterArrives_data()
{
    QTest::addColumn<QString>("manager");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("letter");
    QTest::addColumn<bool>("minimised");
    // The letter is an index from 'a', so 2 expects "ctrl+c"; the fr rows use a, q, m, z and w,
    // letters whose keys lie elsewhere than on us.
    QTest::newRow("openbox us C") << "openbox"
                                  << "us" << 2 << false;
    QTest::newRow("openbox fr A") << "openbox"
                                  << "fr" << 0 << false;
    QTest::newRow("openbox fr Q") << "openbox"
                                  << "fr" << 16 << false;
    QTest::newRow("openbox fr M") << "openbox"
                                  << "fr" << 12 << false;
    QTest::newRow("openbox fr Z") << "openbox"
                                  << "fr" << 25 << false;
    QTest::newRow("openbox minimised") << "openbox"
                                       << "us" << 23 << true;
    QTest::newRow("no manager us A") << "none"
                                     << "us" << 0 << false;
    QTest::newRow("no manager fr W") << "none"
                                     << "fr" << 22 << false;
    QTest::newRow("manager died") << "dead"
                                  << "us" << 3 << false;
}

// Another window has the focus first; the key must reach the target, with Ctrl, as the layout's letter.
void TestPlatformX11::ctrlLetterArrives()
{
    QFETCH(QString, manager);
    QFETCH(QString, layout);
    QFETCH(int, letter);
    QFETCH(bool, minimised);
    if (manager == "none") {
        useManager("none");
    }
    const QString error = m_session.setKeyboardLayout(layout);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The target is started first and the decoy second, so the decoy is the newer window.
    const StandIn target = startStandIn("無題 - jw_win", minimised ? QStringList{"--iconic"} : QStringList{});
    const StandIn decoy = startStandIn("decoy");
    if (manager == "dead") {
        useManager("dead");
    }
    QVERIFY(m_ws->makeForeground(decoy.window));
    // This shows the window normally, which restores the target in the minimised row.
    m_ws->showWindow(target.window, false);
    QVERIFY(m_ws->makeForeground(target.window));
    QVERIFY(m_ws->sendCtrlLetter(target.window, letter));
    // For example, letter 23 gives 'a' + 23 = 'x', so the log must read "ctrl+x\n".
    const QString expected = QString("ctrl+%1\n").arg(QChar('a' + letter));
    QTRY_COMPARE_WITH_TIMEOUT(logOf(target), expected, kPatienceMs);
    QCOMPARE(logOf(decoy), "");
}

void TestPlatformX11::nothingIsSentIntoAnotherWindow()
{
    const StandIn target = startStandIn("無題 - jw_win", {"--owned", "dialog - jw_win"});
    const StandIn decoy = startStandIn("decoy");
    QVERIFY(m_ws->makeForeground(decoy.window));
    // Sending is refused while the decoy is in front, and again while only the target's owned
    // dialog is.
    QVERIFY(!m_ws->sendCtrlLetter(target.window, 0));
    QVERIFY(m_ws->makeForeground(target.owned));
    QVERIFY(!m_ws->sendCtrlLetter(target.window, 0));
    QVERIFY(m_ws->makeForeground(target.window));
    // Letters outside 0 to 25 are refused, as are handle 0, a handle that is not a window, and one
    // that does not fit in 32 bits.
    QVERIFY(!m_ws->sendCtrlLetter(target.window, 26));
    QVERIFY(!m_ws->sendCtrlLetter(target.window, -1));
    QVERIFY(!m_ws->sendCtrlLetter(0, 0));
    QVERIFY(!m_ws->isWindow(0x7FFFFFFF));
    QVERIFY(!m_ws->makeForeground(0x7FFFFFFF));
    QVERIFY(!m_ws->makeForeground(0x1'0000'0000));
    // A key that is sent arrives after anything sent before it: nothing else may be in the logs then.
    QVERIFY(m_ws->makeForeground(target.window));
    QVERIFY(m_ws->sendCtrlLetter(target.window, 1));
    // Only "ctrl+b" may be logged, so none of the refused sends arrived late.
    QTRY_COMPARE_WITH_TIMEOUT(logOf(target), "ctrl+b\n", kPatienceMs);
    QCOMPARE(logOf(decoy), "");
}

void TestPlatformX11::showsMaximisedAndRestores()
{
    // The window starts iconic, so the maximise has to show it as well.
    const StandIn target = startStandIn("無題 - jw_win", {"--iconic"});
    QVERIFY(m_ws->isWindow(target.window));
    m_ws->showWindow(target.window, true);
    QTRY_COMPARE_WITH_TIMEOUT(netWmState(target.window), QStringList({"maximized_horz", "maximized_vert"}),
                              kPatienceMs);
    m_ws->showWindow(target.window, false);
    QTRY_COMPARE_WITH_TIMEOUT(netWmState(target.window), QStringList(), kPatienceMs);
}

void TestPlatformX11::readsEscKey()
{
    QVERIFY(!m_ws->isEscDown());
    // isEscDown is read at once, with no wait after the key event.
    QProcess::execute("xdotool", {"keydown", "Escape"});
    QVERIFY(m_ws->isEscDown());
    QProcess::execute("xdotool", {"keyup", "Escape"});
    QVERIFY(!m_ws->isEscDown());
}

void TestPlatformX11::withoutDisplayEverythingFails()
{
    const QByteArray display = qgetenv("DISPLAY");
    // This display number is expected to have no server, so every call must fail or return empty.
    qputenv("DISPLAY", ":999");
    X11WindowSystem ws;
    QVERIFY(ws.topLevelWindows().empty());
    QVERIFY(!ws.isWindow(1));
    // It returns nothing, so the only check here is that the call completes.
    ws.showWindow(1, true);
    QVERIFY(!ws.makeForeground(1));
    QVERIFY(!ws.sendCtrlLetter(1, 0));
    QVERIFY(!ws.isEscDown());
    // Restoring the variable lets later xcb_connect(nullptr, nullptr) calls reach the session's
    // display again.
    qputenv("DISPLAY", display);
}

QTEST_GUILESS_MAIN(TestPlatformX11)
#include "tst_platform_x11.moc"

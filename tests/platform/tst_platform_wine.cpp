// Tests under Wine on a private Xvfb: both backends against the Win32 stand-in for Jw_cad.
//
// The Win32 backend runs cross-compiled in a probe program; the registry is written by Wine's own tool, and
// paths are mapped through the prefix of the stand-in's process.
#include "jwcad/platform/X11WindowSystem.h"
#include "support/Patience.h"
#include "support/TopWindows.h"
#include "support/WineSession.h"
#include "support/XSession.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <optional>

namespace {

// Wine handles a key stroke in its own processes; on a loaded machine that takes seconds.
constexpr int kWineKeyTimeout = kPatienceMs;

// Wine's reg tool takes this key under HKCR, and the probe and the X11 backend take it relative to
// the classes root.
const QString commandKey = R"(Jwwin.Document\shell\open\command)";
// Both backends must read back exactly this default value, quotes included.
const QString commandValue = R"("C:\JWW\Jw_win.exe" "%1")";
// This is the file the stub names. Its folder has non-ASCII characters and a space, and
// prepareWine creates it under drive_c.
const QString stubTarget = R"(C:\外部変形\a b.bat)";

// Returns a copy of the first window whose title equals the text exactly, or nothing if none does.
std::optional<TopWindow> byTitle(const std::vector<TopWindow> &windows, const QString &title)
{
    const auto it = std::ranges::find_if(windows, [&](const TopWindow &w) { return qs(w.title) == title; });
    return it == windows.end() ? std::nullopt : std::optional<TopWindow>(*it);
}

struct StandIn {
    QString title;
    QString log;
};

} // namespace

class TestPlatformWine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void win32ListsWindows();
    void win32SendsCtrlLetterToForegroundOnly();
    void win32ReadsClassesRoot();
    void x11ListsWineWindows_data();
    void x11ListsWineWindows();
    void x11SendsCtrlLetterToWine_data();
    void x11SendsCtrlLetterToWine();
    void x11ReadsRegistryAndMapsPathsOfTheWindowsPrefix();

private:
    void prepareWine();
    StandIn startStandIn(const QString &title, const QString &owned);
    std::vector<TopWindow> probeList();
    QString probe(const QStringList &arguments);
    WindowHandle x11Window(const QString &title);
    QString logOf(const StandIn &standIn) const;

    XSession m_x;
    std::unique_ptr<WineSession> m_wine;
    QTemporaryDir m_dir;
    QString m_standInProgram;
    QString m_probeProgram;
    X11WindowSystem m_ws;
    StandIn m_jw;
    StandIn m_upper;
    // 250 filler units plus " - jw_win" make 259 units, more than the 254 kept in a listed title.
    const QString m_longTitle = QString(250, 'x') + " - jw_win";
};

void TestPlatformWine::initTestCase()
{
    // The two Windows programs are found through these variables, and no test can run without
    // them.
    m_standInProgram = qEnvironmentVariable("KRONDO_JW_STANDIN");
    m_probeProgram = qEnvironmentVariable("KRONDO_WIN32_PROBE");
    const char *notBuilt = "the Win32 programs were not built: mingw-w64 (x86_64-w64-mingw32-g++, Debian package "
                           "g++-mingw-w64-x86-64) was missing when the build was configured; run scripts/deps test "
                           "and configure again";
    QVERIFY2(QFile::exists(m_standInProgram) && QFile::exists(m_probeProgram), notBuilt);
    QString error = m_x.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    error = m_x.startWindowManager();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    m_wine = std::make_unique<WineSession>();
    error = m_wine->start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    prepareWine();
    m_jw = startStandIn("無題 - jw_win", "ツールバー - jw_win");
    // This decoy has the marker in upper case, so it is not recognised, yet it is a Wine window
    // that can hold the focus.
    m_upper = startStandIn("- JW_WIN", "");
    startStandIn("Jw_win", "");
    startStandIn(m_longTitle, "");
    // Every stand-in window, the long-titled one too (listed with its title cut to 254 units), before any test.
    const QStringList titles = {"無題 - jw_win", "ツールバー - jw_win", "- JW_WIN", "Jw_win", m_longTitle.left(254)};
    for (const QString &title : titles) {
        QTRY_VERIFY2_WITH_TIMEOUT(x11Window(title) != 0, qPrintable("no Wine window " + title), kPatienceMs);
    }
}

// Registers the document association with Wine's own tool and lets the server write it to system.reg; makes
// the file that the stub names (in a folder with Japanese characters and a space) and the stub itself, in
// code page 932 with CR LF, as k-rondo writes it.
void TestPlatformWine::prepareWine()
{
    // /ve sets the key's default value, and /f overwrites it without asking.
    QString error = m_wine->run({"reg", "add", R"(HKCR\)" + commandKey, "/ve", "/d", commandValue, "/f"});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    error = m_wine->waitForServerExit();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(QDir().mkpath(m_wine->prefix() + "/drive_c/外部変形"));
    QVERIFY(QDir().mkpath(m_wine->prefix() + "/drive_c/JWW"));
    QFile target(m_wine->prefix() + "/drive_c/外部変形/a b.bat");
    QVERIFY(target.open(QIODevice::WriteOnly));
    const QStringList lines = {"@rem k_rondo",          "@echo off", "goto  END", "REM ",    "REM  #jww", "REM  #cd",
                               "REM  #h/" + stubTarget, "REM  #e",   ":END",      "echo on", "REM 終了 "};
    // isValid is false if this Qt build cannot encode windows-31j.
    QStringEncoder encoder("windows-31j");
    QVERIFY(encoder.isValid());
    QFile stub(m_dir.filePath("k_rondo.bat"));
    QVERIFY(stub.open(QIODevice::WriteOnly));
    // The joined lines get a final CR LF too, the same layout tst_jwlink expects from
    // JwLink::writeStub.
    stub.write(encoder.encode(lines.join("\r\n") + "\r\n"));
}

void TestPlatformWine::init()
{
    // Some rows stop the window manager and one switches to the fr layout, so each test starts
    // with a manager running and the us layout.
    if (!m_x.windowManagerRunning()) {
        const QString error = m_x.startWindowManager();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    const QString error = m_x.setKeyboardLayout("us");
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

StandIn TestPlatformWine::startStandIn(const QString &title, const QString &owned)
{
    StandIn standIn{title, m_dir.filePath(QString("keys-%1.log").arg(qHash(title)))};
    m_wine->startProgram(m_standInProgram,
                         {"--log", WineSession::windowsPath(standIn.log), "--bat-dir",
                          WineSession::windowsPath(m_dir.path()), "--title", title, "--owned", owned});
    return standIn;
}

QString TestPlatformWine::probe(const QStringList &arguments)
{
    QString output;
    const QString error = m_wine->run(QStringList{m_probeProgram} + arguments, &output);
    // On failure the error text replaces the output, so comparing against the expected output
    // fails and shows the error.
    return error.isEmpty() ? output.trimmed() : error;
}

std::vector<TopWindow> TestPlatformWine::probeList()
{
    std::vector<TopWindow> windows;
    // Each line of "list" holds the handle, owner flag, visible flag and title, separated by tabs.
    // Lines without exactly four fields are skipped.
    for (const QString &line : probe({"list"}).split('\n')) {
        const QStringList fields = line.split('\t');
        if (fields.size() == 4) {
            windows.push_back(
                {fields[0].toULongLong(), fields[3].toStdU16String(), fields[1] == "1", fields[2] == "1"});
        }
    }
    return windows;
}

WindowHandle TestPlatformWine::x11Window(const QString &title)
{
    const auto window = byTitle(m_ws.topLevelWindows(), title);
    // 0 means no window, so callers can use the result as a condition in QTRY macros.
    return window ? window->handle : 0;
}

QString TestPlatformWine::logOf(const StandIn &standIn) const
{
    QFile file(standIn.log);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TestPlatformWine::win32ListsWindows()
{
    const auto windows = probeList();
    const auto main = byTitle(windows, "無題 - jw_win");
    const auto owned = byTitle(windows, "ツールバー - jw_win");
    QVERIFY(main && owned);
    QVERIFY(main->visible && !main->hasOwner);
    QVERIFY(owned->visible && owned->hasOwner);
    QVERIFY(byTitle(windows, "- JW_WIN") && byTitle(windows, "Jw_win"));
    QVERIFY(byTitle(windows, m_longTitle.left(254)));
    // The owned toolbar and the upper-case decoy are both skipped, so the main window is picked.
    QCOMPARE(firstJwWindow(windows), main->handle);
}

void TestPlatformWine::win32SendsCtrlLetterToForegroundOnly()
{
    const auto windows = probeList();
    const QString main = QString::number(byTitle(windows, "無題 - jw_win").value().handle);
    const QString upper = QString::number(byTitle(windows, "- JW_WIN").value().handle);
    // activate brings the window forward and sends Ctrl with letter 1, which the decoy logs as
    // ctrl+B, counting A as 0.
    QCOMPARE(probe({"activate", upper, "1", "normal"}), "foreground=1 sent=1");
    QTRY_VERIFY_WITH_TIMEOUT(logOf(m_upper).contains("ctrl+B"), kWineKeyTimeout);
    // A bare send to a window that is not in the foreground is refused.
    QCOMPARE(probe({"send", main, "2"}), "sent=0");
    const QString owned = QString::number(byTitle(windows, "ツールバー - jw_win").value().handle);
    QCOMPARE(probe({"activate", owned, "3", "normal"}), "foreground=1 sent=1");
    QTRY_COMPARE_WITH_TIMEOUT(logOf(m_jw), "owned ctrl+D bat=" + stubTarget + " exists=1\n", kWineKeyTimeout);
    // The owned window now holds the foreground, so the main window still refuses a bare send.
    QCOMPARE(probe({"send", main, "2"}), "sent=0");
    QCOMPARE(probe({"activate", main, "0", "max"}), "foreground=1 sent=1");
    QTRY_VERIFY_WITH_TIMEOUT(logOf(m_jw).endsWith("\nctrl+A bat=" + stubTarget + " exists=1\n"), kWineKeyTimeout);
    QCOMPARE(probe({"activate", main, "25", "normal"}), "foreground=1 sent=1");
    QTRY_VERIFY_WITH_TIMEOUT(logOf(m_jw).endsWith("ctrl+Z bat=" + stubTarget + " exists=1\n"), kWineKeyTimeout);
    // Letter 2 from the refused sends must not have reached the decoy either.
    QVERIFY(!logOf(m_upper).contains("ctrl+C"));
}

void TestPlatformWine::win32ReadsClassesRoot()
{
    QCOMPARE(probe({"reg", commandKey}), "value=" + commandValue);
    // A missing key gives an empty value rather than an error.
    QCOMPARE(probe({"reg", R"(Jwwin.Document\shell\missing)"}), "value=");
}

void TestPlatformWine::x11ListsWineWindows_data()
{
    QTest::addColumn<QString>("manager");
    QTest::newRow("openbox") << "openbox";
    QTest::newRow("no manager") << "none";
}

void TestPlatformWine::x11ListsWineWindows()
{
    QFETCH(QString, manager);
    // The manager stays stopped only until init starts it again for the next test.
    if (manager == "none") {
        m_x.stopWindowManager();
    }
    const auto windows = m_ws.topLevelWindows();
    const auto main = byTitle(windows, "無題 - jw_win");
    const auto owned = byTitle(windows, "ツールバー - jw_win");
    QVERIFY(main && owned);
    QVERIFY(main->visible && !main->hasOwner);
    QVERIFY(owned->visible && owned->hasOwner);
    QVERIFY(byTitle(windows, m_longTitle.left(254)));
    // Raising the decoy must not change which window is picked, since its title fails the
    // case-sensitive marker, and the list is polled while stacking settles.
    QVERIFY(m_ws.makeForeground(x11Window("- JW_WIN")));
    QTRY_COMPARE_WITH_TIMEOUT(firstJwWindow(m_ws.topLevelWindows()), main->handle, kPatienceMs);
}

void TestPlatformWine::x11SendsCtrlLetterToWine_data()
{
    QTest::addColumn<QString>("manager");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("letter");
    // Letters 2, 0 and 16 are logged as ctrl+C, ctrl+A and ctrl+Q. The fr row checks that the
    // letter is still found under a layout other than us.
    QTest::newRow("openbox us") << "openbox"
                                << "us" << 2;
    QTest::newRow("openbox fr") << "openbox"
                                << "fr" << 0;
    QTest::newRow("no manager") << "none"
                                << "us" << 16;
}

// The key must reach Wine's main window with Ctrl held, coming from another Wine window that had the focus,
// and Jw_cad's stand-in must find the file that the stub names.
void TestPlatformWine::x11SendsCtrlLetterToWine()
{
    QFETCH(QString, manager);
    QFETCH(QString, layout);
    QFETCH(int, letter);
    if (manager == "none") {
        m_x.stopWindowManager();
    }
    const QString error = m_x.setKeyboardLayout(layout);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // A manager that has just started takes over the windows already there one by one.
    QTRY_VERIFY_WITH_TIMEOUT(x11Window("無題 - jw_win") && x11Window("- JW_WIN"), kPatienceMs);
    const WindowHandle main = x11Window("無題 - jw_win");
    const WindowHandle decoy = x11Window("- JW_WIN");
    // The decoy takes the focus first, so the key has to reach the main window after a focus
    // change between two Wine windows.
    QVERIFY(m_ws.makeForeground(decoy));
    // Both logs are read before sending, so the check can require exactly one new line in m_jw's
    // log and none in the decoy's.
    const QString before = logOf(m_jw);
    const QString decoyBefore = logOf(m_upper);
    m_ws.showWindow(main, false);
    // Wine may still be acting on the decoy's activation and take the focus back to it; no key is sent then,
    // and the activation is asked for again.
    const auto activateAndSend = [&] { return m_ws.makeForeground(main) && m_ws.sendCtrlLetter(main, letter); };
    QElapsedTimer waited;
    waited.start();
    bool sent = activateAndSend();
    // Retried every 50 ms until kWineKeyTimeout has passed.
    while (!sent && waited.elapsed() < kWineKeyTimeout) {
        QTest::qWait(50);
        sent = activateAndSend();
    }
    QVERIFY(sent);
    // 'A' + letter turns 2 into ctrl+C and 16 into ctrl+Q.
    const QString expected = QString("ctrl+%1 bat=%2 exists=1\n").arg(QChar('A' + letter)).arg(stubTarget);
    QTRY_COMPARE_WITH_TIMEOUT(logOf(m_jw), before + expected, kWineKeyTimeout);
    QCOMPARE(logOf(m_upper), decoyBefore);
}

// The prefix comes from the window's process (this process has no WINEPREFIX); the registry lookup reads
// the files of the prefix in the environment.
void TestPlatformWine::x11ReadsRegistryAndMapsPathsOfTheWindowsPrefix()
{
    // With no WINEPREFIX here, the path mapping must take the prefix from the window's process.
    QVERIFY(qEnvironmentVariableIsEmpty("WINEPREFIX"));
    QTRY_VERIFY_WITH_TIMEOUT(x11Window("無題 - jw_win"), kPatienceMs);
    const WindowHandle main = x11Window("無題 - jw_win");
    const QString prefix = QDir(m_wine->prefix()).canonicalPath();
    // Case is resolved against the names on disk, so A B.BAT maps to the file prepareWine created
    // as a b.bat.
    QCOMPARE(qs(m_ws.toHostPath(uR"(C:\外部変形\A B.BAT)", main)), prefix + "/drive_c/外部変形/a b.bat");
    QCOMPARE(qs(m_ws.toHostPath(uR"(c:\jww\)", main)), prefix + "/drive_c/JWW/");
    QCOMPARE(qs(m_ws.toJwPath((prefix + "/drive_c/JWW/k_rondo.bat").toStdU16String(), main)), R"(C:\JWW\k_rondo.bat)");
    // classesRootDefault reads the prefix from the environment, so WINEPREFIX is set just around
    // the call and unset before the comparison, leaving later tests without it.
    qputenv("WINEPREFIX", m_wine->prefix().toLocal8Bit());
    const QString value = qs(m_ws.classesRootDefault(commandKey.toStdU16String()));
    qunsetenv("WINEPREFIX");
    QCOMPARE(value, commandValue);
}

QTEST_GUILESS_MAIN(TestPlatformWine)
#include "tst_platform_wine.moc"

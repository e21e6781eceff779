// End to end with the Windows packages under Wine (code page 932): the installer run silently, the installed
// program keeping its files in %APPDATA%\k-rondo and running a transform in a Win32 stand-in of Jw_cad, the
// uninstaller keeping the user's files, and the portable zip doing the same with its files beside itself.
#include "e2e/E2eFixture.h"
#include "support/Patience.h"
#include "support/WineSession.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {
XSession *g_session = nullptr;
const QPoint kButton(80, 40);
const QString kVersion = QStringLiteral(KRONDO_VERSION);

// The first file of folder whose name ends with suffix, or "".
QString packageFile(const QString &folder, const QString &suffix)
{
    const QStringList names = QDir(folder).entryList({"k-rondo-" + kVersion + "-win64" + suffix}, QDir::Files);
    return names.isEmpty() ? QString() : QDir(folder).filePath(names.first());
}

// Waits until the file exists (or, with exists false, until it no longer does).
bool waitForFile(const QString &path, bool exists, int timeoutMs)
{
    return QTest::qWaitFor([&] { return QFileInfo::exists(path) == exists; }, timeoutMs);
}

// The menu: the marker panel and one button bound to transform 1.
QStringList buttonMenu()
{
    QStringList menu{"2"};
    menu << E2eFixture::markerBlock();
    menu << QStringList{"3 [ボタン]", "1", "20", "20", "120", "40", "12", "実行", "", "Panel1"};
    return menu;
}
} // namespace

class TestWindowsPackages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void installerInstallsTheProgram();
    void installedProgramKeepsItsFilesInAppData();
    void installedProgramRunsTheTransformInJwCad();
    void uninstallerKeepsTheUsersFiles();
    void portableProgramRunsTheTransformWithItsFilesBesideIt();

private:
    QString driveC(const QString &path = {}) const { return m_wine.prefix() + "/drive_c/" + path; }
    QString appData() const
    {
        return driveC("users/" + qEnvironmentVariable("USER", "root") + "/AppData/Roaming/k-rondo");
    }
    QString installed() const { return driveC("Program Files/k-rondo"); }
    // The program's and the guide's shortcuts.
    QStringList startMenuShortcuts() const
    {
        const QString menu = driveC("ProgramData/Microsoft/Windows/Start Menu/Programs/");
        return {menu + "k-rondo.lnk", menu + QStringLiteral("k-rondo の使い方.lnk")};
    }
    // The entry Wine makes in the Linux desktop's menu for the shortcut, kept inside the test's folder.
    QString desktopData() const { return QFileInfo(m_wine.prefix()).path() + "/xdg"; }
    QString desktopMenuEntry() const { return desktopData() + "/applications/wine/Programs/k-rondo.desktop"; }
    // Writes the settings, catalog and menu into folder, where the program will look for them.
    void prepareData(const QString &folder);
    // Starts the Windows program through Wine, waits for its page and for it to find the stand-in.
    void startProgram(const QString &exe);
    // Presses the button and checks the stub in Jw_cad's folder and the key the stand-in received.
    void pressAndCheck();
    // Closes the program's main window as a user does (Alt+F4) and waits for the program to end.
    void closeProgram();

    WineSession m_wine;
    std::unique_ptr<E2eFixture> m_fx;
    QString m_build;
    int m_presses = 0;
};

void TestWindowsPackages::initTestCase()
{
    m_build = qEnvironmentVariable("KRONDO_WINDOWS_BUILD");
    QVERIFY2(!packageFile(m_build, "-setup.exe").isEmpty() && !packageFile(m_build, ".zip").isEmpty(),
             "no Windows packages in KRONDO_WINDOWS_BUILD: scripts/windows builds them and runs this test");
    const QString standIn = m_build + QStringLiteral("/tools/krondo-jw-standin.exe");
    QVERIFY2(QFile::exists(standIn), qPrintable("the Win32 stand-in was not built: " + standIn));
    m_wine.setVariable(QStringLiteral("LC_ALL"), QStringLiteral("ja_JP.UTF-8"));
    m_wine.setVariable(QStringLiteral("XDG_DATA_HOME"), desktopData());
    QCOMPARE(m_wine.start(), QString());
    // Wine does not hand QT_* variables to Windows programs: Qt's log goes to standard error by the prefix's.
    QCOMPARE(m_wine.run({"reg", "add", "HKCU\\Environment", "/v", "QT_FORCE_STDERR_LOGGING", "/d", "1", "/f"}),
             QString());
    QCOMPARE(m_wine.run({"reg", "add", "HKCR\\Jwwin.Document\\shell\\open\\command", "/ve", "/d",
                         "\"C:\\jww\\Jw_win.exe\" \"%1\"", "/f"}),
             QString());
    QVERIFY(QDir().mkpath(driveC("jww")));
    QVERIFY(QDir().mkpath(driveC("gaihen")));
    QVERIFY(QFile::copy(standIn, driveC("jww/Jw_win.exe")));
    QFile bat(driveC("gaihen/w.bat"));
    QVERIFY(bat.open(QIODevice::WriteOnly));
    bat.write("REM e2e\r\n");
    bat.close();
    QCOMPARE(m_wine.waitForServerExit(), QString());

    QCOMPARE(g_session->startWindowManager(), QString());
    m_fx = std::make_unique<E2eFixture>(*g_session);
    m_fx->writeMenu(buttonMenu());
    m_wine.startProgram(driveC("jww/Jw_win.exe"),
                        {"--log", WineSession::windowsPath(m_fx->path(QStringLiteral("keys.log")))});
    QVERIFY2(!E2eFixture::windowRect(QStringLiteral("無題 - jw_win"), kPatienceMs).isEmpty(),
             "the Win32 stand-in's window did not appear");
    QVERIFY(run(QStringLiteral("xdotool"), {"search", "--name", "jw_win$", "windowmove", "%@", "700", "500"}));
}

void TestWindowsPackages::installerInstallsTheProgram()
{
    const QString setup = packageFile(m_build, "-setup.exe");
    QCOMPARE(m_wine.run({setup, "/S"}, nullptr, 180000), QString());
    for (const char *name : {"k-rondo.exe", "k-rondo.installed", "Uninstall.exe", "translations/qtbase_ja.qm",
                             "guide/k-rondo-guide.md", "guide/k-rondo-guide.html"})
        QVERIFY2(QFileInfo::exists(installed() + "/" + name), qPrintable(QStringLiteral("not installed: ") + name));
    // The guide's web page finds its pictures beside it.
    QFile page(installed() + "/guide/k-rondo-guide.html");
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    int pictures = 0;
    for (const QRegularExpressionMatch &m : QRegularExpression(R"re(<img src="([^"]+)")re").globalMatch(html)) {
        QVERIFY2(QFileInfo::exists(installed() + "/guide/" + m.captured(1)), qPrintable(m.captured(1)));
        ++pictures;
    }
    QVERIFY(pictures > 0);
    QString uninstallKey;
    QCOMPARE(m_wine.run({"reg", "query", R"(HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\k-rondo)", "/v",
                         "UninstallString"},
                        &uninstallKey),
             QString());
    QVERIFY2(uninstallKey.contains(QStringLiteral("Uninstall.exe")), qPrintable(uninstallKey));
    for (const QString &shortcut : startMenuShortcuts())
        QVERIFY2(QFileInfo::exists(shortcut), qPrintable(shortcut));
    QVERIFY2(waitForFile(desktopMenuEntry(), true, kPatienceMs), "Wine made no menu entry for the Start-menu shortcut");
}

void TestWindowsPackages::installedProgramKeepsItsFilesInAppData()
{
    QVERIFY(!QFileInfo::exists(appData()));
    QVERIFY(
        m_fx->launchCommand(QStringLiteral("wine"), {installed() + "/k-rondo.exe"}, m_wine.environment()).isEmpty());
    QVERIFY2(waitForFile(appData() + "/k-rondo.s3db", true, kPatienceMs), "the catalog did not appear in %APPDATA%");
    closeProgram();
    QVERIFY2(waitForFile(appData() + "/k-rondo.ini", true, kPatienceMs), "no settings file in %APPDATA%");
    QVERIFY(!QFileInfo::exists(installed() + "/k-rondo.s3db"));
    QVERIFY(!QFileInfo::exists(installed() + "/k-rondo.ini"));
}

void TestWindowsPackages::installedProgramRunsTheTransformInJwCad()
{
    prepareData(appData());
    startProgram(installed() + "/k-rondo.exe");
    pressAndCheck();
    m_fx->stopProgram();
}

void TestWindowsPackages::uninstallerKeepsTheUsersFiles()
{
    QCOMPARE(m_wine.run({installed() + "/Uninstall.exe", "/S"}), QString());
    // The uninstaller runs on from a copy of itself in the temporary folder.
    QVERIFY2(waitForFile(installed() + "/k-rondo.exe", false, kPatienceMs), "the uninstaller left the program");
    QVERIFY(waitForFile(installed(), false, kPatienceMs));
    QVERIFY(QFileInfo::exists(appData() + "/k-rondo.ini"));
    QVERIFY(QFileInfo::exists(appData() + "/k-rondo.s3db"));
    // No Start-menu entry is left behind, neither the shortcut nor the desktop menu's entry Wine made for it.
    for (const QString &shortcut : startMenuShortcuts())
        QVERIFY2(!QFileInfo::exists(shortcut), qPrintable(shortcut));
    QVERIFY2(waitForFile(desktopMenuEntry(), false, kPatienceMs), "the desktop menu still lists k-rondo");
    QVERIFY(
        !m_wine.run({"reg", "query", R"(HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\k-rondo)"}).isEmpty());
}

void TestWindowsPackages::portableProgramRunsTheTransformWithItsFilesBesideIt()
{
    QVERIFY(QDir(appData()).removeRecursively());
    QVERIFY(QDir().mkpath(driveC("portable")));
    QVERIFY(run(QStringLiteral("cmake"),
                {"-E", "chdir", driveC("portable"), "cmake", "-E", "tar", "xf", packageFile(m_build, ".zip")}));
    const QString folder = driveC("portable/k-rondo-" + kVersion + "-win64");
    QVERIFY(QFileInfo::exists(folder + "/k-rondo.exe"));
    QVERIFY(!QFileInfo::exists(folder + "/k-rondo.installed"));
    prepareData(folder);
    startProgram(folder + "/k-rondo.exe");
    pressAndCheck();
    m_fx->stopProgram();
    QVERIFY2(!QFileInfo::exists(appData()), "the portable program wrote into %APPDATA%");
}

void TestWindowsPackages::prepareData(const QString &folder)
{
    m_fx->setDataFolder(folder);
    m_fx->writeSettings({"[Fm1]", "X=0", "Y=0", "W=500", "H=300", "[Set]",
                         "DatFile=" + WineSession::windowsPath(m_fx->path(QStringLiteral("menu.krd"))), "JwwCtrl=0",
                         "JwwWari=300"});
    m_fx->writeCatalog({{1, QStringLiteral("線"), QStringLiteral("C:\\gaihen\\w.bat")}});
}

void TestWindowsPackages::startProgram(const QString &exe)
{
    QCOMPARE(m_fx->startCommand(QStringLiteral("wine"), {exe}, m_wine.environment()), QString());
    QVERIFY2(m_fx->waitForProgramLine(QStringLiteral("Jw_cad window found"), kPatienceMs),
             "k-rondo did not find the stand-in");
}

void TestWindowsPackages::pressAndCheck()
{
    QFile::remove(driveC("jww/k_rondo.bat"));
    m_fx->press(kButton);
    ++m_presses;
    const QStringList log = E2eFixture::waitForLines(m_fx->path(QStringLiteral("keys.log")), m_presses, kPatienceMs);
    QCOMPARE(log.size(), m_presses);
    QCOMPARE(log.last(), QStringLiteral("ctrl+A bat=C:\\gaihen\\w.bat exists=1"));
    const QStringList stub = m_fx->stub(driveC("jww"));
    QCOMPARE(stub.size(), 11);
    QCOMPARE(stub.at(6), QStringLiteral("REM  #h/C:\\gaihen\\w.bat"));
}

void TestWindowsPackages::closeProgram()
{
    QString window;
    QTRY_VERIFY_WITH_TIMEOUT(!(window = E2eFixture::windowsTitled(QStringLiteral("k-rondo")).value(0)).isEmpty(),
                             kPatienceMs);
    QVERIFY(run(QStringLiteral("xdotool"), {"windowactivate", "--sync", window.trimmed()}));
    E2eFixture::keys({QStringLiteral("alt+F4")});
    QVERIFY2(m_fx->program()->waitForFinished(kPatienceMs), "k-rondo did not end after Alt+F4");
}

int main(int argc, char *argv[])
{
    return runOnPrivateDisplay<TestWindowsPackages>(argc, argv, g_session);
}

#include "tst_windows_packages.moc"

// The Win32 window system inside the Windows program, under Wine: discovery of a Jw_cad stand-in, the
// registry's document association, and a stub in code page 932 followed by Ctrl+letter into the stand-in.
#include "jwcad/JwLink.h"
#include "jwcad/platform/JwwProgramPath.h"
#include "jwcad/platform/WindowSystem.h"
#include "support/Patience.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {
const QString kTitle = QStringLiteral("無題 - jw_win");
// The owned window's title also ends in "jw_win", but that window has an owner, so discovery has
// to return the main window instead.
const QString kOwnedTitle = QStringLiteral("ツールバー - jw_win");
// Wine handles a key stroke in its own processes; on a loaded machine that takes seconds.
constexpr int kWineTimeout = kPatienceMs;

QString qs(const std::u16string &text)
{
    return QString::fromStdU16String(text);
}

// Returns the first top-level window whose title matches exactly, or 0, which the QTRY loops read
// as not shown yet.
WindowHandle windowTitled(WindowSystem &windows, const QString &title)
{
    for (const TopWindow &w : windows.topLevelWindows())
        if (qs(w.title) == title)
            return w.handle;
    return 0;
}

QStringList logLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
} // namespace

class TestWin32Windows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void discoveryFindsTheUnownedJwCadWindow();
    void documentAssociationGivesTheJwCadFolder();
    void stubAndCtrlLetterReachJwCad();

private:
    QString logFile() const { return m_dir.filePath(QStringLiteral("keys.log")); }

    std::unique_ptr<WindowSystem> m_windows = createWindowSystem();
    QTemporaryDir m_dir;
    QProcess m_standIn;
    WindowHandle m_jw = 0;
};

void TestWin32Windows::initTestCase()
{
    const QString standIn = qEnvironmentVariable("KRONDO_JW_STANDIN");
    QVERIFY2(QFile::exists(standIn), qPrintable("no Win32 stand-in at " + standIn));
    QVERIFY(m_dir.isValid());
    m_standIn.start(
        standIn, {"--log", QDir::toNativeSeparators(logFile()), "--bat-dir", QDir::toNativeSeparators(m_dir.path())});
    QVERIFY(m_standIn.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT((m_jw = windowTitled(*m_windows, kTitle)) != 0, kWineTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(windowTitled(*m_windows, kOwnedTitle) != 0, kWineTimeout);
}

// Waiting after the kill ensures the Wine process has ended before m_dir and its files are
// removed.
void TestWin32Windows::cleanupTestCase()
{
    m_standIn.kill();
    m_standIn.waitForFinished();
}

void TestWin32Windows::discoveryFindsTheUnownedJwCadWindow()
{
    const std::vector<TopWindow> windows = m_windows->topLevelWindows();
    const auto owned = std::ranges::find_if(windows, [](const TopWindow &w) { return qs(w.title) == kOwnedTitle; });
    QVERIFY(owned != windows.end());
    QVERIFY(owned->hasOwner);
    QCOMPARE(JwLink::findJwWindow(*m_windows), m_jw);
    QVERIFY(m_windows->isWindow(m_jw));
}

void TestWin32Windows::documentAssociationGivesTheJwCadFolder()
{
    QProcess reg;
    // The program path is quoted because it has a space and is followed by "%1". The checks below
    // expect only the bare path, and the stub named k_rondo.bat in the same folder.
    reg.start(QStringLiteral("reg"),
              {"add", R"(HKCR\Jwwin.Document\shell\open\command)", "/ve", "/d", R"("C:\JWW 8\Jw_win.exe" "%1")", "/f"});
    QVERIFY(reg.waitForFinished(kWineTimeout));
    QCOMPARE(reg.exitCode(), 0);
    const std::u16string command = m_windows->classesRootDefault(u"Jwwin.Document\\shell\\open\\command");
    QCOMPARE(qs(jwwProgramPathFromCommand(command)), QStringLiteral(R"(C:\JWW 8\Jw_win.exe)"));
    QCOMPARE(JwLink::stubPath(qs(jwwProgramPathFromCommand(command))), QStringLiteral(R"(C:\JWW 8\k_rondo.bat)"));
}

void TestWin32Windows::stubAndCtrlLetterReachJwCad()
{
    // A folder name in Japanese and with a space: the stub carries it in code page 932.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("外部変形")));
    const QString target = QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("外部変形/a b.bat")));
    QFile bat(target);
    QVERIFY(bat.open(QIODevice::WriteOnly));
    bat.close();
    QString error;
    QVERIFY2(JwLink::writeStub(m_dir.filePath(QStringLiteral("k_rondo.bat")), target, &error), qPrintable(error));

    m_windows->showWindow(m_jw, false);
    QVERIFY(m_windows->makeForeground(m_jw));
    // Letter 0 arrives as Ctrl+A. The "exists=1" result shows that the code page 932 path in the
    // stub resolved to the created file.
    QVERIFY(m_windows->sendCtrlLetter(m_jw, 0));
    // Wine handles the key in another process, so this polls until exactly one line is logged.
    QTRY_COMPARE_WITH_TIMEOUT(logLines(logFile()).size(), 1, kWineTimeout);
    QCOMPARE(logLines(logFile()).first(), "ctrl+A bat=" + target + " exists=1");
}

QTEST_GUILESS_MAIN(TestWin32Windows)
#include "tst_win32windows.moc"

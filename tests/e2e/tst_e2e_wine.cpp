// End to end in the Linux setting: Jw_cad played by a Win32 stand-in under Wine. The Jw_cad folder comes
// from the Wine registry, and the stand-in, reading the stub from the Windows side, finds the batch file.
#include "E2eFixture.h"
#include "support/Patience.h"
#include "support/WineSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

namespace {
XSession *g_session = nullptr;
// Centre of the only button, declared at 20,20 with size 120x40: 20+60=80, 20+20=40.
const QPoint kButton(80, 40);

// The id of the first window whose title matches, or "" when none appears in time.
QString waitForWindow(const QString &title, int timeoutMs)
{
    // Polls xdotool search every 200 ms until timeoutMs has passed; the first output line is the
    // first matching window id.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        QProcess p;
        p.start(QStringLiteral("xdotool"), {"search", "--name", title});
        p.waitForFinished();
        const QString id = QString::fromLatin1(p.readAllStandardOutput()).section(u'\n', 0, 0).trimmed();
        if (!id.isEmpty())
            return id;
        QTest::qWait(200);
    }
    return {};
}
} // namespace

class TestE2eWine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pressRunsTheTransformInJwCadUnderWine();

private:
    WineSession m_wine;
    std::unique_ptr<E2eFixture> m_fx;
};

void TestE2eWine::initTestCase()
{
    const QString standIn = qEnvironmentVariable("KRONDO_JW_STANDIN");
    QVERIFY2(QFile::exists(standIn), "the Win32 stand-in was not built (mingw-w64 missing?)");
    QCOMPARE(m_wine.start(), QString());
    // Registers the open command for Jw_cad documents in the Wine registry, pointing at
    // C:\jww\Jw_win.exe; the settings below give no JwwFold, so this is where k-rondo must find
    // the folder.
    QCOMPARE(m_wine.run({"reg", "add", "HKCR\\Jwwin.Document\\shell\\open\\command", "/ve", "/d",
                         "\"C:\\jww\\Jw_win.exe\" \"%1\"", "/f"}),
             QString());
    // drive_c in the prefix is the C: drive under Wine, so these folders become C:\jww and
    // C:\gaihen.
    const QString driveC = m_wine.prefix() + QStringLiteral("/drive_c/");
    QVERIFY(QDir().mkpath(driveC + QStringLiteral("jww")));
    QVERIFY(QDir().mkpath(driveC + QStringLiteral("gaihen")));
    QVERIFY(QFile::copy(standIn, driveC + QStringLiteral("jww/Jw_win.exe")));
    QFile bat(driveC + QStringLiteral("gaihen/w.bat"));
    QVERIFY(bat.open(QIODevice::WriteOnly));
    bat.write("REM e2e\r\n");
    bat.close();
    QCOMPARE(m_wine.waitForServerExit(), QString()); // writes the registry files that k-rondo reads

    QCOMPARE(g_session->startWindowManager(), QString());
    m_fx = std::make_unique<E2eFixture>(*g_session);
    m_fx->writeSettings({"[Fm1]", "X=0", "Y=0", "W=500", "H=300", "[Set]",
                         "DatFile=" + m_fx->path(QStringLiteral("menu.krd")), "JwwCtrl=0", "JwwWari=300"});
    m_fx->writeCatalog({{1, QStringLiteral("線"), QStringLiteral("C:\\gaihen\\w.bat")}});
    QStringList menu{"2"};
    menu << E2eFixture::markerBlock();
    menu << QStringList{"3 [ボタン]", "1", "20", "20", "120", "40", "12", "実行", "", "Panel1"};
    m_fx->writeMenu(menu);

    m_wine.startProgram(driveC + QStringLiteral("jww/Jw_win.exe"),
                        {"--log", WineSession::windowsPath(m_fx->path(QStringLiteral("keys.log")))});
    // Anchored with ^ and $ so only a window with exactly this title matches.
    const QString window = waitForWindow(QStringLiteral("^無題 - jw_win$"), kPatienceMs);
    QVERIFY2(!window.isEmpty(), "the Win32 stand-in's window did not appear");
    QVERIFY(run(QStringLiteral("xdotool"), {"windowmove", window, "700", "500"}));
    // WINEPREFIX points k-rondo at the same prefix whose registry holds the Jw_cad folder.
    QCOMPARE(m_fx->startProgram({"WINEPREFIX=" + m_wine.prefix()}), QString());
    QVERIFY2(m_fx->waitForProgramLine(QStringLiteral("Jw_cad window found"), kPatienceMs),
             "k-rondo did not find the stand-in under Wine");
}

void TestE2eWine::pressRunsTheTransformInJwCadUnderWine()
{
    m_fx->press(kButton);
    const QStringList log = E2eFixture::waitForLines(m_fx->path(QStringLiteral("keys.log")), 1, kPatienceMs);
    // Exactly one line: the key received, the batch path as read from the stub, and that the file
    // exists on the Windows side.
    QCOMPARE(log, QStringList{QStringLiteral("ctrl+A bat=C:\\gaihen\\w.bat exists=1")});
    // The stub is looked for in the folder taken from the registry, inside the prefix.
    const QStringList stub = m_fx->stub(m_wine.prefix() + QStringLiteral("/drive_c/jww"));
    QCOMPARE(stub.size(), 11);
    QCOMPARE(stub.at(6), QStringLiteral("REM  #h/C:\\gaihen\\w.bat"));
}

int main(int argc, char *argv[])
{
    return runOnPrivateDisplay<TestE2eWine>(argc, argv, g_session);
}

#include "tst_e2e_wine.moc"

// The Debian package: built by CPack, unpacked into a scratch root, and the installed program started under
// Xvfb and openbox, keeping its settings and catalog in the user's data folder.
#include "E2eFixture.h"
#include "XView.h"
#include "support/Patience.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {
XSession *g_session = nullptr;
} // namespace

class TestPackage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void packageInstallsTheProgramAndItsDesktopFiles();
    void installedProgramKeepsItsDataPerUser();

private:
    QString root() const { return m_work.filePath(QStringLiteral("root")); }
    QTemporaryDir m_work;
};

void TestPackage::initTestCase()
{
    QCOMPARE(g_session->startWindowManager(), QString());
    const QString debs = m_work.filePath(QStringLiteral("deb"));
    QVERIFY(run(qEnvironmentVariable("KRONDO_CPACK"),
                {"-G", "DEB", "--config", qEnvironmentVariable("KRONDO_CPACK_CONFIG"), "-B", debs}, 240000));
    const QStringList built = QDir(debs).entryList({QStringLiteral("k-rondo_*.deb")});
    QCOMPARE(built.size(), 1);
    QVERIFY(run(QStringLiteral("dpkg"), {"-x", QDir(debs).filePath(built.first()), root()}));
}

void TestPackage::packageInstallsTheProgramAndItsDesktopFiles()
{
    QVERIFY(QFileInfo(root() + QStringLiteral("/usr/bin/k-rondo")).isExecutable());
    for (const char *file : {"/usr/share/applications/org.krondo.KRondo.desktop",
                             "/usr/share/icons/hicolor/scalable/apps/org.krondo.KRondo.svg",
                             "/usr/share/metainfo/org.krondo.KRondo.metainfo.xml"})
        QVERIFY2(QFileInfo::exists(root() + QString::fromLatin1(file)), file);
}

// The unpacked program's folder is writable here (the test may run as root), yet an installed copy keeps
// the user's files in the user's data folder.
void TestPackage::installedProgramKeepsItsDataPerUser()
{
    const QString xdg = m_work.filePath(QStringLiteral("xdg"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KRONDO_DATA_DIR"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), xdg);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(root() + QStringLiteral("/usr/bin/k-rondo"), {});
    XView x;
    xcb_window_t window = 0;
    QTRY_VERIFY_WITH_TIMEOUT((window = x.find(QStringLiteral("k-rondo"))) != 0, kPatienceMs);
    QTRY_VERIFY_WITH_TIMEOUT(x.frame(window).x() > -1, kPatienceMs);
    x.close(window);
    QVERIFY(program.waitForFinished(kPatienceMs));
    const QDir data(xdg + QStringLiteral("/k-rondo/k-rondo"));
    QVERIFY(data.exists(QStringLiteral("k-rondo.ini")));
    QVERIFY(data.exists(QStringLiteral("k-rondo.s3db")));
    QVERIFY(!QFileInfo::exists(root() + QStringLiteral("/usr/bin/k-rondo.ini")));
    QVERIFY(!QFileInfo::exists(root() + QStringLiteral("/usr/bin/k-rondo.s3db")));
}

int main(int argc, char *argv[])
{
    return runOnPrivateDisplay<TestPackage>(argc, argv, g_session);
}

#include "tst_package.moc"

// Tests of telling a network file system from a local one, with the system's answers given by the test.
#include "common/NetworkShare.h"

#include <QTemporaryDir>
#include <QTest>

class TestNetworkShare : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void statfsTypes_data();
    void statfsTypes();
    void driveTypesAndUncPaths();
    void theProbeIsAskedAboutTheNearestExistingFolder();
};

void TestNetworkShare::cleanup()
{
    // An empty function restores the default probe after each slot, so a lambda that captured a
    // slot's local list is never called once that slot has returned.
    NetworkShare::setProbe({});
}

void TestNetworkShare::statfsTypes_data()
{
    // Each row pairs a raw statfs type number with the kind name kindOfStatfsType must give; an
    // empty kind means not a network file system, and -1 stands for no answer from the system.
    QTest::addColumn<qint64>("type");
    QTest::addColumn<QString>("kind");
    QTest::newRow("cifs") << qint64(0xFF534D42) << QStringLiteral("cifs");
    // The row name and the kind differ: this type number also maps to smb.
    QTest::newRow("smb2") << qint64(0xFE534D42) << QStringLiteral("smb");
    QTest::newRow("smb") << qint64(0x517B) << QStringLiteral("smb");
    QTest::newRow("nfs") << qint64(0x6969) << QStringLiteral("nfs");
    QTest::newRow("ext4") << qint64(0xEF53) << QString();
    QTest::newRow("tmpfs") << qint64(0x01021994) << QString();
    QTest::newRow("no answer") << qint64(-1) << QString();
}

void TestNetworkShare::statfsTypes()
{
    QFETCH(qint64, type);
    QFETCH(QString, kind);
    QCOMPARE(NetworkShare::kindOfStatfsType(type), kind);
}

void TestNetworkShare::driveTypesAndUncPaths()
{
    QCOMPARE(NetworkShare::kindOfDriveType(4), QStringLiteral("network drive")); // DRIVE_REMOTE
    QCOMPARE(NetworkShare::kindOfDriveType(3), QString());                       // DRIVE_FIXED
    QCOMPARE(NetworkShare::kindOfDriveType(-1), QString());
    // Double backslash and double slash both start a UNC path; a path beginning with \\?\, here
    // one on drive C:, does not count.
    QVERIFY(NetworkShare::isUncPath(QStringLiteral("\\\\office\\cad\\k-rondo.s3db")));
    QVERIFY(NetworkShare::isUncPath(QStringLiteral("//office/cad/k-rondo.s3db")));
    QVERIFY(!NetworkShare::isUncPath(QStringLiteral("\\\\?\\C:\\k-rondo.s3db")));
    QVERIFY(!NetworkShare::isUncPath(QStringLiteral("C:\\k-rondo\\k-rondo.s3db")));
}

// A catalog file that is not made yet is judged by its folder, and a folder that is not there by its parent.
void TestNetworkShare::theProbeIsAskedAboutTheNearestExistingFolder()
{
#ifdef Q_OS_WIN
    // The probe returns one raw number, read as a drive type on Windows and as a statfs type
    // elsewhere, so the value and the expected kind are chosen per platform.
    const qint64 network = 4;
    const QString expected = QStringLiteral("network drive");
#else
    const qint64 network = 0xFF534D42;
    const QString expected = QStringLiteral("cifs");
#endif
    QTemporaryDir dir;
    QStringList asked;
    NetworkShare::setProbe([&](const QString &folder) {
        asked.append(folder);
        return network;
    });
    // The file does not exist yet, so the probe is asked about its folder, dir.path().
    QCOMPARE(NetworkShare::kindOf(dir.filePath(QStringLiteral("k-rondo.s3db"))), expected);
    // Neither gone nor gone/deeper exists, so the walk climbs to dir.path() again; asked ends with
    // that path twice and never a missing folder.
    QCOMPARE(NetworkShare::kindOf(dir.filePath(QStringLiteral("gone/deeper/k-rondo.s3db"))), expected);
    QCOMPARE(asked, (QStringList{dir.path(), dir.path()}));
    NetworkShare::setProbe([](const QString &) { return qint64(3); }); // a fixed drive; on Linux, no known type
    // The value 3 yields no kind on either platform, so kindOf gives an empty string.
    QCOMPARE(NetworkShare::kindOf(dir.filePath(QStringLiteral("k-rondo.s3db"))), QString());
}

QTEST_GUILESS_MAIN(TestNetworkShare)
#include "tst_networkshare.moc"

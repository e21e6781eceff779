// Where the Windows program keeps its files: %APPDATA%\k-rondo for an installed copy (the installer's marker
// beside it), its own folder for a portable one, and the folder KRONDO_DATA_DIR names in either case.
#include "app/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestAppPaths : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void portableCopyKeepsItsFilesBesideItself();
    void installedCopyKeepsThemInAppData();
    void dataFolderVariableWins();

private:
    // The installer's marker sits beside the test executable; while it exists, the copy counts as
    // installed.
    QString marker() const { return QDir(QCoreApplication::applicationDirPath()).filePath("k-rondo.installed"); }

    QTemporaryDir m_appData;
};

// Runs before each test. It clears KRONDO_DATA_DIR and points APPDATA at this test's temporary
// folder, so no test touches the real one.
void TestAppPaths::init()
{
    qunsetenv("KRONDO_DATA_DIR");
    qputenv("APPDATA", QDir::toNativeSeparators(m_appData.path()).toLocal8Bit());
}

// Removes the marker after each test, so the next one starts as a portable copy.
void TestAppPaths::cleanup()
{
    QFile::remove(marker());
}

void TestAppPaths::portableCopyKeepsItsFilesBesideItself()
{
    // The expected path is the executable's folder in native form, ending with a backslash.
    QCOMPARE(programDataPath(), QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + u'\\');
    QCOMPARE(programBaseName(), QStringLiteral("tst_apppaths"));
}

void TestAppPaths::installedCopyKeepsThemInAppData()
{
    QFile file(marker());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString expected = QDir::toNativeSeparators(m_appData.filePath(QStringLiteral("k-rondo"))) + u'\\';
    QCOMPARE(programDataPath(), expected);
    // programDataPath is expected to create the folder as well as name it.
    QVERIFY(QDir(expected).exists());
}

void TestAppPaths::dataFolderVariableWins()
{
    QFile file(marker());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString other = m_appData.filePath(QStringLiteral("other"));
    // Set while the marker exists, so the variable's folder must win over %APPDATA%\k-rondo.
    qputenv("KRONDO_DATA_DIR", other.toLocal8Bit());
    QCOMPARE(programDataPath(), QDir::toNativeSeparators(other) + u'\\');
}

QTEST_GUILESS_MAIN(TestAppPaths)
#include "tst_apppaths.moc"

// The log file: lines with time, level and category, rotation at its bound, and a folder it cannot write to.
#include "common/LogFile.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
Q_LOGGING_CATEGORY(lcTest, "krondo.test")

QStringList linesOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
} // namespace

class TestLogFile : public QObject
{
    Q_OBJECT

private slots:
    void everyLogLineGoesToTheFileWithTimeLevelAndCategory()
    {
        QTemporaryDir dir;
        LogFile log(dir.filePath(QStringLiteral("k-rondo.log")), 1 << 20, 4);
        QVERIFY(log.open());
        LogFile::install(&log);
        qCWarning(lcTest) << "カタログ" << 42;
        // The platform plugin's chatter stays out of the file.
        const QLoggingCategory platform("qt.qpa.windows");
        qCWarning(platform, "EnableNonClientDpiScaling() failed");
        qCInfo(lcTest, "started");
        const QStringList lines = linesOf(log.path());
        QCOMPARE(lines.size(), 2);
        const QRegularExpression stamp(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )"));
        QVERIFY2(stamp.match(lines.at(0)).hasMatch(), qPrintable(lines.at(0)));
        QVERIFY2(lines.at(0).endsWith(QStringLiteral(" W krondo.test: カタログ 42")), qPrintable(lines.at(0)));
        QVERIFY2(lines.at(1).endsWith(QStringLiteral(" I krondo.test: started")), qPrintable(lines.at(1)));
    }

    void aFullFileMovesToTheOlderCopiesAndTheOldestGoes()
    {
        QTemporaryDir dir;
        LogFile log(dir.filePath(QStringLiteral("k-rondo.log")), 4096, 2);
        QVERIFY(log.open());
        const QString text(100, u'x');
        for (int i = 0; i < 200; ++i)
            log.write(QtWarningMsg, "krondo.test", QString::number(i) + text);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);
        QCOMPARE(log.olderPath(1), dir.filePath(QStringLiteral("k-rondo.1.log")));
        for (const QString &path : {log.path(), log.olderPath(1), log.olderPath(2)})
            QVERIFY2(QFileInfo(path).size() <= 4096, qPrintable(path));
        // The newest line is in the current file, the lines before it in order in the copies.
        QVERIFY(linesOf(log.path()).constLast().contains(QStringLiteral(" krondo.test: 199x")));
        const QStringList older = linesOf(log.olderPath(1));
        const QStringList current = linesOf(log.path());
        QCOMPARE(older.constLast().section(u' ', 4).section(u'x', 0, 0).toInt() + 1,
                 current.constFirst().section(u' ', 4).section(u'x', 0, 0).toInt());
    }

    // The folder goes away at a rotation (as when no file can be made there): the lines meanwhile are lost and
    // counted, and once the folder is back the log goes on in a new file.
    void aFileThatCannotBeMadeAtARotationIsMadeOnceTheFolderRecovers()
    {
        QTemporaryDir parent;
        const QString folder = parent.filePath(QStringLiteral("log"));
        QVERIFY(QDir().mkdir(folder));
        LogFile log(folder + QStringLiteral("/k-rondo.log"), 4096, 2);
        QVERIFY(log.open());
        const QString text(100, u'x');
        log.write(QtWarningMsg, "krondo.test", QStringLiteral("before"));
        QVERIFY(QDir(folder).removeRecursively());
        for (int i = 0; i < 100; ++i)
            log.write(QtWarningMsg, "krondo.test", QString::number(i) + text);
        QVERIFY(QDir().mkdir(folder));
        log.write(QtWarningMsg, "krondo.test", QStringLiteral("after"));
        const QStringList lines = linesOf(log.path());
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(0).contains(QStringLiteral(" lines were lost while the log file could not be made")),
                 qPrintable(lines.at(0)));
        QVERIFY(lines.at(1).endsWith(QStringLiteral(" krondo.test: after")));
    }

    void aFolderThatCannotBeWrittenIsReportedNotFatal()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        LogFile log(dir.filePath(QStringLiteral("not-a-folder/k-rondo.log")), 4096, 2);
        QVERIFY(!log.open());
        QVERIFY(!log.errorString().isEmpty());
        log.write(QtWarningMsg, "krondo.test", QStringLiteral("goes nowhere"));
    }
};

QTEST_GUILESS_MAIN(TestLogFile)
#include "tst_logfile.moc"

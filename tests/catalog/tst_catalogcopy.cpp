// Tests of the copy of a whole catalog between a file and the catalog server: every number and value kept, all
// or nothing on the target, refusal of a target that holds rows, a cancelled copy, and the report of a copy whose
// catalogs cannot be opened.
#include "CatalogFixture.h"
#include "catalog/CatalogTransfer.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace {
// A catalog file of the copy, opened as a file whatever the program's server is.
struct FileCatalog {
    Catalog db;
    explicit FileCatalog(const QString &file, const QString &name) : db(name)
    {
        db.setPlace(CatalogServer());
        if (!db.openForUse(file))
            qFatal("cannot open %s", qPrintable(file));
    }
};

// Every row of the three tables by number, every column as "NULL" or its text in brackets, so that NULL and an
// empty text differ and a number kept in a text column by hand compares by its digits.
QStringList rowsOf(Catalog &db)
{
    QStringList out;
    for (const char *table : {"maker", "tags", "gaihen"}) {
        CatalogResult<QSqlQuery> found =
            db.select({QStringLiteral("SELECT * FROM %1 ORDER BY N;").arg(QLatin1String(table)), {}});
        if (!found.ok())
            qFatal("cannot read %s", table);
        QSqlQuery query = std::move(found).value();
        while (query.next()) {
            QStringList row{QLatin1String(table)};
            for (int c = 0; c < query.record().count(); ++c)
                row.append(query.isNull(c) ? QStringLiteral("NULL") : u'[' + query.value(c).toString() + u']');
            out.append(row.join(u'|'));
        }
    }
    return out;
}

// Numbers with gaps (rows deleted), the highest number, NULL beside empty texts, and values only a hand edit of the
// file stores: apostrophes, quotes, tab, line breaks, backslashes, a number in a text column, characters outside
// the basic plane and half-width katakana.
void seedHandEdited(Catalog &db)
{
    const QVector<SqlStatement> rows = {
        {QStringLiteral("INSERT INTO maker ( N, PNAME, URL) VALUES (?,?,?),(?,?,NULL),(?,?,?);"),
         {2, QStringLiteral("作者A"), QStringLiteral("http://a.example/"), 5, QStringLiteral("ｻｸｼｬ'B"), 9, qint64(7),
          QString(QLatin1String(""))}},
        {QStringLiteral("INSERT INTO tags ( N, T) VALUES (?,?),(?,NULL),(?,?);"),
         {1, QStringLiteral("作図"), 4, 30, QStringLiteral("tab\there")}},
        {QStringLiteral("INSERT INTO gaihen VALUES (?,?,?,?,?,?,?),(?,?,?,?,?,?,?),(?,?,NULL,NULL,NULL,NULL,NULL);"),
         {3, QStringLiteral("線 \"引く\""), QStringLiteral("C:\\jww\\it's\\line.bat"), QStringLiteral("作者A"),
          QStringLiteral("一行目\r\n二行目\n\\N"), QString(QLatin1String("")), QStringLiteral("作図,2DCAD"), 17,
          QStringLiteral("𠮷野家"), QStringLiteral("\\\\server\\share\\g.bat"), QStringLiteral("ｻｸｼｬ'B"), qint64(42),
          QStringLiteral("http://g.example/?a=1&b=2"), QString(QLatin1String("")), 2147483647, QStringLiteral("最後")}},
    };
    if (!db.execAll(rows))
        qFatal("cannot seed the catalog");
}

// The BFILE a menu element of each number runs.
QStringList batchFilesOf(Catalog &db, const QList<int> &numbers)
{
    QStringList out;
    for (int n : numbers)
        out.append(db.gaihenBat(n).value());
    return out;
}

const QList<int> kMenuNumbers = {1, 3, 4, 17, 18, 2147483647};

CopyProgress keepGoing()
{
    return [](qint64, qint64) { return true; };
}
} // namespace

class TestCatalogCopy : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void fileToServerAndBackKeepsEveryRow();
    void targetHoldingRowsIsRefused_data();
    void targetHoldingRowsIsRefused();
    void rowTheTargetRefusesKeepsNothing();
    void textThatIsNotUtf8IsRefusedNamingWhere_data();
    void textThatIsNotUtf8IsRefusedNamingWhere();
    void cancelledCopyKeepsNothing();
    void failedCopyIntoAFileRemovesOnlyAFileItMade_data();
    void failedCopyIntoAFileRemovesOnlyAFileItMade();
    void catalogThatCannotBeOpenedIsReported_data();
    void catalogThatCannotBeOpenedIsReported();

private:
    // The server's catalog: the fixture's connection, emptied for each test.
    std::optional<CatalogFixture> m_server;
};

void TestCatalogCopy::init()
{
    m_server.reset();
    m_server.emplace();
}

void TestCatalogCopy::fileToServerAndBackKeepsEveryRow()
{
    QTemporaryDir dir;
    FileCatalog office(dir.filePath(QStringLiteral("office.s3db")), QStringLiteral("office"));
    seedHandEdited(office.db);
    const QStringList before = rowsOf(office.db);
    const QStringList menuBefore = batchFilesOf(office.db, kMenuNumbers);

    qint64 lastDone = -1;
    qint64 lastTotal = -1;
    const CopyReport up = copyCatalog(office.db, m_server->db, [&](qint64 done, qint64 total) {
        lastDone = done;
        lastTotal = total;
        return true;
    });
    QCOMPARE(up.failure, CopyReport::Failure::None);
    QCOMPARE(up.copied.authors, 3);
    QCOMPARE(up.copied.tags, 3);
    QCOMPARE(up.copied.transforms, 3);
    QCOMPARE(lastDone, 9);
    QCOMPARE(lastTotal, 9);
    QCOMPARE(copyReportText(up),
             QStringLiteral("外部変形 3 件、作成者 3 件、タグ 3 件を、番号もそのままにコピーしました。"));
    QCOMPARE(rowsOf(m_server->db), before);
    QCOMPARE(batchFilesOf(m_server->db, kMenuNumbers), menuBefore);

    FileCatalog backup(dir.filePath(QStringLiteral("backup.s3db")), QStringLiteral("backup"));
    const CopyReport down = copyCatalog(m_server->db, backup.db, keepGoing());
    QCOMPARE(down.failure, CopyReport::Failure::None);
    QCOMPARE(rowsOf(backup.db), before);
    QCOMPARE(batchFilesOf(backup.db, kMenuNumbers), menuBefore);
}

void TestCatalogCopy::targetHoldingRowsIsRefused_data()
{
    QTest::addColumn<bool>("toServer");
    QTest::newRow("file to server") << true;
    QTest::newRow("server to file") << false;
}

void TestCatalogCopy::targetHoldingRowsIsRefused()
{
    QFETCH(bool, toServer);
    QTemporaryDir dir;
    FileCatalog file(dir.filePath(QStringLiteral("k-rondo.s3db")), QStringLiteral("file"));
    Catalog &from = toServer ? file.db : m_server->db;
    Catalog &to = toServer ? m_server->db : file.db;
    seedHandEdited(from);
    QVERIFY(to.execAll(
        {Catalog::insertTag(1, QStringLiteral("既存")), Catalog::insertMaker(8, QStringLiteral("既存"), {})}));
    const QStringList held = rowsOf(to);

    const CopyReport report = copyCatalog(from, to, keepGoing());
    QCOMPARE(report.failure, CopyReport::Failure::NotEmpty);
    QCOMPARE(report.found.total(), 2);
    QCOMPARE(copyReportText(report),
             QStringLiteral("コピー先のカタログには既に 2 行あります（外部変形 0 件、作成者 1 件、タグ 1 件）。"
                            "コピー先が空のときだけコピーできます。何もコピーしていません。"));
    QCOMPARE(rowsOf(to), held);
}

void TestCatalogCopy::rowTheTargetRefusesKeepsNothing()
{
    QTemporaryDir dir;
    FileCatalog office(dir.filePath(QStringLiteral("office.s3db")), QStringLiteral("office"));
    seedHandEdited(office.db);
    // A number typed into the file by hand as a text: the server's number column refuses it, after the authors, the
    // tags and the other transforms have gone.
    QVERIFY(office.db.execAll({{QStringLiteral("INSERT INTO gaihen ( N, GNAME) VALUES (?,?);"),
                                {QStringLiteral("12a"), QStringLiteral("手で書いた番号")}}}));

    const CopyReport report = copyCatalog(office.db, m_server->db, keepGoing());
    QCOMPARE(report.failure, CopyReport::Failure::Target);
    QVERIFY(copyReportText(report).startsWith(QStringLiteral("コピー先のカタログに書き込めませんでした。")));
    QCOMPARE(rowsOf(m_server->db), QStringList());
}

void TestCatalogCopy::textThatIsNotUtf8IsRefusedNamingWhere_data()
{
    QTest::addColumn<QString>("insert"); // a row whose text is the Shift_JIS bytes of "ボタ" plus "^"
    QTest::addColumn<QString>("where");
    const QString bytes = QStringLiteral("CAST(X'8396835E' AS TEXT)");
    QTest::newRow("author") << QStringLiteral("INSERT INTO maker ( N, PNAME) VALUES (20, %1);").arg(bytes)
                            << QStringLiteral("表 maker の番号 20 の列 PNAME");
    QTest::newRow("tag") << QStringLiteral("INSERT INTO tags ( N, T) VALUES (21, %1);").arg(bytes)
                         << QStringLiteral("表 tags の番号 21 の列 T");
    QTest::newRow("transform") << QStringLiteral("INSERT INTO gaihen ( N, GNAME, EXP) VALUES (22, 'a', %1);").arg(bytes)
                               << QStringLiteral("表 gaihen の番号 22 の列 EXP");
}

// A catalog file written by another tool holds Shift_JIS bytes in a text column: the copy refuses, naming the
// table, the number and the column, and the server keeps nothing, rather than storing other characters.
void TestCatalogCopy::textThatIsNotUtf8IsRefusedNamingWhere()
{
    QFETCH(QString, insert);
    QFETCH(QString, where);
    QTemporaryDir dir;
    FileCatalog office(dir.filePath(QStringLiteral("office.s3db")), QStringLiteral("office"));
    seedHandEdited(office.db);
    QVERIFY(office.db.execAll({{insert, {}}}));

    const CopyReport report = copyCatalog(office.db, m_server->db, keepGoing());
    QCOMPARE(report.failure, CopyReport::Failure::NotText);
    QCOMPARE(
        copyReportText(report),
        QStringLiteral("コピー元の") + where +
            QStringLiteral(" の文字は UTF-8 ではない文字コードで書かれているため、そのままコピーできません（別のプロ"
                           "グラムで書かれたものです）。何もコピーしていません。"));
    QCOMPARE(rowsOf(m_server->db), QStringList());
}

void TestCatalogCopy::cancelledCopyKeepsNothing()
{
    QTemporaryDir dir;
    FileCatalog office(dir.filePath(QStringLiteral("office.s3db")), QStringLiteral("office"));
    QVector<SqlStatement> rows;
    for (int n = 1; n <= 2000; ++n)
        rows.append(Catalog::insertGaihen(
            n * 2, {QStringLiteral("変形%1").arg(n), QStringLiteral("C:\\g.bat"), {}, {}, {}, {}}));
    QVERIFY(office.db.execAll(rows));

    qint64 stoppedAt = 0;
    qint64 totalSeen = 0;
    const CopyReport report = copyCatalog(office.db, m_server->db, [&](qint64 done, qint64 total) {
        totalSeen = total;
        stoppedAt = done;
        return done < 1000;
    });
    QCOMPARE(totalSeen, 2000);
    QCOMPARE(report.failure, CopyReport::Failure::Cancelled);
    QCOMPARE(stoppedAt, 1000);
    QCOMPARE(report.copied.total(), 0);
    QCOMPARE(copyReportText(report), QStringLiteral("コピーを中止しました。何もコピーしていません。"));
    QCOMPARE(rowsOf(m_server->db), QStringList());
}

void TestCatalogCopy::failedCopyIntoAFileRemovesOnlyAFileItMade_data()
{
    QTest::addColumn<bool>("fileThere"); // a catalog file holding a row is there before the copy
    QTest::addColumn<CopyReport::Failure>("failure");
    QTest::newRow("cancelled into a new file") << false << CopyReport::Failure::Cancelled;
    QTest::newRow("into a file holding rows") << true << CopyReport::Failure::NotEmpty;
}

// The server's catalog into a file that a failed copy leaves: a file made for the copy goes again, a file that was
// there stays with its rows.
void TestCatalogCopy::failedCopyIntoAFileRemovesOnlyAFileItMade()
{
    QFETCH(bool, fileThere);
    QFETCH(CopyReport::Failure, failure);
    QVector<SqlStatement> rows;
    for (int n = 1; n <= 500; ++n) // the progress is first told after 500 rows
        rows.append(
            Catalog::insertGaihen(n, {QStringLiteral("変形%1").arg(n), QStringLiteral("C:\\g.bat"), {}, {}, {}, {}}));
    QVERIFY(m_server->db.execAll(rows));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("backup.s3db"));
    QStringList held;
    if (fileThere) {
        FileCatalog backup(file, QStringLiteral("backup"));
        QVERIFY(backup.db.execAll({Catalog::insertTag(1, QStringLiteral("既存"))}));
        held = rowsOf(backup.db);
    }

    const CopyReport report = copyServerToFile(Catalog::server(), file, [](qint64, qint64) { return false; });
    QCOMPARE(report.failure, failure);
    QVERIFY(report.opened());
    QCOMPARE(QFileInfo::exists(file), fileThere);
    if (fileThere) {
        FileCatalog backup(file, QStringLiteral("backup"));
        QCOMPARE(rowsOf(backup.db), held);
    }
}

void TestCatalogCopy::catalogThatCannotBeOpenedIsReported_data()
{
    QTest::addColumn<bool>("toServer");
    QTest::addColumn<QString>("database"); // the server's database; "" for the test's own
    QTest::addColumn<QString>("file");     // the seat's file copied up, or the file copied down into
    QTest::addColumn<CopyReport::Failure>("failure");
    QTest::addColumn<QString>("said"); // how the report begins; the reason follows
    const QString missing = QStringLiteral("krondo_no_such_database");
    const QString noServer = QStringLiteral("サーバーに接続できませんでした。");
    QTest::newRow("no server, file to server")
        << true << missing << QStringLiteral("k-rondo.s3db") << CopyReport::Failure::Server << noServer;
    QTest::newRow("no server, server to file")
        << false << missing << QStringLiteral("backup.s3db") << CopyReport::Failure::Server << noServer;
    QTest::newRow("file that is no catalog, file to server")
        << true << QString() << QStringLiteral("not-a-catalog.s3db") << CopyReport::Failure::SourceFile
        << QStringLiteral("このパソコンのカタログファイルを開けませんでした。");
    QTest::newRow("file in a missing folder, server to file")
        << false << QString() << QStringLiteral("no-such-folder/backup.s3db") << CopyReport::Failure::TargetFile
        << QStringLiteral("コピー先のファイルをカタログとして開けませんでした。");
}

// A catalog of the copy that cannot be opened ends it before it begins: the report says which and why, the server
// keeps its rows and no file is left behind.
void TestCatalogCopy::catalogThatCannotBeOpenedIsReported()
{
    QFETCH(bool, toServer);
    QFETCH(QString, database);
    QFETCH(QString, file);
    QFETCH(CopyReport::Failure, failure);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const FileCatalog seat(dir.filePath(QStringLiteral("k-rondo.s3db")), QStringLiteral("seat"));
    QFile garbage(dir.filePath(QStringLiteral("not-a-catalog.s3db")));
    QVERIFY(garbage.open(QIODevice::WriteOnly) && garbage.write(QByteArray(4096, 'x')) == 4096);
    garbage.close();
    m_server->addTag(1, QStringLiteral("サーバー"));
    const QStringList serverRows = rowsOf(m_server->db);
    CatalogServer server = Catalog::server();
    if (!database.isEmpty())
        server.database = database;
    const QString path = dir.filePath(file);

    const CopyReport report =
        toServer ? copyFileToServer(path, server, keepGoing()) : copyServerToFile(server, path, keepGoing());
    QCOMPARE(report.failure, failure);
    QVERIFY(!report.opened());
    QVERIFY(!report.database.ok());
    QCOMPARE(copyReportText(report), said + report.database.reason());
    QCOMPARE(rowsOf(m_server->db), serverRows);
    QCOMPARE(QFileInfo::exists(path), toServer);
}

QTEST_GUILESS_MAIN(TestCatalogCopy)
#include "tst_catalogcopy.moc"

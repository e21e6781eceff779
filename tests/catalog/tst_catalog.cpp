// Tests of the catalog: tables, lookups, the row writer and the search query with bound values.
#include "catalog/Catalog.h"
#include "common/IniDocument.h"
#include "common/TextFile.h"
#include "support/Patience.h"
#include "support/Skips.h"
#include "support/TagSearchCases.h"
#include "support/TestEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

#ifndef Q_OS_WIN
#include <sys/wait.h>
#include <unistd.h>
#endif

// init gives each test a fresh catalog on whichever engine TestEngine chooses. SKIP_ON_SERVER and
// SKIP_ON_FILE leave out tests that only one engine can run.
class TestCatalog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void createsThreeTablesOnce();
    void notADatabaseFailsToOpen();
    void gaihenBatAndMaxNo();
    void rowWriter_data();
    void rowWriter();
    void quotesAreStoredAndFoundExactly();
    void searchQuery_data();
    void searchQuery();
    void searchFindsBySubstringAndAuthor();
    void rewriteKeepsOldRowsWhenAStatementFails();
    void unknownDriverIsKeptAsWritten();
    void statementTimeoutIsToldAsSuch();
    void longSearchesFindTheSameRowsOrAreRefused_data();
    void longSearchesFindTheSameRowsOrAreRefused();
    void unusableCatalogIsRefused_data();
    void unusableCatalogIsRefused();
    void readOnlyEmptyFileIsRefused();
    void foreignDatabaseIsLeftUntouched();
    void olderCatalogGetsItsMissingTables();
    void highestNumberIsClamped_data();
    void highestNumberIsClamped();
    void tagSearchesMatchAsSqliteLikeDoes_data();
    void tagSearchesMatchAsSqliteLikeDoes();
    void serverRefusalsAreToldApart_data();
    void serverRefusalsAreToldApart();
    void lostConnectionIsToldAndTheNextActionReconnects();
    void wholeTableKeepsTheStoredOrderAfterAChange();

private:
    // Both are owned here, made in init and deleted in cleanup. The catalog is deleted before the
    // folder, so its file is closed before the folder is removed.
    QTemporaryDir *m_dir = nullptr;
    Catalog *m_catalog = nullptr;
    QString m_file;
};

void TestCatalog::init()
{
    TestEngine::reset();
    m_dir = new QTemporaryDir;
    m_file = m_dir->filePath(QStringLiteral("k-rondo.s3db"));
    m_catalog = new Catalog(QStringLiteral("test"));
    QVERIFY(m_catalog->open(m_file));
    m_catalog->MakeDataTable();
}

void TestCatalog::cleanup()
{
    delete m_catalog;
    delete m_dir;
}

void TestCatalog::createsThreeTablesOnce()
{
    // A row is stored before the second MakeDataTable, so the highest number of 1 afterwards shows
    // the tags table was not made again.
    QVERIFY(m_catalog->exec(Catalog::insertTag(1, QStringLiteral("線"))));
    m_catalog->MakeDataTable(); // existing tables stay as they are
    if (TestEngine::onServer()) {
        QCOMPARE(m_catalog
                     ->column({QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = current_schema() "
                                              "ORDER BY tablename;"),
                               {}},
                              QStringLiteral("tablename"))
                     .value(),
                 (QStringList{"gaihen", "maker", "tags"}));
        QCOMPARE(m_catalog->highestNumber(Catalog::Table::Tags).value(), 1);
        return;
    }
    // Ordering by rowid gives the tables in the order they were created.
    const QVector<QStringList> tables =
        m_catalog
            ->read({QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid;"), {}})
            .value();
    QCOMPARE(tables.size(), 3);
    QCOMPARE(tables.at(0).at(0), QStringLiteral("maker"));
    QCOMPARE(tables.at(1).at(0), QStringLiteral("tags"));
    QCOMPARE(tables.at(2).at(0), QStringLiteral("gaihen"));
    // The sql column holds the CREATE text without its closing semicolon, so one is added before
    // comparing it with the third create statement.
    QCOMPARE(tables.at(2).at(1) + u';', Catalog::createStatements().at(2));
    QCOMPARE(m_catalog->highestNumber(Catalog::Table::Tags).value(), 1);
}

void TestCatalog::notADatabaseFailsToOpen()
{
    SKIP_ON_SERVER("the server opens no file");
    const QString junk = m_dir->filePath(QStringLiteral("junk.s3db"));
    QFile f(junk);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' carry no database header, so opening must fail.
    f.write(QByteArray(4096, 'x'));
    f.close();
    Catalog other(QStringLiteral("other"));
    QVERIFY(!other.open(junk));
    QVERIFY(!other.isOpen());
    // A read on a catalog that did not open reports failure rather than an empty value.
    QVERIFY(!other.gaihenBat(1).ok());
    Catalog missingFolder(QStringLiteral("missing"));
    // Opening does not make missing folders on the path.
    QVERIFY(!missingFolder.open(m_dir->filePath(QStringLiteral("no/such/dir/k-rondo.s3db"))));
}

void TestCatalog::gaihenBatAndMaxNo()
{
    QCOMPARE(m_catalog->highestNumber(Catalog::Table::Transforms).value(), 0);
    QVERIFY(m_catalog->exec(Catalog::insertGaihen(3, {QStringLiteral("寸法線"), QStringLiteral("C:\\jww\\a.bat")})));
    QVERIFY(m_catalog->exec(Catalog::insertGaihen(7, {QStringLiteral("空")})));
    QCOMPARE(m_catalog->gaihenBat(3).value(), QStringLiteral("C:\\jww\\a.bat"));
    // A NULL batch reads as the same empty text as a missing row, so a caller cannot tell the two
    // apart from this value.
    QCOMPARE(m_catalog->gaihenBat(7).value(), QString()); // BFILE NULL
    QCOMPARE(m_catalog->gaihenBat(4).value(), QString()); // no row
    QCOMPARE(m_catalog->highestNumber(Catalog::Table::Transforms).value(), 7);
    QCOMPARE(m_catalog->highestNumber(Catalog::Table::Tags).value(), 0);
    QVERIFY(!m_catalog->exec(Catalog::insertGaihen(3, {QStringLiteral("dup")}))); // UNIQUE N
}

void TestCatalog::rowWriter_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantList>("values");
    // An empty optional value is written as a literal NULL in the text and is left out of the
    // bound values. Here two values are bound for three columns, and in the all-empty transform
    // only N is bound.
    QTest::newRow("author without url") << 0 << "INSERT INTO maker ( N, PNAME, URL) VALUES (?,?,NULL);"
                                        << QVariantList{3, QStringLiteral("作者A")};
    QTest::newRow("tag") << 1 << "INSERT INTO tags ( N, T) VALUES (?,?);" << QVariantList{2, QStringLiteral("線")};
    QTest::newRow("transform all empty")
        << 2 << "INSERT INTO gaihen ( N, GNAME, BFILE, PNAME, EXP, URL, TAG) VALUES (?,NULL,NULL,NULL,NULL,NULL,NULL);"
        << QVariantList{5};
}

void TestCatalog::rowWriter()
{
    QFETCH(int, table);
    QFETCH(QString, text);
    QFETCH(QVariantList, values);
    // The table column chooses the builder, and each builder is called with the arguments the
    // row's expected values name.
    const SqlStatement s = table == 0   ? Catalog::insertMaker(3, QStringLiteral("作者A"), QString())
                           : table == 1 ? Catalog::insertTag(2, QStringLiteral("線"))
                                        : Catalog::insertGaihen(5, {});
    QCOMPARE(s.text, text);
    QCOMPARE(s.values, values);
    QVERIFY(m_catalog->exec(s));
}

void TestCatalog::quotesAreStoredAndFoundExactly()
{
    // Both quote kinds must survive the round trip, because values are bound rather than spliced
    // into the text.
    const QString name = QStringLiteral("O'Neil \"quoted\"");
    QVERIFY(m_catalog->exec(Catalog::insertMaker(1, name, QString())));
    QVERIFY(m_catalog->exec(Catalog::insertGaihen(1, {QStringLiteral("a'b"), QStringLiteral("C:\\it's.bat"), name,
                                                      QString(), QString(), QStringLiteral("x'y")})));
    QCOMPARE(m_catalog->gaihenBat(1).value(), QStringLiteral("C:\\it's.bat"));
    const QVector<QStringList> found = m_catalog->read(Catalog::searchQuery(name, QStringLiteral("x'y"))).value();
    QCOMPARE(found.size(), 1);
    // Column 1 is GNAME, after N, in the column order the insert statements use.
    QCOMPARE(found.at(0).at(1), QStringLiteral("a'b"));
    QCOMPARE(m_catalog->column({QStringLiteral("SELECT * FROM maker;"), {}}, QStringLiteral("PNAME")).value(),
             QStringList{name});
}

void TestCatalog::searchQuery_data()
{
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("tags");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantList>("values");
    // This author value adds no PNAME condition, so the query is the same as for no author at all.
    QTest::newRow("all, no tags") << QStringLiteral("（全て）") << ""
                                  << "SELECT * FROM gaihen ORDER BY N;" << QVariantList{};
    // The tags are split at commas and trimmed, and each is wrapped in % and given its own LIKE,
    // joined by OR. The author is bound first.
    QTest::newRow("two tags and author")
        << QStringLiteral("作者A") << QStringLiteral("寸法, 線")
        << "SELECT * FROM gaihen WHERE PNAME = ? AND (  (TAG LIKE ?)OR (TAG LIKE ?) ) ORDER BY N;"
        << QVariantList{QStringLiteral("作者A"), QStringLiteral("%寸法%"), QStringLiteral("%線%")};
    // Trimming removes ASCII blanks, the ideographic space U+3000 and tabs. The empty piece
    // between the two commas is dropped, which leaves the two terms a and b.
    QTest::newRow("tags only, blanks and empty piece")
        << QString() << QStringLiteral(" a ,,\u3000b\t")
        << "SELECT * FROM gaihen WHERE  (TAG LIKE ?)OR (TAG LIKE ?) ORDER BY N;"
        << QVariantList{QStringLiteral("%a%"), QStringLiteral("%b%")};
    QTest::newRow("commas and blanks only") << QString() << " , ,, "
                                            << "SELECT * FROM gaihen ORDER BY N;" << QVariantList{};
    QTest::newRow("author only") << QStringLiteral("作者A") << ""
                                 << "SELECT * FROM gaihen WHERE PNAME = ? ORDER BY N;"
                                 << QVariantList{QStringLiteral("作者A")};
}

void TestCatalog::searchQuery()
{
    QFETCH(QString, author);
    QFETCH(QString, tags);
    QFETCH(QString, text);
    QFETCH(QVariantList, values);
    // The text is checked for SQLite explicitly, while the read below runs the query for the
    // engine the test is using.
    const SqlStatement s = Catalog::searchQuery(author, tags, Catalog::Engine::Sqlite);
    QCOMPARE(s.text, text);
    QCOMPARE(s.values, values);
    QVERIFY(m_catalog->read(Catalog::searchQuery(author, tags)).ok());
}

void TestCatalog::searchFindsBySubstringAndAuthor()
{
    // N=2 is stored before N=1, so the "1", "2" result shows the ORDER BY N rather than the
    // insertion order.
    QVERIFY(m_catalog->exec(Catalog::insertGaihen(
        2, {QStringLiteral("b"), {}, QStringLiteral("作者B"), {}, {}, QStringLiteral("2DCAD,作図")})));
    QVERIFY(m_catalog->exec(
        Catalog::insertGaihen(1, {QStringLiteral("a"), {}, QStringLiteral("作者A"), {}, {}, QStringLiteral("cad")})));
    const auto numbers = [this](const QString &author, const QString &tags) {
        QStringList out;
        for (const QStringList &row : m_catalog->read(Catalog::searchQuery(author, tags)).value())
            out.append(row.at(0));
        return out;
    };
    // CAD matches both cad and 2DCAD, so the test expects ASCII letters to match in any case.
    QCOMPARE(numbers(QString(), QStringLiteral("CAD")), (QStringList{"1", "2"}));
    QCOMPARE(numbers(QStringLiteral("作者B"), QStringLiteral("CAD")), QStringList{"2"});
    // One matching term is enough because the terms are joined by OR.
    QCOMPARE(numbers(QString(), QStringLiteral("作図,なし")), QStringList{"2"});
    QCOMPARE(numbers(QStringLiteral("誰も"), QString()), QStringList{});
}

void TestCatalog::rewriteKeepsOldRowsWhenAStatementFails()
{
    QVERIFY(m_catalog->exec(Catalog::insertTag(1, QStringLiteral("old"))));
    // The third statement repeats N=1. Since execAll applies all of the statements or none, the
    // delete is undone and "old" is still there.
    const QVector<SqlStatement> rewrite = {{QStringLiteral("DELETE FROM tags;"), {}},
                                           Catalog::insertTag(1, QStringLiteral("new1")),
                                           Catalog::insertTag(1, QStringLiteral("duplicate number"))};
    const CatalogStatus status = m_catalog->execAll(rewrite);
    QCOMPARE(status.fault(), CatalogFault::Taken);
    QVERIFY(status.detail().contains(QStringLiteral("unique"), Qt::CaseInsensitive));
    QCOMPARE(m_catalog->column({QStringLiteral("SELECT * FROM tags;"), {}}, QStringLiteral("T")).value(),
             QStringList{"old"});
    QVERIFY(
        m_catalog->execAll({{QStringLiteral("DELETE FROM tags;"), {}}, Catalog::insertTag(1, QStringLiteral("n"))}));
    QCOMPARE(m_catalog->column({QStringLiteral("SELECT * FROM tags;"), {}}, QStringLiteral("T")).value(),
             QStringList{"n"});
}

namespace {
// A catalog of a few hundred transforms, spread over many database pages; returns the file.
QString writeFullCatalog(const QString &file)
{
    // openForUse also makes the catalog's tables, so the 600 transforms can be stored at once. On
    // any failure an empty path is returned, and the caller's comparison with the file then fails.
    Catalog c(QStringLiteral("full"));
    if (!c.openForUse(file))
        return {};
    QVector<SqlStatement> rows;
    for (int n = 1; n <= 600; ++n)
        rows.append(
            Catalog::insertGaihen(n, {QStringLiteral("変形%1").arg(n), QStringLiteral("C:\\jww\\g%1.bat").arg(n)}));
    return c.execAll(rows) ? file : QString();
}

bool overwrite(const QString &file, qint64 offset, const QByteArray &bytes)
{
    QFile f(file);
    // ReadWrite makes the file if it is missing, so an empty byte array just creates an empty
    // file.
    return f.open(QIODevice::ReadWrite) && f.seek(offset) && f.write(bytes) == bytes.size();
}

QStringList tablesIn(const QString &file)
{
    Catalog c(QStringLiteral("look"));
    if (!c.open(file))
        return {};
    // pg_tables' tablename is renamed to name, so both queries are read through the same column.
    const QString query = c.engine() == Catalog::Engine::Postgres
                              ? QStringLiteral("SELECT tablename AS name FROM pg_tables WHERE schemaname = "
                                               "current_schema() ORDER BY name;")
                              : QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;");
    return c.column({query, {}}, QStringLiteral("name")).value();
}
} // namespace

void TestCatalog::unusableCatalogIsRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("random bytes") << "random";
    QTest::newRow("truncated to half") << "truncated";
    QTest::newRow("damaged data pages") << "pages";
    QTest::newRow("a folder of that name") << "folder";
    QTest::newRow("transform table without its columns") << "columns";
}

void TestCatalog::unusableCatalogIsRefused()
{
    QFETCH(QString, damage);
    // Only the missing-columns damage applies to a server, since the other damages need a file.
    if (damage != QLatin1String("columns"))
        SKIP_ON_SERVER("the server opens no file");
    const QString file = m_dir->filePath(QStringLiteral("bad.s3db"));
    if (damage == QLatin1String("random")) {
        QByteArray bytes(8192, 0);
        // The seed is fixed, so every run writes the same 8192 bytes.
        QRandomGenerator gen(12);
        for (char &b : bytes)
            b = char(gen.bounded(256));
        QVERIFY(overwrite(file, 0, bytes));
    } else if (damage == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(file));
    } else if (damage == QLatin1String("columns")) {
        TestEngine::reset(); // on the server, the catalog of init() is this database
        Catalog c(QStringLiteral("old"));
        QVERIFY(c.open(file));
        QVERIFY(c.exec({QStringLiteral("CREATE TABLE gaihen ( N INTEGER );"), {}}));
    } else {
        QCOMPARE(writeFullCatalog(file), file);
        QFile f(file);
        const qint64 size = f.size();
        // The file is taken as pages of 4096 bytes. Being larger than 32768 bytes means that
        // halving it cuts into data. It also means the overwrite from 12288 to 28671 falls inside
        // the file.
        QVERIFY(size > 8 * 4096);
        if (damage == QLatin1String("truncated"))
            QVERIFY(f.resize(size / 2));
        else
            QVERIFY(overwrite(file, 3 * 4096, QByteArray(4 * 4096, '\xA5')));
    }
    Catalog c(QStringLiteral("bad"));
    QVERIFY(!c.openForUse(file));
    QVERIFY(!c.isOpen());
}

void TestCatalog::readOnlyEmptyFileIsRefused()
{
    SKIP_ON_SERVER("the server opens no file");
    // Root may write any file, so the check runs in a child that has given up root.
    QDir dir(m_dir->path());
    // Others may enter and read the folder but not write to it, so the unprivileged child can
    // reach the file but cannot create anything beside it. The owner keeps write access so the
    // temporary folder can still be removed.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther |
                                                  QFile::WriteOwner));
    const QString file = dir.filePath(QStringLiteral("empty.s3db"));
    QVERIFY(overwrite(file, 0, {}));
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadOther));
#ifdef Q_OS_WIN
    // Windows holds every user to the read-only attribute; Wine run by the superuser does not.
    if (QFile probe(file); probe.open(QIODevice::Append))
        QSKIP("this user writes read-only files");
    Catalog c(QStringLiteral("ro"));
    QVERIFY(!c.openForUse(file));
#else
    // The child gives up root for user 65534 and exits with 3 if it cannot. Otherwise it exits
    // with 1 if the catalog opened and 0 if it was refused. _exit skips the parent's exit handlers
    // in the child.
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && setuid(65534) != 0)
            _exit(3);
        Catalog c(QStringLiteral("ro"));
        _exit(c.openForUse(file) ? 1 : 0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
#endif
    // The file is still empty, so the refused attempt wrote nothing into it.
    QCOMPARE(QFile(file).size(), 0);
}

void TestCatalog::foreignDatabaseIsLeftUntouched()
{
    SKIP_ON_SERVER("a server's database is the one the settings name");
    const QString file = m_dir->filePath(QStringLiteral("other.db"));
    {
        Catalog other(QStringLiteral("other"));
        QVERIFY(other.open(file));
        QVERIFY(other.exec({QStringLiteral("CREATE TABLE notes ( x TEXT );"), {}}));
    }
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    Catalog c(QStringLiteral("c"));
    // A database with only a notes table is refused. In olderCatalogGetsItsMissingTables, a
    // database that already holds gaihen is accepted and completed instead.
    QVERIFY(!c.openForUse(file));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    QCOMPARE(tablesIn(file), QStringList{QStringLiteral("notes")});
}

void TestCatalog::olderCatalogGetsItsMissingTables()
{
    const QString file = m_dir->filePath(QStringLiteral("older.s3db"));
    TestEngine::reset(); // on the server, the catalog of init() is this database
    {
        Catalog old(QStringLiteral("old"));
        QVERIFY(old.open(file));
        // Only the third create statement is run, the one the table check above matches to gaihen.
        QVERIFY(old.exec({Catalog::createStatements().at(2), {}}));
        QVERIFY(old.exec({QStringLiteral("CREATE TABLE other ( x TEXT );"), {}}));
    }
    Catalog c(QStringLiteral("c"));
    QVERIFY(c.openForUse(file));
    // The connection is closed before tablesIn opens its own.
    c.close();
    QCOMPARE(tablesIn(file), (QStringList{"gaihen", "maker", "other", "tags"}));
}

void TestCatalog::highestNumberIsClamped_data()
{
    QTest::addColumn<qlonglong>("highest");
    QTest::addColumn<int>("maxNo");
    // 2^31−1 is kept as it is. 2^40 is clamped to the same top value. The most negative stored
    // number gives 0.
    QTest::newRow("ordinary") << 41LL << 41;
    QTest::newRow("at the top") << 2147483647LL << 2147483647;
    QTest::newRow("stored beyond 32 bits") << 1099511627776LL << 2147483647;
    QTest::newRow("most negative stored") << -9223372036854775807LL << 0;
}

void TestCatalog::highestNumberIsClamped()
{
    QFETCH(qlonglong, highest);
    QFETCH(int, maxNo);
    // Numbers that do not fit in an int are skipped on a server.
    if (highest != qlonglong(int(highest)))
        SKIP_ON_SERVER("a server's N holds 32-bit numbers only");
    // The insert is written out by hand because the stored number may exceed what an int argument
    // carries.
    QVERIFY(m_catalog->exec(
        {QStringLiteral("INSERT INTO maker ( N, PNAME, URL) VALUES (?,?,NULL);"), {highest, QStringLiteral("作者")}}));
    QCOMPARE(m_catalog->highestNumber(Catalog::Table::Authors).value(), maxNo);
}

void TestCatalog::tagSearchesMatchAsSqliteLikeDoes_data()
{
    TagSearchCases::addRows(1);
}

// The search window's query and the pre-set search box's query find the same transforms on either engine.
void TestCatalog::tagSearchesMatchAsSqliteLikeDoes()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    const QStringList &tags = TagSearchCases::storedTags();
    // Each stored tag goes into its own transform, numbered by its index plus one.
    for (int i = 0; i < tags.size(); ++i)
        QVERIFY(m_catalog->exec(Catalog::insertGaihen(i + 1, {{}, {}, {}, {}, {}, tags.at(i)})));
    const auto numbers = [this](const SqlStatement &query) {
        const CatalogResult<QStringList> n = m_catalog->column(query, QStringLiteral("N"));
        // On failure, the error detail becomes the result, so the comparison shows why the query
        // failed.
        return n.ok() ? n.value() : QStringList{n.status().detail()};
    };
    QCOMPARE(numbers(Catalog::searchQuery(QString(), typed, m_catalog->engine())), found);
    QCOMPARE(numbers(Catalog::presetSearchQuery(QString(), {typed}, m_catalog->engine())), found);
}

void TestCatalog::serverRefusalsAreToldApart_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port"); // 0: the cluster's
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QByteArray>("password"); // "": as the cluster gives it; "-": none at all
    QTest::addColumn<int>("fault");
    const auto f = [](CatalogFault fault) { return static_cast<int>(fault); };
    // Nothing listens on port 1. The .invalid top-level domain never resolves, so both rows expect
    // the server to be unreachable.
    QTest::newRow("nothing listens on the port") << "127.0.0.1" << 1 << "krondo"
                                                 << "krondo" << QByteArray() << f(CatalogFault::Unreachable);
    QTest::newRow("no such host") << "nosuchhost.invalid" << 0 << "krondo"
                                  << "krondo" << QByteArray() << f(CatalogFault::Unreachable);
    QTest::newRow("no password found") << "127.0.0.1" << 0 << "krondo"
                                       << "krondo" << QByteArray("-") << f(CatalogFault::NoPassword);
    QTest::newRow("wrong password") << "127.0.0.1" << 0 << "krondo"
                                    << "krondo" << QByteArray("wrong") << f(CatalogFault::LoginRefused);
    QTest::newRow("no such user") << "127.0.0.1" << 0 << "krondo"
                                  << "nobody" << QByteArray("x") << f(CatalogFault::LoginRefused);
    QTest::newRow("no such database") << "127.0.0.1" << 0 << "nosuch"
                                      << "krondo" << QByteArray() << f(CatalogFault::NoDatabase);
    // Even an absurdly long name must be reported as a missing database and not as some other
    // refusal.
    QTest::newRow("database name of 10,000 characters")
        << "127.0.0.1" << 0 << QString(10000, u'd') << "krondo" << QByteArray() << f(CatalogFault::NoDatabase);
    QTest::newRow("no tables and no right to make them")
        << "127.0.0.1" << 0 << "krondo_empty"
        << "krondo_reader" << QByteArray("reader-test") << f(CatalogFault::NoTables);
}

void TestCatalog::serverRefusalsAreToldApart()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, database);
    QFETCH(QString, user);
    QFETCH(QByteArray, password);
    QFETCH(int, fault);
    SKIP_ON_FILE("a catalog server's refusals");
    CatalogServer server = TestEngine::clusterServer();
    server.host = host;
    // A port of 0 keeps the cluster's own port.
    server.port = port ? port : server.port;
    server.database = database;
    server.user = user;
    const QByteArray passFile = qgetenv("PGPASSFILE");
    const QByteArray passWord = qgetenv("PGPASSWORD");
    // When a password is given, PGPASSFILE names a file that is never created, so no stored
    // password can be found. A password of "-" also removes PGPASSWORD, which leaves no password
    // at all.
    if (!password.isEmpty()) {
        qputenv("PGPASSFILE", m_dir->filePath(QStringLiteral("none")).toLocal8Bit());
        if (password == "-")
            qunsetenv("PGPASSWORD");
        else
            qputenv("PGPASSWORD", password);
    }
    // The server setting is shared, so it is restored straight after the attempt, before any
    // comparison can return early and leave later tests on this server.
    const CatalogServer before = Catalog::server();
    Catalog::useServer(server);
    Catalog c(QStringLiteral("refused"));
    const CatalogStatus status = c.openForUse(m_file);
    Catalog::useServer(before);
    // Both variables go back to how they were. A variable that held an empty value before is unset
    // rather than set to empty.
    for (const auto &[name, value] : {std::pair{"PGPASSFILE", passFile}, std::pair{"PGPASSWORD", passWord}}) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QCOMPARE(static_cast<int>(status.fault()), fault);
    QVERIFY(!c.isOpen());
    QVERIFY(!status.reason().isEmpty());
}

void TestCatalog::lostConnectionIsToldAndTheNextActionReconnects()
{
    SKIP_ON_FILE("a connection to a catalog server");
    QVERIFY(m_catalog->exec(Catalog::insertTag(1, QStringLiteral("線"))));
    // A connection the server ended while it stood idle is made again before the next statement is sent.
    const QString backend = m_catalog->read({QStringLiteral("SELECT pg_backend_pid();"), {}}).value().value(0).value(0);
    TestEngine::breakConnections();
    // The test waits until no process with that id is left, so the next statement surely meets a
    // closed connection.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("/proc/") + backend), kPatienceMs);
    QVERIFY(m_catalog->exec(Catalog::insertTag(2, QStringLiteral("円"))));
    QCOMPARE(m_catalog->column({QStringLiteral("SELECT * FROM tags ORDER BY N;"), {}}, QStringLiteral("T")).value(),
             (QStringList{"線", "円"}));
    // A write that the break cuts off keeps nothing, and the next write goes through.
    {
        // The insert of N=3 runs inside the write, so when the commit reports the connection lost,
        // nothing of it may remain.
        Catalog::Write write(*m_catalog);
        QVERIFY(write.begin());
        QVERIFY(m_catalog->exec(Catalog::insertTag(3, QStringLiteral("点"))));
        TestEngine::breakConnections();
        const CatalogStatus lost = write.commit();
        QCOMPARE(lost.fault(), CatalogFault::Lost);
        QCOMPARE(lost.reason(), QStringLiteral("データベースサーバーとの接続が切れました。次の操作で接続し直します。"));
    }
    // Storing N=3 again succeeds only because the lost write kept nothing, and the highest number
    // of 3 confirms it.
    QVERIFY(m_catalog->execAll({Catalog::insertTag(3, QStringLiteral("角"))}));
    QCOMPARE(m_catalog->highestNumber(Catalog::Table::Tags).value(), 3);
    QCOMPARE(m_catalog->column({QStringLiteral("SELECT * FROM tags WHERE N = ?;"), {3}}, QStringLiteral("T")).value(),
             QStringList{"角"});
}

// A server moves a changed row to the end of its table; the lists still come in the order the rows were stored.
void TestCatalog::wholeTableKeepsTheStoredOrderAfterAChange()
{
    for (int n = 1; n <= 3; ++n)
        QVERIFY(m_catalog->exec(Catalog::insertMaker(n, QStringLiteral("作者%1").arg(n), QString())));
    // Changing author 1 is what would move it last on a server. wholeTable must still list the
    // authors as 1, 2, 3.
    QVERIFY(
        m_catalog->exec({QStringLiteral("UPDATE maker SET URL = ? WHERE N = ?;"), {QStringLiteral("http://a"), 1}}));
    const CatalogResult<QStringList> authors =
        m_catalog->column(m_catalog->wholeTable(Catalog::Table::Authors), QStringLiteral("PNAME"));
    QVERIFY(authors.ok());
    QCOMPARE(authors.value(), (QStringList{"作者1", "作者2", "作者3"}));
}

// A Driver the program does not know (a typing error) uses the catalog file, and the user's [DB] section is written
// back as it was, never replaced by the file's driver.
void TestCatalog::unknownDriverIsKeptAsWritten()
{
    const QString path = m_dir->filePath(QStringLiteral("k-rondo.ini"));
    const QStringList section = {
        QStringLiteral("[DB]"),      QStringLiteral("Driver=QPSQLL"),    QStringLiteral("Host=db.example"),
        QStringLiteral("Port=6543"), QStringLiteral("Database=catalog"), QStringLiteral("User=sato")};
    QVERIFY(TextFile::writeLines(path, section));
    IniDocument ini;
    QVERIFY(ini.load(path));
    const CatalogServer server = CatalogServer::read(ini);
    // An unknown driver name means no server, so the catalog file is used.
    QVERIFY(!server.isServer());
    QCOMPARE(server.unknownDriver, QStringLiteral("QPSQLL"));
    QCOMPARE(server.unknownDriverText(QStringLiteral("C:/k-rondo/k-rondo.s3db")),
             QStringLiteral("設定ファイルの [DB] の Driver「QPSQLL」は使えないため、カタログのファイル "
                            "C:/k-rondo/k-rondo.s3db を使っています。"));
    IniDocument saved;
    server.write(saved);
    // Writing the settings back gives the section line for line as it was read.
    QCOMPARE(saved.toLines(), section);
}

void TestCatalog::longSearchesFindTheSameRowsOrAreRefused_data()
{
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("tags");
    QTest::addColumn<QStringList>("found"); // numbers; empty: refused as too long
    QStringList terms;
    // The terms run from a0 to a999. mid(1) leaves 999 terms, including a5, which matches row 2.
    // mid(2) leaves 998. An author counts as one more condition: 999 terms, or 998 terms with an
    // author, are accepted, while 1000 terms, or 999 with an author, are refused.
    for (int i = 0; i < 1000; ++i)
        terms.append(QStringLiteral("a%1").arg(i));
    // 16,000 kanji are 48,000 bytes of UTF-8, 17,000 are 51,000.
    const QString author = QStringLiteral("作者");
    // Each kanji takes 3 bytes of UTF-8, so 16000 give 48000 bytes, under the limit, and match row
    // 1's tag. 17000 give 51000 bytes and are refused.
    QTest::newRow("term of 48,000 bytes") << QString() << QString(16000, u'線') << QStringList{"1"};
    QTest::newRow("term of 51,000 bytes") << QString() << QString(17000, u'線') << QStringList();
    QTest::newRow("999 terms") << QString() << terms.mid(1).join(u',') << QStringList{"2"};
    QTest::newRow("1,000 terms") << QString() << terms.join(u',') << QStringList();
    QTest::newRow("998 terms and an author") << author << terms.mid(2).join(u',') << QStringList{"2"};
    QTest::newRow("999 terms and an author") << author << terms.mid(1).join(u',') << QStringList();
}

// A search too long for SQLite (a LIKE pattern over 50,000 bytes, a chain of ORs deeper than it parses) is refused
// on both engines with its reason; a search within the limits finds the same rows on both.
void TestCatalog::longSearchesFindTheSameRowsOrAreRefused()
{
    QFETCH(QString, author);
    QFETCH(QString, tags);
    QFETCH(QStringList, found);
    QVERIFY(m_catalog->exec(Catalog::insertGaihen(1, {"長い", {}, {}, {}, {}, QString(16000, u'線')})));
    QVERIFY(m_catalog->exec(Catalog::insertGaihen(2, {"短い", {}, "作者", {}, {}, "a5"})));
    // search is called rather than reading searchQuery's statement directly, and it reports a
    // refusal as TooLong with a reason for the user.
    const CatalogResult<QVector<QStringList>> rows = m_catalog->search(author, tags);
    if (found.isEmpty()) {
        QCOMPARE(rows.status().fault(), CatalogFault::TooLong);
        QCOMPARE(rows.status().reason(),
                 QStringLiteral("検索する文字が長すぎるか、区切られた語が多すぎます。短くして検索し直して下さい。"));
        return;
    }
    QVERIFY2(rows.ok(), qPrintable(rows.status().detail()));
    QStringList numbers;
    for (const QStringList &row : rows.value())
        numbers.append(row.value(0));
    QCOMPARE(numbers, found);
}

// A statement the server cancels at its statement_timeout says so, not that the database returned an error.
void TestCatalog::statementTimeoutIsToldAsSuch()
{
    SKIP_ON_FILE("a server's statement_timeout");
    // statement_timeout is counted in milliseconds, so a sleep of one second is sure to exceed it.
    QVERIFY(m_catalog->exec({QStringLiteral("SET statement_timeout = 1;"), {}}));
    const CatalogStatus status = m_catalog->exec({QStringLiteral("SELECT pg_sleep(?);"), {1}});
    QCOMPARE(status.fault(), CatalogFault::TimedOut);
    QCOMPARE(status.reason(),
             QStringLiteral("データベースサーバーの処理が制限時間（statement_timeout）を超えたため中止されました。"));
}

// QTEST_GUILESS_MAIN makes only a QCoreApplication, since these tests show no widgets.
QTEST_GUILESS_MAIN(TestCatalog)
#include "tst_catalog.moc"

// The transform catalog: one named connection to the SQLite file or the catalog server, the three tables, and
// the shared statements.
#pragma once

#include "catalog/CatalogServer.h"
#include "catalog/CatalogStatus.h"
#include "catalog/SqlStatement.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

class Catalog
{
public:
    // How every connection of the program waits while another program holds the catalog: keepWaiting runs
    // again and again during a wait (false gives up, and the operation fails as busy), waitOver once after
    // it. Without keepWaiting a busy catalog fails at once.
    struct BusyWait {
        std::function<bool()> keepWaiting;
        std::function<void()> waitOver;
    };
    static void setBusyWait(BusyWait wait);

    // The program's catalog server, from the settings file: while it names one, every catalog opens that server
    // in place of the file it is given. The default is the SQLite file.
    static void useServer(const CatalogServer &server);
    static const CatalogServer &server();

    enum class Engine { Sqlite, Postgres };
    // The catalog's three tables: "maker", "tags" and "gaihen".
    enum class Table { Authors, Tags, Transforms };
    // The engine of the connection last opened, also while it is being made again (SQLite before any).
    Engine engine() const;

    // A write by the one rule for every catalog write: begin() takes the write lock, waiting while another
    // program holds the catalog; the reads the write depends on come after it; every statement is checked;
    // commit() keeps everything, and a Write that ends uncommitted keeps nothing. On SQLite the lock is the
    // file's write lock; on a server it is a lock on the three tables that only writers take (readers go on),
    // so the numbers and rows a write reads stay as read until it commits.
    class Write
    {
    public:
        explicit Write(Catalog &catalog) : m_catalog(catalog) {}
        ~Write();
        Write(const Write &) = delete;
        Write &operator=(const Write &) = delete;
        CatalogStatus begin();
        CatalogStatus commit();

    private:
        void rollback();
        Catalog &m_catalog;
        bool m_open = false;
    };

    // What a connection test of a catalog server found: whether it answered (else why not) and whether the
    // catalog's tables are there already.
    struct ServerCheck {
        CatalogStatus status;
        bool tablesThere = false;
    };
    // Connects to server on a connection of its own, changes nothing there, and closes again.
    static ServerCheck checkServer(const CatalogServer &server);

    // A read of several statements that all see the catalog as it was at the first of them, whatever other
    // programs write meanwhile (SQLite's read transaction, a server's repeatable-read snapshot). Ends when
    // destroyed.
    class Snapshot
    {
    public:
        explicit Snapshot(Catalog &catalog) : m_catalog(catalog) {}
        ~Snapshot();
        Snapshot(const Snapshot &) = delete;
        Snapshot &operator=(const Snapshot &) = delete;
        CatalogStatus begin();

    private:
        Catalog &m_catalog;
        bool m_open = false;
    };

    // connectionName must be unique per window that owns a connection.
    explicit Catalog(const QString &connectionName);
    // From now on this catalog opens place, whatever the program's server: a catalog server, or with the SQLite
    // driver the file it is given. For a copy between the file and a server while the program uses either.
    void setPlace(const CatalogServer &place);
    ~Catalog();
    Catalog(const Catalog &) = delete;
    Catalog &operator=(const Catalog &) = delete;

    // Opens (and creates, when missing) the database file for reading and writing; fails when the file
    // cannot be opened or is not a database. With a catalog server set, connects to it instead and fails with
    // the reason a connection cannot be made.
    CatalogStatus open(const QString &file);
    // Opens the catalog for the program's use: the file must pass SQLite's quick integrity check and must
    // not be a database of something else (tables, none of them the catalog's); then the missing tables are
    // created and all three must be there with their columns. A failure leaves the connection closed and
    // writes nothing into a file that holds other tables. On a server the database is the one the settings
    // name: the missing tables are created when the user may (else NoTables).
    CatalogStatus openForUse(const QString &file);
    void close();
    bool isOpen() const;
    QSqlDatabase database() const;
    QString connectionName() const { return m_name; }
    // The file or the server last opened (also when that failed), for the log: never a file the connection does
    // not use.
    QString where() const;

    // Runs the three CREATE TABLE statements, each on its own; an existing table is no error.
    void MakeDataTable();
    // BFILE of transform n, "" when there is no such row or BFILE is NULL; the reason when the catalog cannot be
    // read.
    CatalogResult<QString> gaihenBat(int n);
    // Highest number N of table, 0 when there is none. An N that is not a number (a file edited by hand) is
    // passed over; a number outside 0 to 2147483647 reads as the nearest end of that range.
    CatalogResult<int> highestNumber(Table table);
    // How many rows table holds.
    CatalogResult<qint64> rowCount(Table table);

    // Every row of table in the order they were stored: SQLite's own order of the file,
    // and on a server, which keeps no such order, by number (the order in which the program stores rows).
    SqlStatement wholeTable(Table table) const;

    // A failure's status; on a server, a broken connection reads as Lost whatever the error said (a server that
    // ends a connection in the middle of a statement may send no reason at all).
    CatalogStatus failure(const QSqlError &error) const;
    // Runs a statement that returns no rows.
    CatalogStatus exec(const SqlStatement &statement);
    // Runs a query forward-only, ready for next().
    CatalogResult<QSqlQuery> select(const SqlStatement &statement);
    // Every row's columns as text (NULL as "").
    CatalogResult<QVector<QStringList>> read(const SqlStatement &statement);
    // One column, by name, of every row.
    CatalogResult<QStringList> column(const SqlStatement &statement, const QString &name);
    // Runs every statement in one write; on any failure nothing of it is kept.
    CatalogStatus execAll(const QVector<SqlStatement> &statements);

    // The author names and the tag names, in the stored order (as wholeTable reads them).
    CatalogResult<QStringList> authorNames();
    CatalogResult<QStringList> tagNames();
    // The batch file of every transform, in the stored order.
    CatalogResult<QStringList> batchFiles();
    // The transforms of author ("" for every author), all seven columns, by number: the transform editor's view.
    CatalogResult<QVector<QStringList>> transformsOf(const QString &author);
    // The transforms a search finds: searchQuery on this connection's engine.
    CatalogResult<QVector<QStringList>> search(const QString &author, const QString &tags);

    // Replaces every row of the authors or the tags with rows (their columns after N), numbered 1, 2, ... in order,
    // in one write. Refused (fault Changed, nothing written) when the table no longer holds asRead, the rows
    // the editor was given; on any failure the table keeps its old rows.
    CatalogStatus rewriteTable(Table table, const QVector<QStringList> &rows, const QVector<QStringList> &asRead);
    // Replaces the transforms of author ("" for every author) with rows (N, then the six texts), in one write.
    // A row whose number is held by a transform outside the view or by an earlier row gets the next free
    // number. Refused (fault Changed, nothing written) when those transforms are no longer asRead (as
    // transformsOf read them); on any failure nothing is kept, and failedRow is the index in rows of the row
    // that could not be stored (-1 when the failure was not a row's).
    CatalogStatus rewriteTransforms(const QString &author, const QVector<QStringList> &rows,
                                    const QVector<QStringList> &asRead, int &failedRow);
    // Runs attempt again while it fails because another program holds the catalog, waiting through the program's
    // busy wait between the tries; inside a write it fails at once (there only COMMIT waits).
    CatalogStatus whileBusy(const std::function<CatalogStatus()> &attempt) const;

    static const QStringList &createStatements();
    // The row writer: "INSERT INTO <table> ( ...) VALUES (" + values + ");" with N and every
    // non-empty text bound and empty texts written as NULL.
    static SqlStatement insertMaker(int n, const QString &pname, const QString &url);
    static SqlStatement insertTag(int n, const QString &t);
    static SqlStatement insertGaihen(int n, const QStringList &texts); // GNAME, BFILE, PNAME, EXP, URL, TAG
    // The catalog search: author "" (or the "all" entry) means every author; tags is the comma list typed.
    // A tag matches as SQLite's LIKE matches on every engine: ASCII letters in either case, every other
    // character as it stands, % and _ as wildcards, no escape character.
    static SqlStatement searchQuery(const QString &author, const QString &tags, Engine engine = programEngine());
    // The query of a pre-set search box: author "" means every author; each non-empty tag is one alternative,
    // matched as in searchQuery.
    static SqlStatement presetSearchQuery(const QString &author, const QStringList &tags, Engine engine);
    // The engine the program's catalog uses: the server's when one is set.
    static Engine programEngine();

private:
    enum class Busy { Wait, Fail };
    // Runs attempt again while it fails as busy and busy says to wait.
    static CatalogStatus retry(Busy busy, const std::function<CatalogStatus()> &attempt);
    // Prepares and runs statement on query; while another program holds the catalog it waits through the
    // program's busy wait when busy says so.
    CatalogStatus start(QSqlQuery &query, const SqlStatement &statement, Busy busy) const;
    CatalogStatus openServer(const CatalogServer &server);
    CatalogStatus openOnce(const QString &file);
    // Whether statements can run: on a server, a connection that broke is made again.
    CatalogStatus ready();
    // A read that stopped in the middle of its rows: logged, and its status as failure() gives it.
    CatalogStatus readFailed(const SqlStatement &statement, const QSqlError &error) const;
    CatalogStatus checkQuickly();
    CatalogResult<QStringList> tableNames();
    CatalogStatus probeCatalogTables();
    CatalogStatus lockForWriting();
    // The server this catalog opens: its own place when set, else the program's.
    const CatalogServer &place() const;
    CatalogStatus runPrepared(const SqlStatement &statement);
    // The one rewrite of rows an editor shows, by the rule for every write: after the lock, the rows that current
    // reads must still be asRead (else fault Changed); then remove runs, then store.
    CatalogStatus rewrite(const SqlStatement &current, const QVector<QStringList> &asRead, const SqlStatement &remove,
                          const std::function<CatalogStatus()> &store);
    // Stores rows as transforms, giving a row whose number is taken the next free one.
    CatalogStatus storeTransforms(const QVector<QStringList> &rows, int &failedRow);

    QString m_name;
    QString m_file;                       // as last opened
    bool m_forUse = false;                // last opened by openForUse
    bool m_onServer = false;              // last opened on the catalog server (also when that failed)
    bool m_writing = false;               // between Write::begin and its end
    std::optional<CatalogServer> m_place; // set by setPlace
    // A server's statements with values, each prepared once for the connection and run again with new values.
    QHash<QString, QSqlQuery> m_prepared;
};

// The first entry of every author list: all authors.
QString allAuthorsEntry();
// Shown when a table's numbers have reached the top and no new number can be given out.
QString numbersExhaustedMessage();
// Shown while the program waits for another program that holds the catalog.
QString catalogBusyWaitText();

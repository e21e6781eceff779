// The transform catalog: one named connection to the SQLite file or the catalog server, the three tables, and
// the shared statements.
#include "catalog/Catalog.h"

#include "catalog/Log.h"
#include "catalog/PostgresLink.h"
#include "catalog/SqliteLink.h"
#include "common/UnitFunc.h"

#include <QElapsedTimer>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <limits>

namespace {
// SQLite's own wait for a lock, in milliseconds, between two calls of the program's busy wait.
constexpr int kBusySliceMs = 250;
// The highest number SQLite stores; every text sorts above it.
constexpr qlonglong kHighestStoredNumber = std::numeric_limits<qlonglong>::max();
// How long a server's lock is waited for between two calls of the program's busy wait.
const QString kServerLockSlice = QStringLiteral("250ms");

Catalog::BusyWait &busyWait()
{
    static Catalog::BusyWait wait;
    return wait;
}

// The catalog's three tables.
const QStringList &catalogTableNames()
{
    static const QStringList names = {QStringLiteral("maker"), QStringLiteral("tags"), QStringLiteral("gaihen")};
    return names;
}

QString tableName(Catalog::Table table)
{
    return catalogTableNames().at(static_cast<int>(table));
}

// Whether names holds every one of the catalog's tables.
bool holdsCatalogTables(const QStringList &names)
{
    return std::all_of(catalogTableNames().begin(), catalogTableNames().end(),
                       [&](const QString &t) { return names.contains(t); });
}

// Whether names holds none of the catalog's tables.
bool holdsNoCatalogTable(const QStringList &names)
{
    return std::none_of(catalogTableNames().begin(), catalogTableNames().end(),
                        [&](const QString &t) { return names.contains(t); });
}

// How both ends of a server connection notice that the other has gone. A network gone under an open connection
// is noticed within about ten seconds (keepalive probes while an answer is awaited, unacknowledged data given
// up), not after the system's TCP timeout of many minutes, during which the window would not answer. The server
// is asked for the same on its side (libpq's options, for this session only): a session whose program can no
// longer be reached in the middle of a write (a pulled cable during an import's COPY) ends within about ten
// seconds and its write lock goes with it, instead of after the server host's keepalive default of two hours,
// while every other seat's write waits. A write never leaves its transaction idle for long (only writes open
// one, and none waits for the user inside it): one left idle 15 s by a program that stopped answering is ended.
QString serverTimeouts()
{
    return QStringLiteral("keepalives_idle=5;keepalives_interval=2;keepalives_count=3;tcp_user_timeout=10000;"
                          "options='-c tcp_keepalives_idle=5 -c tcp_keepalives_interval=2 -c tcp_keepalives_count=3 "
                          "-c tcp_user_timeout=10000 -c idle_in_transaction_session_timeout=15000'");
}

// A server's names hold at most 63 bytes. The server cuts a longer database or user name to another name, and
// refuses one too long for its first message without a reason, which would read as no server answering: such a
// name is refused here, for what it is.
CatalogStatus longNameFault(const CatalogServer &server)
{
    constexpr qsizetype kLongestName = 63;
    if (server.database.toUtf8().size() > kLongestName)
        return {CatalogFault::NoDatabase, QStringLiteral("the database name is longer than 63 bytes")};
    if (server.user.toUtf8().size() > kLongestName)
        return {CatalogFault::LoginRefused, QStringLiteral("the user name is longer than 63 bytes")};
    return {};
}

CatalogServer &programServer()
{
    static CatalogServer server;
    return server;
}

// One wait for a busy catalog: it asks the program's busy wait whether to go on, and tells it when the wait
// is over.
class BusyWaiter
{
public:
    BusyWaiter() = default;
    BusyWaiter(const BusyWaiter &) = delete;
    BusyWaiter &operator=(const BusyWaiter &) = delete;
    ~BusyWaiter()
    {
        if (m_waited && busyWait().waitOver)
            busyWait().waitOver();
    }
    bool keepWaiting()
    {
        m_waited = true;
        return busyWait().keepWaiting && busyWait().keepWaiting();
    }

private:
    bool m_waited = false;
};

CatalogStatus notOpen()
{
    return {CatalogFault::Failed, QStringLiteral("the catalog is not open")};
}

bool prepareAndRun(QSqlQuery &query, const SqlStatement &statement)
{
    // A server prepares only statements that read or change rows (not BEGIN, LOCK or CREATE TABLE); a
    // statement without values needs no preparing.
    if (statement.values.isEmpty())
        return query.exec(statement.text);
    if (!query.prepare(statement.text))
        return false;
    for (qsizetype i = 0; i < statement.values.size(); ++i)
        query.bindValue(static_cast<int>(i), statement.values.at(i));
    return query.exec();
}

// One tag of a search as SQLite's LIKE matches it, on either engine: the condition, with one "?" for
// tagPattern. On a server SQLite's LIKE is written out: folding through the C collation changes ASCII letters
// only, and ESCAPE '' keeps a backslash an ordinary character.
QString tagCondition(Catalog::Engine engine)
{
    return engine == Catalog::Engine::Postgres
               ? QStringLiteral("(lower(TAG COLLATE \"C\") LIKE lower(? COLLATE \"C\") ESCAPE '')")
               : QStringLiteral("(TAG LIKE ?)");
}

// A value of libpq's connection options: between apostrophes, with a backslash before each apostrophe and
// backslash, so that a path with blanks or an apostrophe stays one value and adds no option.
QString connectionValue(const QString &value)
{
    QString escaped = value;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + escaped + u'\'';
}

// The connection's encryption options (libpq's sslmode and sslrootcert), each after a ";".
QString tlsOptions(const CatalogServer &server)
{
    QString options = QStringLiteral(";sslmode=") + server.sslMode;
    if (!server.sslRootCert.isEmpty())
        options += QStringLiteral(";sslrootcert=") + connectionValue(server.sslRootCert);
    return options;
}

// The value bound to a tagCondition: the tag anywhere in TAG.
QString tagPattern(const QString &tag)
{
    return QStringLiteral("%") + tag + QStringLiteral("%");
}

// SQLite's limits on a search: the bytes of one LIKE pattern, and the depth of an expression (1,000), which the
// chain of ORs of the tags and the author's AND reach at 999 values. A search beyond them is refused on every
// engine, so that a search finds the same rows on the file and on a server.
constexpr qsizetype kLongestPattern = 50000;
constexpr qsizetype kMostValues = 999;

CatalogStatus withinSearchLimits(const SqlStatement &search)
{
    if (search.values.size() > kMostValues)
        return {CatalogFault::TooLong, QStringLiteral("a search of more than 999 values")};
    for (const QVariant &value : search.values) {
        if (value.toString().toUtf8().size() > kLongestPattern)
            return {CatalogFault::TooLong, QStringLiteral("a search term longer than 50000 bytes")};
    }
    return {};
}

// The transforms of author ("" for every author), by number.
SqlStatement transformsQuery(const QString &author)
{
    if (author.isEmpty())
        return {QStringLiteral("SELECT * FROM gaihen ORDER BY N;"), {}};
    return {QStringLiteral("SELECT * FROM gaihen WHERE PNAME = ? ORDER BY N;"), {author}};
}

SqlStatement insertRow(const QString &head, int n, const QStringList &texts)
{
    SqlStatement s;
    QStringList parts{QStringLiteral("?")};
    s.values.append(n);
    for (const QString &t : texts) {
        if (t.isEmpty()) {
            parts.append(QStringLiteral("NULL"));
        } else {
            parts.append(QStringLiteral("?"));
            s.values.append(t);
        }
    }
    s.text = head + parts.join(u',') + QStringLiteral(");");
    return s;
}
} // namespace

QString allAuthorsEntry()
{
    return QStringLiteral("（全て）");
}

QString numbersExhaustedMessage()
{
    return QStringLiteral("番号が上限の 2147483647 に達しているため、新しい番号を付けられません。");
}

QString catalogBusyWaitText()
{
    return QStringLiteral("他のプログラムがカタログを使用中です。終わるのを待っています。");
}

Catalog::Catalog(const QString &connectionName) : m_name(connectionName) {}

void Catalog::setPlace(const CatalogServer &place)
{
    m_place = place;
}

const CatalogServer &Catalog::place() const
{
    return m_place ? *m_place : server();
}

Catalog::~Catalog()
{
    close();
}

void Catalog::setBusyWait(BusyWait wait)
{
    busyWait() = std::move(wait);
}

void Catalog::useServer(const CatalogServer &server)
{
    programServer() = server;
}

const CatalogServer &Catalog::server()
{
    return programServer();
}

Catalog::Engine Catalog::programEngine()
{
    return server().isServer() ? Engine::Postgres : Engine::Sqlite;
}

Catalog::Engine Catalog::engine() const
{
    return m_onServer ? Engine::Postgres : Engine::Sqlite;
}

CatalogStatus Catalog::open(const QString &file)
{
    m_forUse = false;
    return openOnce(file);
}

CatalogStatus Catalog::openOnce(const QString &file)
{
    close();
    m_file = file;
    if (place().isServer())
        return openServer(place());
    m_onServer = false;
    CatalogStatus status;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        // SQLite's own wait for a lock is kept short: longer waits go through the program's busy wait,
        // which the user sees and can cancel.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=") + QString::number(kBusySliceMs));
        if (!db.open())
            return CatalogStatus::of(db.lastError());
        // SQLite opens any file lazily; reading the schema proves that it is a database.
        QSqlQuery probe(db);
        status = start(probe, {QStringLiteral("SELECT count(*) FROM sqlite_master;"), {}}, Busy::Wait);
        if (status)
            SqliteLink::check(db);
    }
    if (!status)
        close();
    return status;
}

CatalogStatus Catalog::openServer(const CatalogServer &server)
{
    m_onServer = true;
    CatalogStatus status = longNameFault(server);
    if (!status) {
        qCWarning(lcCatalog).noquote() << "catalog server" << server.describe().left(200)
                                       << "not opened:" << status.detail();
        return status;
    }
    if (!server.knownSslMode()) {
        qCWarning(lcCatalog).noquote() << "catalog server" << server.describe() << "not opened: unknown SslMode"
                                       << server.sslMode;
        return {CatalogFault::UnknownSslMode, QStringLiteral("unknown SslMode ") + server.sslMode};
    }
    // Qt's driver turns every ";" of the options into a blank, which would cut the path in two.
    if (server.sslRootCert.contains(u';'))
        return {CatalogFault::Certificate, QStringLiteral("the CA certificate's path holds a semicolon")};
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(CatalogServer::postgresDriver(), m_name);
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setDatabaseName(server.database);
        db.setUserName(server.user);
        if (!server.password.isEmpty())
            db.setPassword(server.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=") + QString::number(CatalogServer::connectSeconds) +
                             QStringLiteral(";application_name=k-rondo;") + serverTimeouts() + tlsOptions(server));
        QElapsedTimer waited;
        waited.start();
        if (db.open()) {
            // A statement that meets another program's lock gives up after a short while, as SQLite's busy
            // timeout does, and the program's busy wait takes over; this also proves the connection works.
            QSqlQuery probe(db);
            status =
                start(probe, {QStringLiteral("SET lock_timeout = '") + kServerLockSlice + QStringLiteral("';"), {}},
                      Busy::Fail);
        } else if (waited.elapsed() >= CatalogServer::connectSeconds * 1000) {
            status = {CatalogFault::Unreachable, db.lastError().text()};
        } else {
            // Qt's driver gives libpq's words only; asking once more tells a refused login from a server
            // that is not there.
            status = PostgresLink::diagnose(server);
            if (status)
                status = CatalogStatus::of(db.lastError());
        }
    }
    if (!status) {
        qCWarning(lcCatalog).noquote() << "catalog server" << server.describe() << "not opened:" << status.detail();
        close();
    }
    return status;
}

Catalog::ServerCheck Catalog::checkServer(const CatalogServer &server)
{
    Catalog check(QStringLiteral("k-rondo-server-check"));
    ServerCheck found;
    found.status = check.openServer(server);
    if (!found.status)
        return found;
    const CatalogResult<QStringList> tables = check.tableNames();
    if (!tables.ok()) {
        found.status = tables.status();
        return found;
    }
    found.tablesThere = holdsCatalogTables(tables.value());
    return found;
}

CatalogStatus Catalog::openForUse(const QString &file)
{
    m_forUse = true;
    CatalogStatus status = openOnce(file);
    if (status && engine() == Engine::Sqlite)
        status = checkQuickly();
    if (!status) {
        qCWarning(lcCatalog).noquote() << "catalog unusable:" << where() << status.detail();
        close();
        return status;
    }
    const CatalogResult<QStringList> tables = tableNames();
    if (!tables.ok()) {
        close();
        return tables.status();
    }
    const QStringList &names = tables.value();
    // A server's database is named in the settings on purpose; a file may be any file.
    const bool foreign = engine() == Engine::Sqlite && !names.isEmpty() && holdsNoCatalogTable(names);
    if (foreign) {
        qCWarning(lcCatalog) << "file holds other tables, not a catalog:" << file;
        close();
        return {CatalogFault::Failed, QStringLiteral("the file holds other tables")};
    }
    MakeDataTable();
    status = probeCatalogTables();
    if (!status && engine() == Engine::Postgres && status.fault() != CatalogFault::Lost) {
        const CatalogResult<QStringList> made = tableNames();
        if (made.ok() && !holdsCatalogTables(made.value()))
            status = {CatalogFault::NoTables, status.detail()};
    }
    if (!status) {
        qCWarning(lcCatalog).noquote() << "catalog tables missing or unusable:" << where() << status.detail();
        close();
    }
    return status;
}

CatalogStatus Catalog::checkQuickly()
{
    const CatalogResult<QVector<QStringList>> result = read({QStringLiteral("PRAGMA quick_check(1);"), {}});
    if (!result.ok())
        return result.status();
    if (result.value().value(0).value(0) != QStringLiteral("ok"))
        return {CatalogFault::Failed, QStringLiteral("the integrity check fails")};
    return {};
}

CatalogResult<QStringList> Catalog::tableNames()
{
    if (engine() == Engine::Postgres)
        return column(
            {QStringLiteral("SELECT tablename AS name FROM pg_tables WHERE schemaname = current_schema();"), {}},
            QStringLiteral("name"));
    return column({QStringLiteral("SELECT name FROM sqlite_master WHERE type='table';"), {}}, QStringLiteral("name"));
}

CatalogStatus Catalog::probeCatalogTables()
{
    // Preparing a read of every column proves each table exists with the columns the program uses.
    static const QStringList probes = {
        QStringLiteral("SELECT N, PNAME, URL FROM maker LIMIT 0;"),
        QStringLiteral("SELECT N, T FROM tags LIMIT 0;"),
        QStringLiteral("SELECT N, GNAME, BFILE, PNAME, EXP, URL, TAG FROM gaihen LIMIT 0;"),
    };
    for (const QString &probe : probes) {
        CatalogStatus status = exec({probe, {}});
        if (!status)
            return status;
    }
    return {};
}

void Catalog::close()
{
    m_prepared.clear();
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_writing = false;
}

CatalogStatus Catalog::ready()
{
    if (isOpen() && !PostgresLink::lost(database()))
        return {};
    if (!m_onServer || m_writing)
        return isOpen() ? CatalogStatus{CatalogFault::Lost, QStringLiteral("the connection broke")} : notOpen();
    qCInfo(lcCatalog).noquote() << "connecting to the catalog server again:" << place().describe();
    return m_forUse ? openForUse(m_file) : open(m_file);
}

CatalogStatus Catalog::failure(const QSqlError &error) const
{
    if (PostgresLink::lost(database()))
        return {CatalogFault::Lost, error.text()};
    return CatalogStatus::of(error);
}

bool Catalog::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Catalog::database() const
{
    return QSqlDatabase::database(m_name, false);
}

const QStringList &Catalog::createStatements()
{
    static const QStringList statements = {
        QStringLiteral("CREATE TABLE maker ( N INTEGER NOT NULL UNIQUE, PNAME TEXT, URL TEXT );"),
        QStringLiteral("CREATE TABLE tags ( N INTEGER NOT NULL UNIQUE, T TEXT );"),
        QStringLiteral("CREATE TABLE gaihen ( N INTEGER NOT NULL UNIQUE, GNAME TEXT, BFILE TEXT, PNAME TEXT, EXP TEXT, "
                       "URL TEXT, TAG TEXT );"),
    };
    return statements;
}

void Catalog::MakeDataTable()
{
    if (!isOpen())
        return;
    // An existing table makes its CREATE TABLE fail, which is the usual case after the first start: not
    // worth a log line.
    for (const QString &text : createStatements()) {
        QSqlQuery query(database());
        static_cast<void>(start(query, {text, {}}, Busy::Wait));
    }
}

CatalogResult<QString> Catalog::gaihenBat(int n)
{
    const CatalogResult<QStringList> bfile =
        column({QStringLiteral("SELECT * FROM gaihen WHERE N=?;"), {n}}, QStringLiteral("BFILE"));
    if (!bfile.ok())
        return bfile.status();
    return bfile.value().value(0);
}

CatalogResult<int> Catalog::highestNumber(Table table)
{
    // Every number sorts below every text, so the bound keeps out an N that holds a text. A server's N is
    // an integer column, which holds nothing above the highest int.
    const qlonglong bound = engine() == Engine::Postgres ? std::numeric_limits<int>::max() : kHighestStoredNumber;
    CatalogResult<QSqlQuery> max =
        select({QStringLiteral("SELECT MAX(N) FROM ") + tableName(table) + QStringLiteral(" WHERE N <= ?;"), {bound}});
    if (!max.ok())
        return max.status();
    QSqlQuery query = std::move(max).value();
    const qlonglong n = query.next() ? query.value(0).toLongLong() : 0;
    return static_cast<int>(std::clamp<qlonglong>(n, 0, std::numeric_limits<int>::max()));
}

CatalogResult<qint64> Catalog::rowCount(Table table)
{
    CatalogResult<QSqlQuery> count =
        select({QStringLiteral("SELECT COUNT(*) FROM ") + tableName(table) + QStringLiteral(";"), {}});
    if (!count.ok())
        return count.status();
    QSqlQuery query = std::move(count).value();
    if (!query.next())
        return readFailed({QStringLiteral("SELECT COUNT(*)"), {}}, query.lastError());
    return query.value(0).toLongLong();
}

QString Catalog::where() const
{
    return m_onServer ? place().describe() : m_file;
}

SqlStatement Catalog::wholeTable(Table table) const
{
    return {QStringLiteral("SELECT * FROM ") + tableName(table) +
                (engine() == Engine::Postgres ? QStringLiteral(" ORDER BY N;") : QStringLiteral(";")),
            {}};
}

CatalogResult<QStringList> Catalog::authorNames()
{
    return column(wholeTable(Table::Authors), QStringLiteral("PNAME"));
}

CatalogResult<QStringList> Catalog::tagNames()
{
    return column(wholeTable(Table::Tags), QStringLiteral("T"));
}

CatalogResult<QStringList> Catalog::batchFiles()
{
    return column(wholeTable(Table::Transforms), QStringLiteral("BFILE"));
}

CatalogResult<QVector<QStringList>> Catalog::transformsOf(const QString &author)
{
    return read(transformsQuery(author));
}

CatalogResult<QVector<QStringList>> Catalog::search(const QString &author, const QString &tags)
{
    const SqlStatement statement = searchQuery(author, tags, engine());
    if (CatalogStatus status = withinSearchLimits(statement); !status) {
        qCInfo(lcCatalog).noquote() << "search refused:" << status.detail();
        return status;
    }
    return read(statement);
}

CatalogStatus Catalog::rewrite(const SqlStatement &current, const QVector<QStringList> &asRead,
                               const SqlStatement &remove, const std::function<CatalogStatus()> &store)
{
    Write write(*this);
    CatalogStatus status = write.begin();
    if (!status)
        return status;
    // Rows another program added or changed since the editor read them are never erased.
    const CatalogResult<QVector<QStringList>> now = read(current);
    if (!now.ok())
        return now.status();
    if (now.value() != asRead)
        return {CatalogFault::Changed, QStringLiteral("the rows changed since they were read")};
    status = exec(remove);
    if (status)
        status = store();
    return status ? write.commit() : status;
}

CatalogStatus Catalog::rewriteTable(Table table, const QVector<QStringList> &rows, const QVector<QStringList> &asRead)
{
    if (table == Table::Transforms)
        return {CatalogFault::Failed, QStringLiteral("transforms are rewritten by rewriteTransforms")};
    const bool authors = table == Table::Authors;
    return rewrite(wholeTable(table), asRead, {QStringLiteral("DELETE FROM ") + tableName(table) + u';', {}}, [&] {
        CatalogStatus status;
        for (int i = 0; status && i < rows.size(); ++i) {
            const QStringList &row = rows.at(i);
            status = exec(authors ? insertMaker(i + 1, row.value(0), row.value(1)) : insertTag(i + 1, row.value(0)));
        }
        return status;
    });
}

CatalogStatus Catalog::rewriteTransforms(const QString &author, const QVector<QStringList> &rows,
                                         const QVector<QStringList> &asRead, int &failedRow)
{
    failedRow = -1;
    const SqlStatement remove = author.isEmpty()
                                    ? SqlStatement{QStringLiteral("DELETE FROM gaihen;"), {}}
                                    : SqlStatement{QStringLiteral("DELETE FROM gaihen WHERE PNAME = ?;"), {author}};
    return rewrite(transformsQuery(author), asRead, remove, [&] { return storeTransforms(rows, failedRow); });
}

CatalogStatus Catalog::storeTransforms(const QVector<QStringList> &rows, int &failedRow)
{
    // The numbers held outside the view are known before any insert, so that no statement fails: a server
    // would end the whole write on a failed one.
    const CatalogResult<QStringList> outside =
        column({QStringLiteral("SELECT N FROM gaihen;"), {}}, QStringLiteral("N"));
    if (!outside.ok())
        return outside.status();
    QSet<int> taken;
    for (const QString &n : outside.value())
        taken.insert(StrToIntN(n));
    int highestRow = 0;
    for (const QStringList &row : rows)
        highestRow = std::max(highestRow, StrToIntN(row.value(0)));
    // The next free number: above every stored one (read inside the write) and every row's.
    const auto nextFree = [&](int &n) -> CatalogStatus {
        const CatalogResult<int> stored = highestNumber(Table::Transforms);
        if (!stored.ok())
            return stored.status();
        const int highest = std::max(stored.value(), highestRow);
        if (highest == std::numeric_limits<int>::max())
            return {CatalogFault::Failed, QStringLiteral("numbers used up")};
        n = highest + 1;
        return {};
    };
    for (int i = 0; i < rows.size(); ++i) {
        int n = StrToIntN(rows.at(i).value(0));
        CatalogStatus status = taken.contains(n) ? nextFree(n) : CatalogStatus();
        if (status)
            status = exec(insertGaihen(n, rows.at(i).mid(1)));
        if (!status) {
            failedRow = i;
            return status;
        }
        taken.insert(n);
    }
    return {};
}

CatalogStatus Catalog::retry(Busy busy, const std::function<CatalogStatus()> &attempt)
{
    BusyWaiter waiter;
    for (;;) {
        CatalogStatus status = attempt();
        if (status.fault() != CatalogFault::Busy || busy == Busy::Fail || !waiter.keepWaiting())
            return status;
    }
}

CatalogStatus Catalog::whileBusy(const std::function<CatalogStatus()> &attempt) const
{
    return retry(m_writing ? Busy::Fail : Busy::Wait, attempt);
}

CatalogStatus Catalog::start(QSqlQuery &query, const SqlStatement &statement, Busy busy) const
{
    return retry(busy, [&] { return prepareAndRun(query, statement) ? CatalogStatus() : failure(query.lastError()); });
}

CatalogStatus Catalog::exec(const SqlStatement &statement)
{
    if (CatalogStatus status = ready(); !status)
        return status;
    CatalogStatus status;
    if (engine() == Engine::Postgres && !statement.values.isEmpty()) {
        status = runPrepared(statement);
    } else {
        QSqlQuery query(database());
        // Inside a write only COMMIT waits: any other statement that finds the catalog busy ends the write.
        status = start(query, statement, m_writing ? Busy::Fail : Busy::Wait);
    }
    if (!status)
        qCWarning(lcCatalog).noquote() << "statement failed:" << statement.text << status.detail();
    return status;
}

// Qt's driver prepares a server's statement in a round trip of its own and frees it in another when the query
// ends: a statement run again (the rows of an editor's update) is prepared once and only executed after that.
CatalogStatus Catalog::runPrepared(const SqlStatement &statement)
{
    auto prepared = m_prepared.find(statement.text);
    if (prepared == m_prepared.end()) {
        QSqlQuery query(database());
        if (!query.prepare(statement.text))
            return failure(query.lastError());
        prepared = m_prepared.insert(statement.text, std::move(query));
    }
    QSqlQuery &query = prepared.value();
    for (qsizetype i = 0; i < statement.values.size(); ++i)
        query.bindValue(static_cast<int>(i), statement.values.at(i));
    return retry(m_writing ? Busy::Fail : Busy::Wait, [&] {
        const CatalogStatus status = query.exec() ? CatalogStatus() : failure(query.lastError());
        query.finish();
        return status;
    });
}

CatalogResult<QSqlQuery> Catalog::select(const SqlStatement &statement)
{
    if (CatalogStatus status = ready(); !status)
        return status;
    QSqlQuery query(database());
    query.setForwardOnly(true);
    CatalogStatus status = start(query, statement, m_writing ? Busy::Fail : Busy::Wait);
    if (!status) {
        qCWarning(lcCatalog).noquote() << "query failed:" << statement.text << status.detail();
        return status;
    }
    return query;
}

CatalogStatus Catalog::readFailed(const SqlStatement &statement, const QSqlError &error) const
{
    qCWarning(lcCatalog).noquote() << "reading stopped:" << statement.text << error.text();
    return failure(error);
}

CatalogResult<QVector<QStringList>> Catalog::read(const SqlStatement &statement)
{
    CatalogResult<QSqlQuery> found = select(statement);
    if (!found.ok())
        return found.status();
    QSqlQuery query = std::move(found).value();
    QVector<QStringList> out;
    const int columns = query.record().count();
    while (query.next()) {
        QStringList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.append(query.value(i).toString());
        out.append(row);
    }
    if (query.lastError().isValid())
        return readFailed(statement, query.lastError());
    return out;
}

CatalogResult<QStringList> Catalog::column(const SqlStatement &statement, const QString &name)
{
    CatalogResult<QSqlQuery> found = select(statement);
    if (!found.ok())
        return found.status();
    QSqlQuery query = std::move(found).value();
    const int index = query.record().indexOf(name);
    if (index < 0)
        return CatalogStatus{CatalogFault::Failed, QStringLiteral("no column ") + name};
    QStringList out;
    while (query.next())
        out.append(query.value(index).toString());
    if (query.lastError().isValid())
        return readFailed(statement, query.lastError());
    return out;
}

CatalogStatus Catalog::execAll(const QVector<SqlStatement> &statements)
{
    Write write(*this);
    CatalogStatus status = write.begin();
    for (qsizetype i = 0; status && i < statements.size(); ++i)
        status = exec(statements.at(i));
    return status ? write.commit() : status;
}

CatalogStatus Catalog::lockForWriting()
{
    QSqlQuery query(database());
    if (engine() == Engine::Sqlite) {
        // SQLite's way of taking the write lock first: other programs may still read, but none can write
        // until this write has ended.
        return start(query, {QStringLiteral("BEGIN IMMEDIATE;"), {}}, Busy::Wait);
    }
    // Every writer of the server's catalog takes this lock first, in one order, so writers never deadlock
    // and a write's reads see every write committed before it. Readers are not held up. The lock is waited
    // for in slices (the connection's lock_timeout), so that the program's busy wait shows and can give up.
    return retry(Busy::Wait, [&] {
        const QStringList steps = {
            QStringLiteral("BEGIN;"),
            QStringLiteral("LOCK TABLE maker, tags, gaihen IN SHARE ROW EXCLUSIVE MODE;"),
        };
        for (const QString &step : steps) {
            if (!prepareAndRun(query, {step, {}})) {
                const CatalogStatus status = failure(query.lastError());
                QSqlQuery(database()).exec(QStringLiteral("ROLLBACK;"));
                return status;
            }
        }
        return CatalogStatus();
    });
}

Catalog::Write::~Write()
{
    if (m_open)
        rollback();
}

CatalogStatus Catalog::Write::begin()
{
    CatalogStatus status = m_catalog.ready();
    if (status)
        status = m_catalog.lockForWriting();
    m_open = m_catalog.m_writing = status.ok();
    return status;
}

CatalogStatus Catalog::Write::commit()
{
    if (!m_open)
        return {CatalogFault::Failed, QStringLiteral("no write begun")};
    QSqlQuery query(m_catalog.database());
    // Readers of other programs may still hold the file: COMMIT is the one statement SQLite lets a
    // writer retry. A server's COMMIT never waits for a lock.
    CatalogStatus status = m_catalog.start(query, {QStringLiteral("COMMIT;"), {}}, Busy::Wait);
    if (status)
        m_open = m_catalog.m_writing = false;
    return status;
}

void Catalog::Write::rollback()
{
    m_open = m_catalog.m_writing = false;
    QSqlQuery query(m_catalog.database());
    // After a full disk SQLite may have rolled back already; it then answers that no write is active.
    if (!query.exec(QStringLiteral("ROLLBACK;")))
        qCInfo(lcCatalog).noquote() << "rollback:" << query.lastError().text();
}

Catalog::Snapshot::~Snapshot()
{
    if (!m_open)
        return;
    QSqlQuery query(m_catalog.database());
    // The snapshot only read: its end keeps and loses nothing.
    if (!query.exec(QStringLiteral("COMMIT;")))
        qCInfo(lcCatalog).noquote() << "end of a read:" << query.lastError().text();
}

CatalogStatus Catalog::Snapshot::begin()
{
    CatalogStatus status = m_catalog.ready();
    if (!status)
        return status;
    QSqlQuery query(m_catalog.database());
    const QString text = m_catalog.engine() == Engine::Postgres
                             ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY;")
                             : QStringLiteral("BEGIN;");
    status = m_catalog.start(query, {text, {}}, Busy::Wait);
    m_open = status.ok();
    return status;
}

SqlStatement Catalog::insertMaker(int n, const QString &pname, const QString &url)
{
    return insertRow(QStringLiteral("INSERT INTO maker ( N, PNAME, URL) VALUES ("), n, {pname, url});
}

SqlStatement Catalog::insertTag(int n, const QString &t)
{
    return insertRow(QStringLiteral("INSERT INTO tags ( N, T) VALUES ("), n, {t});
}

SqlStatement Catalog::insertGaihen(int n, const QStringList &texts)
{
    QStringList six = texts.mid(0, 6);
    while (six.size() < 6)
        six.append(QString());
    return insertRow(QStringLiteral("INSERT INTO gaihen ( N, GNAME, BFILE, PNAME, EXP, URL, TAG) VALUES ("), n, six);
}

SqlStatement Catalog::searchQuery(const QString &author, const QString &tags, Engine engine)
{
    SqlStatement s;
    QString condition;
    QVariantList tagValues;
    for (const QString &piece : tags.split(u',')) {
        const QString p = StrNoSpace(piece);
        if (p.isEmpty())
            continue;
        if (!condition.isEmpty())
            condition += QStringLiteral("OR");
        condition += u' ' + tagCondition(engine);
        tagValues.append(tagPattern(p));
    }
    QString where;
    const bool byAuthor = !author.isEmpty() && author != allAuthorsEntry();
    if (byAuthor) {
        where = QStringLiteral(" WHERE PNAME = ?");
        s.values.append(author);
        if (!condition.isEmpty())
            where += QStringLiteral(" AND ( ") + condition + QStringLiteral(" )");
    } else if (!condition.isEmpty()) {
        where = QStringLiteral(" WHERE ") + condition;
    }
    s.values.append(tagValues);
    s.text = QStringLiteral("SELECT * FROM gaihen") + where + QStringLiteral(" ORDER BY N;");
    return s;
}

SqlStatement Catalog::presetSearchQuery(const QString &author, const QStringList &tags, Engine engine)
{
    SqlStatement s;
    QStringList alternatives;
    for (const QString &tag : tags) {
        if (tag.isEmpty())
            continue;
        alternatives.append(tagCondition(engine));
        s.values.append(tagPattern(tag));
    }
    QString where = alternatives.isEmpty()
                        ? QString()
                        : QStringLiteral("( ") + alternatives.join(QStringLiteral(" OR ")) + QStringLiteral(" )");
    if (!author.isEmpty()) {
        where = QStringLiteral("(PNAME = ?)") + (where.isEmpty() ? QString() : QStringLiteral(" AND ") + where);
        s.values.prepend(author);
    }
    if (!where.isEmpty())
        where = QStringLiteral(" WHERE ") + where;
    s.text = QStringLiteral("SELECT * FROM gaihen") + where + QStringLiteral(" ORDER BY N;");
    return s;
}

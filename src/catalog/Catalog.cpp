// The transform catalog: one named SQLite connection, the three tables, and the shared statements.
#include "catalog/Catalog.h"

#include "catalog/Log.h"
#include "common/UnitFunc.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <limits>

namespace {
bool prepareAndRun(QSqlQuery &query, const SqlStatement &statement)
{
    if (!query.prepare(statement.text))
        return false;
    for (qsizetype i = 0; i < statement.values.size(); ++i)
        query.bindValue(static_cast<int>(i), statement.values.at(i));
    return query.exec();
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

Catalog::Catalog(const QString &connectionName) : m_name(connectionName) {}

Catalog::~Catalog()
{
    close();
}

bool Catalog::open(const QString &file)
{
    close();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        if (!db.open())
            return false;
        // SQLite opens any file lazily; reading the schema proves that it is a database.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master;"))) {
            db.close();
            return false;
        }
    }
    return true;
}

bool Catalog::openForUse(const QString &file)
{
    if (!open(file))
        return false;
    if (!passesQuickCheck()) {
        qCWarning(lcCatalog) << "catalog fails the integrity check:" << file;
        close();
        return false;
    }
    const QStringList tables = tableNames();
    const bool foreign = !tables.isEmpty() && !tables.contains(QStringLiteral("maker")) &&
                         !tables.contains(QStringLiteral("tags")) && !tables.contains(QStringLiteral("gaihen"));
    if (foreign) {
        qCWarning(lcCatalog) << "file holds other tables, not a catalog:" << file;
        close();
        return false;
    }
    MakeDataTable();
    if (!hasCatalogTables()) {
        qCWarning(lcCatalog) << "catalog tables missing or unusable:" << file;
        close();
        return false;
    }
    return true;
}

bool Catalog::passesQuickCheck() const
{
    QSqlQuery query(database());
    return query.exec(QStringLiteral("PRAGMA quick_check(1);")) && query.next() &&
           query.value(0).toString() == QStringLiteral("ok");
}

QStringList Catalog::tableNames() const
{
    QStringList names;
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table';")))
        return names;
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

bool Catalog::hasCatalogTables() const
{
    // Preparing a read of every column proves each table exists with the columns the program uses.
    static const QStringList probes = {
        QStringLiteral("SELECT N, PNAME, URL FROM maker LIMIT 0;"),
        QStringLiteral("SELECT N, T FROM tags LIMIT 0;"),
        QStringLiteral("SELECT N, GNAME, BFILE, PNAME, EXP, URL, TAG FROM gaihen LIMIT 0;"),
    };
    for (const QString &probe : probes) {
        QSqlQuery query(database());
        if (!query.exec(probe))
            return false;
    }
    return true;
}

void Catalog::close()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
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
    // An existing table makes its CREATE TABLE fail, which is the usual case after the first start.
    for (const QString &text : createStatements())
        static_cast<void>(exec({text, {}}));
}

QString Catalog::GetGaihenBat(int n)
{
    const SqlStatement s{QStringLiteral("SELECT * FROM gaihen WHERE N=?;"), {n}};
    const QStringList bfile = column(s, QStringLiteral("BFILE"));
    return bfile.isEmpty() ? QString() : bfile.constFirst();
}

int Catalog::GetMaxNo_Data(const QString &table)
{
    // A table name cannot be bound; only the three catalog tables are accepted.
    static const QStringList known = {QStringLiteral("maker"), QStringLiteral("tags"), QStringLiteral("gaihen")};
    if (!known.contains(table) || !isOpen())
        return 0;
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("SELECT MAX(N) FROM ") + table + QStringLiteral(";")) || !query.next())
        return 0;
    return static_cast<int>(std::clamp<qlonglong>(query.value(0).toLongLong(), 0, std::numeric_limits<int>::max()));
}

bool Catalog::rewriteTable(const QString &table, const QVector<QStringList> &rows, QString *error)
{
    const bool authors = table == QStringLiteral("maker");
    if (!authors && table != QStringLiteral("tags")) {
        if (error)
            *error = QStringLiteral("unknown table");
        return false;
    }
    QVector<SqlStatement> statements{{QStringLiteral("DELETE FROM ") + table + QStringLiteral(";"), {}}};
    statements.reserve(rows.size() + 1);
    int n = 0;
    for (const QStringList &row : rows) {
        ++n;
        statements.append(authors ? insertMaker(n, row.value(0), row.value(1)) : insertTag(n, row.value(0)));
    }
    return execAll(statements, error);
}

std::optional<QSqlQuery> Catalog::prepare(const QString &text) const
{
    if (!isOpen())
        return std::nullopt;
    QSqlQuery query(database());
    if (!query.prepare(text))
        return std::nullopt;
    return query;
}

bool Catalog::run(QSqlQuery &query, const QVariantList &values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(static_cast<int>(i), values.at(i));
    return query.exec();
}

bool Catalog::exec(const SqlStatement &statement, QString *error)
{
    if (!isOpen()) {
        if (error)
            *error = QStringLiteral("not open");
        return false;
    }
    QSqlQuery query(database());
    const bool ok = prepareAndRun(query, statement);
    if (!ok && error)
        *error = query.lastError().text();
    return ok;
}

std::optional<QSqlQuery> Catalog::select(const SqlStatement &statement) const
{
    if (!isOpen())
        return std::nullopt;
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!prepareAndRun(query, statement)) {
        // Readers show an empty result for a failing query; the reason goes to the log.
        qCWarning(lcCatalog).noquote() << "query failed:" << statement.text << query.lastError().text();
        return std::nullopt;
    }
    return query;
}

QVector<QStringList> Catalog::rows(const SqlStatement &statement, bool *ok)
{
    QVector<QStringList> out;
    if (ok)
        *ok = false;
    std::optional<QSqlQuery> found = select(statement);
    if (!found)
        return out;
    QSqlQuery &query = *found;
    const int columns = query.record().count();
    while (query.next()) {
        QStringList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.append(query.value(i).toString());
        out.append(row);
    }
    if (ok)
        *ok = true;
    return out;
}

QStringList Catalog::column(const SqlStatement &statement, const QString &name)
{
    QStringList out;
    std::optional<QSqlQuery> found = select(statement);
    if (!found)
        return out;
    QSqlQuery &query = *found;
    const int index = query.record().indexOf(name);
    if (index < 0)
        return out;
    while (query.next())
        out.append(query.value(index).toString());
    return out;
}

bool Catalog::execAll(const QVector<SqlStatement> &statements, QString *error)
{
    if (!isOpen()) {
        if (error)
            *error = QStringLiteral("not open");
        return false;
    }
    QSqlDatabase db = database();
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    for (const SqlStatement &s : statements) {
        if (!exec(s, error)) {
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        if (error)
            *error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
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

SqlStatement Catalog::searchQuery(const QString &author, const QString &tags)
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
        condition += QStringLiteral(" (TAG LIKE ?)");
        tagValues.append(QStringLiteral("%") + p + QStringLiteral("%"));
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

// The bulk statements of import and export: the facade over the engine chosen for the connection (SQLite's own
// interface, libpq's COPY on a catalog server, or Qt SQL), and the texts of their statements and queries.
#include "catalog/CatalogBulk.h"

#include "catalog/CatalogBulkEngine.h"
#include "catalog/PostgresLink.h"
#include "catalog/SqliteLink.h"

#include <algorithm>

using namespace CatalogBulkEngine;

QString CatalogBulkEngine::statementText(Statement statement, Catalog::Engine engine)
{
    switch (statement) {
    case Statement::InsertAuthor: return QStringLiteral("INSERT INTO maker ( N, PNAME, URL) VALUES (?,?,NULL);");
    case Statement::InsertTag: return QStringLiteral("INSERT INTO tags ( N, T) VALUES (?,?);");
    case Statement::InsertTransform:
        return QStringLiteral("INSERT INTO gaihen ( N, GNAME, BFILE, PNAME, EXP, URL, TAG) VALUES (?,?,?,?,?,?,?);");
    case Statement::UpdateTransform:
        // A row found by its key, through the table's own index: never a search of the whole table.
        return engine == Catalog::Engine::Postgres
                   ? QStringLiteral("UPDATE gaihen SET BFILE = ?,EXP = ?,URL = ?,TAG = ? WHERE N = ?;")
                   : QStringLiteral("UPDATE gaihen SET BFILE = ?,EXP = ?,URL = ?,TAG = ? WHERE rowid = ?;");
    case Statement::InsertAuthorRow: return QStringLiteral("INSERT INTO maker ( N, PNAME, URL) VALUES (?,?,?);");
    }
    return {};
}

QString CatalogBulkEngine::queryText(Query query, Catalog::Engine engine)
{
    switch (query) {
    case Query::AuthorNames: return QStringLiteral("SELECT PNAME FROM maker;");
    case Query::TagNames: return QStringLiteral("SELECT T FROM tags;");
    case Query::TransformKeys:
        return engine == Catalog::Engine::Postgres ? QStringLiteral("SELECT PNAME, GNAME, N FROM gaihen;")
                                                   : QStringLiteral("SELECT PNAME, GNAME, rowid FROM gaihen;");
    // SQLite gives the rows in the order they were stored; a server keeps no such order, and its rows come by
    // number, the order in which an import and the author and tag editors store them.
    case Query::Transforms:
        return engine == Catalog::Engine::Postgres ? QStringLiteral("SELECT * FROM gaihen ORDER BY N;")
                                                   : QStringLiteral("SELECT * FROM gaihen;");
    case Query::AuthorRows:
    case Query::TagRows:
    case Query::TransformRows: {
        const QString select = QStringLiteral("SELECT ") + CatalogBulk::columnsOf(query).join(QStringLiteral(", ")) +
                               QStringLiteral(" FROM ") + CatalogBulk::tableOf(query);
        return select + (engine == Catalog::Engine::Postgres ? QStringLiteral(" ORDER BY N;") : QStringLiteral(";"));
    }
    }
    return {};
}

namespace {

std::unique_ptr<CatalogBulk::Engine> engineFor(Catalog &catalog)
{
    if (pg_conn *conn = PostgresLink::handle(catalog.database()))
        return CatalogBulkEngine::postgres(catalog, conn);
    if (sqlite3 *db = SqliteLink::handle(catalog.database()))
        return CatalogBulkEngine::sqlite(catalog, db);
    return CatalogBulkEngine::qt(catalog);
}

} // namespace

CatalogBulk::CatalogBulk(Catalog &catalog) : m_engine(engineFor(catalog)) {}

CatalogBulk::~CatalogBulk() = default;

bool CatalogBulk::direct() const
{
    return m_engine->direct();
}

CatalogStatus CatalogBulk::run(Statement statement, std::initializer_list<BulkValue> values)
{
    return run(statement, Values(values.begin(), values.size()));
}

CatalogStatus CatalogBulk::run(Statement statement, std::span<const BulkValue> values)
{
    // A text that could not be read as it stands is never written as something else.
    if (std::any_of(values.begin(), values.end(),
                    [](const BulkValue &v) { return v.kind() == BulkValue::Kind::Undecodable; }))
        return {CatalogFault::Failed, QStringLiteral("a text that is not UTF-8 cannot be written")};
    return m_engine->run(statement, values);
}

QString CatalogBulk::tableOf(Query query)
{
    switch (query) {
    case Query::AuthorRows: return QStringLiteral("maker");
    case Query::TagRows: return QStringLiteral("tags");
    default: return QStringLiteral("gaihen");
    }
}

QStringList CatalogBulk::columnsOf(Query query)
{
    switch (query) {
    case Query::AuthorRows: return {QStringLiteral("N"), QStringLiteral("PNAME"), QStringLiteral("URL")};
    case Query::TagRows: return {QStringLiteral("N"), QStringLiteral("T")};
    default:
        return {QStringLiteral("N"),   QStringLiteral("GNAME"), QStringLiteral("BFILE"), QStringLiteral("PNAME"),
                QStringLiteral("EXP"), QStringLiteral("URL"),   QStringLiteral("TAG")};
    }
}

CatalogStatus CatalogBulk::read(Query query, const std::function<void(Row)> &row)
{
    return m_engine->read(query, row);
}

qint64 CatalogBulk::lastTransformKey() const
{
    return m_engine->lastTransformKey();
}

CatalogStatus CatalogBulk::readValues(Query query, const ValueRowHandler &row)
{
    return m_engine->readValues(query, row);
}

CatalogStatus CatalogBulk::finish()
{
    return m_engine->finish();
}

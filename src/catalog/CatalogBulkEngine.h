// The engines behind CatalogBulk: the interface each implements, the texts and Qt SQL reads they share, and one
// factory per engine.
#pragma once

#include "catalog/Catalog.h"
#include "catalog/CatalogBulk.h"

struct pg_conn;
struct sqlite3;

// What an engine does for CatalogBulk, whose functions say what each call means.
class CatalogBulk::Engine
{
public:
    virtual ~Engine() = default;
    virtual bool direct() const = 0;
    virtual CatalogStatus run(Statement statement, std::span<const BulkValue> values) = 0;
    virtual CatalogStatus read(Query query, const std::function<void(Row)> &row) = 0;
    virtual qint64 lastTransformKey() const = 0;
    virtual CatalogStatus readValues(Query query, const ValueRowHandler &row) = 0;
    virtual CatalogStatus finish() { return {}; }
};

namespace CatalogBulkEngine {

// The names every engine's file uses.
using Statement = CatalogBulk::Statement;
using Query = CatalogBulk::Query;
using Row = CatalogBulk::Row;
using ValueRowHandler = CatalogBulk::ValueRowHandler;
using Values = std::span<const BulkValue>;

// The text of a write, and of a read, as the engine of the connection prepares it.
QString statementText(CatalogBulk::Statement statement, Catalog::Engine engine = Catalog::Engine::Sqlite);
QString queryText(CatalogBulk::Query query, Catalog::Engine engine = Catalog::Engine::Sqlite);
// Calls row for every row of a query run through Qt SQL.
CatalogStatus readThroughQt(Catalog &catalog, CatalogBulk::Query query,
                            const std::function<void(CatalogBulk::Row)> &row);
// Calls row for every row of a query run through Qt SQL, as values, until it returns false.
CatalogStatus readValuesThroughQt(Catalog &catalog, CatalogBulk::Query query, const CatalogBulk::ValueRowHandler &row);

// The engines: SQLite's own interface on the handle behind Qt's driver, libpq's COPY on a catalog server's
// connection, and Qt SQL.
std::unique_ptr<CatalogBulk::Engine> sqlite(Catalog &catalog, sqlite3 *db);
std::unique_ptr<CatalogBulk::Engine> postgres(Catalog &catalog, pg_conn *conn);
std::unique_ptr<CatalogBulk::Engine> qt(Catalog &catalog);

} // namespace CatalogBulkEngine

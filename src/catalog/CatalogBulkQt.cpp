// The bulk statements through Qt SQL, and the reads through Qt SQL that the server's engine makes too.
#include "catalog/CatalogBulkEngine.h"

#include "catalog/Log.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <array>
#include <optional>
#include <vector>

using namespace CatalogBulkEngine;

namespace {

// Qt SQL, when the program cannot share SQLite with Qt's driver.
class QtEngine final : public CatalogBulk::Engine
{
public:
    // Holds a reference to the catalog, so the catalog must outlive the engine; the catalog's
    // database() connection is used when each statement is first prepared.
    explicit QtEngine(Catalog &catalog) : m_catalog(catalog) {}
    // Returns false: every statement and read of this engine goes through Qt SQL queries.
    bool direct() const override { return false; }
    CatalogStatus run(Statement statement, Values values) override;
    CatalogStatus read(Query query, const std::function<void(Row)> &row) override;
    qint64 lastTransformKey() const override;
    CatalogStatus readValues(Query query, const ValueRowHandler &row) override;

private:
    Catalog &m_catalog;
    // One prepared query per Statement, indexed by the enum's value; a slot stays empty until that
    // statement first runs, and afterwards the same query is reused with fresh bindings on every
    // run.
    std::array<std::optional<QSqlQuery>, CatalogBulk::StatementCount> m_statements;
};

// A Null value gives an invalid QVariant, which Qt SQL binds as SQL NULL; a Text value becomes its
// own QString for the binding.
QVariant variantOf(const BulkValue &value)
{
    switch (value.kind()) {
    case BulkValue::Kind::Null:
    case BulkValue::Kind::Undecodable: return {}; // refused by CatalogBulk::run before it comes here
    case BulkValue::Kind::Number: return value.number();
    case BulkValue::Kind::Text: return value.text().toString();
    }
    // Reached only if kind() returns a value outside the listed cases; it binds NULL.
    return {};
}

CatalogStatus QtEngine::run(Statement statement, Values values)
{
    // A reference into the array, so the move below stores the prepared query for every later
    // call.
    std::optional<QSqlQuery> &prepared = m_statements[static_cast<std::size_t>(statement)];
    if (!prepared) {
        QSqlQuery query(m_catalog.database());
        // A failed prepare stores nothing, so the next call of the same statement tries to prepare
        // it again.
        if (!query.prepare(statementText(statement, m_catalog.engine())))
            return CatalogStatus::of(query.lastError());
        prepared = std::move(query);
    }
    // Binds by position starting at 0, in the order of values.
    int i = 0;
    for (const BulkValue &value : values)
        prepared->bindValue(i++, variantOf(value));
    return prepared->exec() ? CatalogStatus() : CatalogStatus::of(prepared->lastError());
}

qint64 QtEngine::lastTransformKey() const
{
    // Qt reports the last inserted id per query object, so the key is read from the
    // InsertTransform query itself; before that statement has ever been prepared the result is 0.
    const std::optional<QSqlQuery> &insert = m_statements[static_cast<std::size_t>(Statement::InsertTransform)];
    return insert ? insert->lastInsertId().toLongLong() : 0;
}

// A value as Qt SQL gives it: NULL, an integer as a number, anything else as its text.
BulkValue valueOf(const QVariant &value, QString &text)
{
    // For example, an int 7 gives the number 7, a double 2.5 gives the text "2.5", and a SQL NULL
    // gives the null value.
    if (value.isNull())
        return BulkValue::null();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt: return BulkValue(value.toLongLong());
    default: break;
    }
    text = value.toString();
    // A non-null QVariant can still give a null QString, such as an empty text; it becomes an
    // empty non-null string so the value is an empty text rather than NULL.
    if (text.isNull())
        text = QLatin1String("");
    return BulkValue(text);
}

CatalogStatus QtEngine::read(Query query, const std::function<void(Row)> &row)
{
    return readThroughQt(m_catalog, query, row);
}

CatalogStatus QtEngine::readValues(Query query, const ValueRowHandler &row)
{
    return readValuesThroughQt(m_catalog, query, row);
}

} // namespace

CatalogStatus CatalogBulkEngine::readThroughQt(Catalog &catalog, Query query, const std::function<void(Row)> &row)
{
    // Runs the query's text for this catalog's engine with no bound values.
    CatalogResult<QSqlQuery> found = catalog.select({queryText(query, catalog.engine()), {}});
    if (!found.ok())
        return found.status();
    QSqlQuery rows = std::move(found).value();
    const int columns = rows.record().count();
    // values owns each column's text and texts holds views into it; both are overwritten row by
    // row, so a Row is valid only during its callback.
    std::vector<QString> values(columns);
    std::vector<QStringView> texts(columns);
    while (rows.next()) {
        for (int c = 0; c < columns; ++c) {
            values[c] = rows.value(c).toString();
            texts[c] = values[c];
        }
        row(texts);
    }
    // next() also returns false on an error, so lastError tells the end of the rows apart from a
    // failure.
    if (!rows.lastError().isValid())
        return {};
    qCWarning(lcCatalog).noquote() << "reading stopped:" << queryText(query) << rows.lastError().text();
    // Unlike readValuesThroughQt, the error is passed to catalog.failure instead of
    // CatalogStatus::of.
    return catalog.failure(rows.lastError());
}

CatalogStatus CatalogBulkEngine::readValuesThroughQt(Catalog &catalog, Query query, const ValueRowHandler &row)
{
    CatalogResult<QSqlQuery> found = catalog.select({queryText(query, catalog.engine()), {}});
    if (!found.ok())
        return found.status();
    QSqlQuery rows = std::move(found).value();
    const int columns = rows.record().count();
    std::vector<QString> texts(columns);
    std::vector<BulkValue> values(columns, BulkValue::null());
    // The handler returns false to stop early; stopping that way is not an error and returns
    // success.
    bool more = true;
    while (more && rows.next()) {
        for (int c = 0; c < columns; ++c)
            values[c] = valueOf(rows.value(c), texts[c]);
        more = row(values);
    }
    if (!rows.lastError().isValid())
        return {};
    qCWarning(lcCatalog).noquote() << "reading stopped:" << queryText(query) << rows.lastError().text();
    return CatalogStatus::of(rows.lastError());
}

std::unique_ptr<CatalogBulk::Engine> CatalogBulkEngine::qt(Catalog &catalog)
{
    return std::make_unique<QtEngine>(catalog);
}

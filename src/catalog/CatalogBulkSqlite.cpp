// The bulk statements through SQLite's own interface on the handle behind Qt's driver, and its row readers.
#include "catalog/CatalogBulkEngine.h"

#include "catalog/Log.h"

#include <QLocale>
#include <QStringDecoder>

#include <sqlite3.h>

#include <array>
#include <vector>

using namespace CatalogBulkEngine;

namespace {

// SQLite's own interface on the connection's handle.
class DirectEngine final : public CatalogBulk::Engine
{
public:
    DirectEngine(Catalog &catalog, sqlite3 *db) : m_catalog(catalog), m_db(db) {}
    ~DirectEngine() override
    {
        for (sqlite3_stmt *statement : m_statements)
            sqlite3_finalize(statement);
    }
    bool direct() const override { return true; }
    CatalogStatus run(Statement statement, Values values) override;
    CatalogStatus read(Query query, const std::function<void(Row)> &row) override;
    qint64 lastTransformKey() const override { return sqlite3_last_insert_rowid(m_db); }
    CatalogStatus readValues(Query query, const ValueRowHandler &row) override;

private:
    CatalogStatus failure() const;
    CatalogStatus prepare(const QString &text, sqlite3_stmt *&statement) const;
    CatalogStatus bind(sqlite3_stmt *statement, Values values) const;
    // The first step of a read: waits while another program holds the catalog (outside a write).
    CatalogStatus start(const QString &text, sqlite3_stmt *&statement, int &result) const;

    Catalog &m_catalog;
    sqlite3 *m_db;
    std::array<sqlite3_stmt *, CatalogBulk::StatementCount> m_statements{};
};

CatalogStatus DirectEngine::failure() const
{
    return CatalogStatus::ofCode(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)));
}

CatalogStatus DirectEngine::prepare(const QString &text, sqlite3_stmt *&statement) const
{
    const int result = sqlite3_prepare16_v3(m_db, text.utf16(), int(text.size() * sizeof(char16_t)),
                                            SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    return result == SQLITE_OK ? CatalogStatus() : failure();
}

CatalogStatus DirectEngine::bind(sqlite3_stmt *statement, Values values) const
{
    int i = 0;
    for (const BulkValue &value : values) {
        ++i;
        int result = SQLITE_OK;
        switch (value.kind()) {
        case BulkValue::Kind::Null:
        case BulkValue::Kind::Undecodable: // refused by CatalogBulk::run before it comes here
            result = sqlite3_bind_null(statement, i);
            break;
        case BulkValue::Kind::Number: result = sqlite3_bind_int64(statement, i, value.number()); break;
        case BulkValue::Kind::Text: {
            // The text lives until the statement has run; an empty text is an empty text, not NULL.
            const QStringView text = value.text();
            const void *units = text.isNull() ? static_cast<const void *>(u"") : text.utf16();
            result = sqlite3_bind_text64(statement, i, static_cast<const char *>(units),
                                         sqlite3_uint64(text.size()) * sizeof(char16_t), SQLITE_STATIC, SQLITE_UTF16);
            break;
        }
        }
        if (result != SQLITE_OK)
            return failure();
    }
    return {};
}

CatalogStatus DirectEngine::run(Statement statement, Values values)
{
    sqlite3_stmt *&prepared = m_statements[static_cast<std::size_t>(statement)];
    if (!prepared) {
        if (CatalogStatus status = prepare(statementText(statement), prepared); !status)
            return status;
    }
    CatalogStatus status = bind(prepared, values);
    if (status && sqlite3_step(prepared) != SQLITE_DONE)
        status = failure();
    sqlite3_reset(prepared);
    sqlite3_clear_bindings(prepared);
    return status;
}

// The current row of a statement as texts, as Qt's driver gives its columns and QVariant::toString turns them to
// text: NULL as "", numbers as Qt writes them, a blob as UTF-8. A text that is valid UTF-8 is decoded by Qt's
// decoder, which is faster than SQLite's conversion to UTF-16 and decodes valid UTF-8 alike; any other text takes
// SQLite's conversion, as Qt's driver does.
class RowTexts
{
public:
    explicit RowTexts(int columns)
        : m_ends(columns), m_texts(columns),
          m_utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom)
    {
    }
    Row read(sqlite3_stmt *statement);

private:
    void appendColumn(sqlite3_stmt *statement, int column);
    void appendText(sqlite3_stmt *statement, int column);

    QString m_buffer; // every column of the row, one after another
    std::vector<qsizetype> m_ends;
    std::vector<QStringView> m_texts;
    QStringDecoder m_utf8;
};

Row RowTexts::read(sqlite3_stmt *statement)
{
    m_buffer.truncate(0);
    for (std::size_t c = 0; c < m_ends.size(); ++c) {
        appendColumn(statement, int(c));
        m_ends[c] = m_buffer.size();
    }
    qsizetype start = 0;
    for (std::size_t c = 0; c < m_ends.size(); ++c) {
        m_texts[c] = QStringView(m_buffer).sliced(start, m_ends[c] - start);
        start = m_ends[c];
    }
    return m_texts;
}

void RowTexts::appendColumn(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return;
    case SQLITE_FLOAT:
        m_buffer += QString::number(sqlite3_column_double(statement, column), 'g', QLocale::FloatingPointShortest);
        return;
    case SQLITE_BLOB:
        m_buffer += QString::fromUtf8(static_cast<const char *>(sqlite3_column_blob(statement, column)),
                                      sqlite3_column_bytes(statement, column));
        return;
    default: appendText(statement, column); // texts, and integers, which SQLite writes in decimal as Qt does
    }
}

void RowTexts::appendText(sqlite3_stmt *statement, int column)
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    const qsizetype size = sqlite3_column_bytes(statement, column);
    const qsizetype old = m_buffer.size();
    // A UTF-8 text never has more UTF-16 units than bytes.
    m_buffer.resize(old + size);
    const QChar *end = m_utf8.appendToBuffer(m_buffer.data() + old, QByteArrayView(bytes, size));
    m_buffer.truncate(end - m_buffer.constData());
    // The decoder keeps nothing between texts (it is stateless), and its error mark is cleared after each error.
    if (!m_utf8.hasError())
        return;
    m_utf8.resetState();
    m_buffer.truncate(old);
    const void *units = sqlite3_column_text16(statement, column);
    m_buffer.append(static_cast<const QChar *>(units), sqlite3_column_bytes16(statement, column) / 2);
}

CatalogStatus DirectEngine::start(const QString &text, sqlite3_stmt *&statement, int &result) const
{
    return m_catalog.whileBusy([&] {
        sqlite3_finalize(statement);
        statement = nullptr;
        if (CatalogStatus status = prepare(text, statement); !status)
            return status;
        result = sqlite3_step(statement);
        return result == SQLITE_ROW || result == SQLITE_DONE ? CatalogStatus() : failure();
    });
}

CatalogStatus DirectEngine::read(Query query, const std::function<void(Row)> &row)
{
    sqlite3_stmt *statement = nullptr;
    int result = SQLITE_OK;
    CatalogStatus status = start(queryText(query), statement, result);
    if (status) {
        RowTexts texts(sqlite3_column_count(statement));
        while (result == SQLITE_ROW) {
            row(texts.read(statement));
            result = sqlite3_step(statement);
        }
        if (result != SQLITE_DONE)
            status = failure();
    }
    sqlite3_finalize(statement);
    if (!status)
        qCWarning(lcCatalog).noquote() << "query failed:" << queryText(query) << status.detail();
    return status;
}

// The current row of a statement as values: NULL, an integer as a number, anything else as SQLite's text of it.
class RowValues
{
public:
    explicit RowValues(int columns)
        : m_texts(columns), m_values(columns, BulkValue::null()),
          m_utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom)
    {
    }
    Values read(sqlite3_stmt *statement)
    {
        for (std::size_t c = 0; c < m_values.size(); ++c)
            m_values[c] = valueOf(statement, int(c));
        return m_values;
    }

private:
    BulkValue valueOf(sqlite3_stmt *statement, int column)
    {
        QString &text = m_texts[std::size_t(column)];
        switch (sqlite3_column_type(statement, column)) {
        case SQLITE_NULL: return BulkValue::null();
        case SQLITE_INTEGER: return BulkValue(qint64(sqlite3_column_int64(statement, column)));
        case SQLITE_FLOAT: {
            const void *units = sqlite3_column_text16(statement, column);
            text.setUnicode(static_cast<const QChar *>(units), sqlite3_column_bytes16(statement, column) / 2);
            return BulkValue(text);
        }
        default: break;
        }
        // A text (or blob) as stored: SQLite would turn bytes that are not UTF-8 into other characters.
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        const qsizetype size = sqlite3_column_bytes(statement, column);
        // A UTF-8 text never has more UTF-16 units than bytes.
        text.resize(size);
        text.truncate(m_utf8.appendToBuffer(text.data(), QByteArrayView(bytes, size)) - text.constData());
        if (m_utf8.hasError()) {
            m_utf8.resetState();
            return BulkValue::undecodable();
        }
        if (text.isNull())
            text = QLatin1String("");
        return BulkValue(text);
    }

    std::vector<QString> m_texts;
    std::vector<BulkValue> m_values;
    QStringDecoder m_utf8;
};

CatalogStatus DirectEngine::readValues(Query query, const ValueRowHandler &row)
{
    sqlite3_stmt *statement = nullptr;
    int result = SQLITE_OK;
    CatalogStatus status = start(queryText(query), statement, result);
    if (status) {
        RowValues values(sqlite3_column_count(statement));
        while (result == SQLITE_ROW && row(values.read(statement)))
            result = sqlite3_step(statement);
        if (result != SQLITE_DONE && result != SQLITE_ROW)
            status = failure();
    }
    sqlite3_finalize(statement);
    if (!status)
        qCWarning(lcCatalog).noquote() << "query failed:" << queryText(query) << status.detail();
    return status;
}

} // namespace

std::unique_ptr<CatalogBulk::Engine> CatalogBulkEngine::sqlite(Catalog &catalog, sqlite3 *db)
{
    return std::make_unique<DirectEngine>(catalog, db);
}

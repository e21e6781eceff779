// The bulk statements of import and export, in one place: run through SQLite's own interface on the handle behind
// Qt's driver when the program and the driver share one SQLite library (SqliteLink), through libpq's COPY on a
// catalog server, else through Qt SQL.
#include "catalog/CatalogBulk.h"

#include "catalog/Catalog.h"
#include "catalog/Log.h"
#include "catalog/PostgresLink.h"
#include "catalog/SqliteLink.h"

#include <QHash>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QStringEncoder>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

using Statement = CatalogBulk::Statement;
using Query = CatalogBulk::Query;
using Row = CatalogBulk::Row;
using ValueRowHandler = CatalogBulk::ValueRowHandler;
using Values = std::span<const BulkValue>;

class CatalogBulk::Engine
{
public:
    virtual ~Engine() = default;
    virtual bool direct() const = 0;
    virtual CatalogStatus run(Statement statement, Values values) = 0;
    virtual CatalogStatus read(Query query, const std::function<void(Row)> &row) = 0;
    virtual qint64 lastTransformKey() const = 0;
    virtual CatalogStatus readValues(Query query, const ValueRowHandler &row) = 0;
    virtual CatalogStatus finish() { return {}; }
};

namespace {

QString statementText(Statement statement, Catalog::Engine engine = Catalog::Engine::Sqlite)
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

QString queryText(Query query, Catalog::Engine engine = Catalog::Engine::Sqlite)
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

// Qt SQL, when the program cannot share SQLite with Qt's driver.
class QtEngine final : public CatalogBulk::Engine
{
public:
    explicit QtEngine(Catalog &catalog) : m_catalog(catalog) {}
    bool direct() const override { return false; }
    CatalogStatus run(Statement statement, Values values) override;
    CatalogStatus read(Query query, const std::function<void(Row)> &row) override;
    qint64 lastTransformKey() const override;
    CatalogStatus readValues(Query query, const ValueRowHandler &row) override;

private:
    Catalog &m_catalog;
    std::array<std::optional<QSqlQuery>, CatalogBulk::StatementCount> m_statements;
};

QVariant variantOf(const BulkValue &value)
{
    switch (value.kind()) {
    case BulkValue::Kind::Null:
    case BulkValue::Kind::Undecodable: return {}; // refused by CatalogBulk::run before it comes here
    case BulkValue::Kind::Number: return value.number();
    case BulkValue::Kind::Text: return value.text().toString();
    }
    return {};
}

CatalogStatus QtEngine::run(Statement statement, Values values)
{
    std::optional<QSqlQuery> &prepared = m_statements[static_cast<std::size_t>(statement)];
    if (!prepared) {
        QSqlQuery query(m_catalog.database());
        if (!query.prepare(statementText(statement, m_catalog.engine())))
            return CatalogStatus::of(query.lastError());
        prepared = std::move(query);
    }
    int i = 0;
    for (const BulkValue &value : values)
        prepared->bindValue(i++, variantOf(value));
    return prepared->exec() ? CatalogStatus() : CatalogStatus::of(prepared->lastError());
}

qint64 QtEngine::lastTransformKey() const
{
    const std::optional<QSqlQuery> &insert = m_statements[static_cast<std::size_t>(Statement::InsertTransform)];
    return insert ? insert->lastInsertId().toLongLong() : 0;
}

// Calls row for every row of a query run through Qt SQL.
CatalogStatus readThroughQt(Catalog &catalog, Query query, const std::function<void(Row)> &row)
{
    CatalogResult<QSqlQuery> found = catalog.select({queryText(query, catalog.engine()), {}});
    if (!found.ok())
        return found.status();
    QSqlQuery rows = std::move(found).value();
    const int columns = rows.record().count();
    std::vector<QString> values(columns);
    std::vector<QStringView> texts(columns);
    while (rows.next()) {
        for (int c = 0; c < columns; ++c) {
            values[c] = rows.value(c).toString();
            texts[c] = values[c];
        }
        row(texts);
    }
    if (!rows.lastError().isValid())
        return {};
    qCWarning(lcCatalog).noquote() << "reading stopped:" << queryText(query) << rows.lastError().text();
    return catalog.failure(rows.lastError());
}

// A value as Qt SQL gives it: NULL, an integer as a number, anything else as its text.
BulkValue valueOf(const QVariant &value, QString &text)
{
    if (value.isNull())
        return BulkValue::null();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt: return BulkValue(value.toLongLong());
    default: break;
    }
    text = value.toString();
    if (text.isNull())
        text = QLatin1String("");
    return BulkValue(text);
}

// Calls row for every row of a query run through Qt SQL, as values, until it returns false.
CatalogStatus readValuesThroughQt(Catalog &catalog, Query query, const ValueRowHandler &row)
{
    CatalogResult<QSqlQuery> found = catalog.select({queryText(query, catalog.engine()), {}});
    if (!found.ok())
        return found.status();
    QSqlQuery rows = std::move(found).value();
    const int columns = rows.record().count();
    std::vector<QString> texts(columns);
    std::vector<BulkValue> values(columns, BulkValue::null());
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

CatalogStatus QtEngine::read(Query query, const std::function<void(Row)> &row)
{
    return readThroughQt(m_catalog, query, row);
}

CatalogStatus QtEngine::readValues(Query query, const ValueRowHandler &row)
{
    return readValuesThroughQt(m_catalog, query, row);
}

// libpq on the connection behind Qt's PostgreSQL driver, inside the same transaction. New rows go to the server by
// COPY, one table's at a time: each table's rows wait in a COPY text stream, and a stream that reaches kSendBytes
// is sent as data of that table's COPY, which then stays open, so that the server stores rows while the import
// reads on. Sending another table's rows ends the open COPY first (authors and tags are few: the transforms' COPY
// mostly stays open from the first rows to the last). Before an update or a read (which must see the rows), and
// at finish(), every stream is sent and the COPY ended. While a COPY is open nothing else may use the connection:
// an import runs every statement through this engine. Updates wait too, the last values for each key, and go in one
// statement for many rows, sent after the rows they may change.
class PostgresEngine final : public CatalogBulk::Engine
{
public:
    PostgresEngine(Catalog &catalog, PGconn *conn) : m_catalog(catalog), m_conn(conn) {}
    ~PostgresEngine() override { abandonCopy(); }
    bool direct() const override { return true; }
    CatalogStatus run(Statement statement, Values values) override;
    CatalogStatus read(Query query, const std::function<void(Row)> &row) override;
    qint64 lastTransformKey() const override { return m_lastTransform; }
    CatalogStatus readValues(Query query, const ValueRowHandler &row) override;
    CatalogStatus finish() override { return flushAll(); }

private:
    // The values an update gives a transform's BFILE, EXP, URL and TAG, as elements of a text array literal.
    struct Update {
        qint64 key = 0;
        std::array<QByteArray, 4> elements;
    };
    // Updates sent in one statement.
    static constexpr std::size_t kUpdatesAtOnce = 10000;
    // A stream sent when it reaches this many bytes: large enough to send few messages, small enough that the server
    // starts early and a large import needs little memory.
    static constexpr qsizetype kSendBytes = 256 << 10;
    static constexpr std::size_t kTables = 3;

    CatalogStatus flushAll();
    // Sends a table's stream as data of its COPY, beginning that COPY (and ending another) when it is not open.
    CatalogStatus send(std::size_t table);
    CatalogStatus beginCopy(std::size_t table);
    CatalogStatus endCopy();
    // Ends an open COPY as failed (the server keeps none of its rows), so that the write can be rolled back.
    void abandonCopy();
    void holdUpdate(Values values);
    CatalogStatus sendUpdates();
    CatalogStatus failure(PGresult *result) const;
    void appendField(QByteArray &stream, const BulkValue &value);

    Catalog &m_catalog;
    PGconn *m_conn;
    std::array<QByteArray, kTables> m_streams; // maker, tags, gaihen
    std::optional<std::size_t> m_copying;      // the table whose COPY is open
    // Encodes as QString::toUtf8 does, but onto the stream; it keeps nothing between texts.
    QStringEncoder m_utf8{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
    QByteArray m_rest; // the bytes of a field from the first that needs an escape
    qint64 m_lastTransform = 0;
    std::vector<Update> m_updates;
    QHash<qint64, std::size_t> m_updateOf; // index in m_updates of each key's update
};

constexpr std::array<const char *, 3> kCopyStatements = {
    "COPY maker (N, PNAME, URL) FROM STDIN",
    "COPY tags (N, T) FROM STDIN",
    "COPY gaihen (N, GNAME, BFILE, PNAME, EXP, URL, TAG) FROM STDIN",
};

CatalogStatus PostgresEngine::run(Statement statement, Values values)
{
    std::size_t table = 0;
    switch (statement) {
    case Statement::InsertAuthor:
    case Statement::InsertAuthorRow: table = 0; break;
    case Statement::InsertTag: table = 1; break;
    case Statement::InsertTransform:
        table = 2;
        m_lastTransform = values.begin()->number();
        break;
    case Statement::UpdateTransform: holdUpdate(values); return {};
    }
    QByteArray &stream = m_streams[table];
    bool first = true;
    for (const BulkValue &value : values) {
        if (!first)
            stream += '\t';
        first = false;
        appendField(stream, value);
    }
    // The author's URL, which an import leaves empty.
    if (statement == Statement::InsertAuthor)
        stream += "\t\\N";
    stream += '\n';
    return stream.size() >= kSendBytes ? send(table) : CatalogStatus();
}

// COPY's text format: NULL as \N, and backslash, tab, line feed and carriage return escaped. These are ASCII and
// never part of a longer UTF-8 sequence, so the text is encoded straight onto the stream and its bytes are escaped
// there: from the first that needs it, the rest is copied aside and put back run by run.
void PostgresEngine::appendField(QByteArray &stream, const BulkValue &value)
{
    switch (value.kind()) {
    case BulkValue::Kind::Null:
    case BulkValue::Kind::Undecodable: stream += "\\N"; return; // refused by CatalogBulk::run before it comes here
    case BulkValue::Kind::Number: stream += QByteArray::number(value.number()); return;
    case BulkValue::Kind::Text: break;
    }
    const QStringView text = value.text();
    const qsizetype start = stream.size();
    // A UTF-16 unit never needs more than three UTF-8 bytes.
    stream.resize(start + text.size() * 3);
    char *const end = m_utf8.appendToBuffer(stream.data() + start, text);
    stream.truncate(end - stream.constData());
    if (m_utf8.hasError()) {
        // A lone surrogate: written as QString::toUtf8 writes it ('?'), not as the encoder's U+FFFD.
        m_utf8.resetState();
        stream.truncate(start);
        stream += text.toUtf8();
    }
    const auto escaped = [](char c) { return c == '\\' || c == '\t' || c == '\n' || c == '\r'; };
    const char *first = std::find_if(stream.constData() + start, stream.constEnd(), escaped);
    if (first == stream.constEnd())
        return;
    // The buffer keeps its size from field to field.
    m_rest.resize(stream.constEnd() - first);
    std::copy(first, stream.constEnd(), m_rest.data());
    stream.truncate(first - stream.constData());
    for (const char *c = m_rest.cbegin(); c != m_rest.cend();) {
        const char *run = std::find_if(c, m_rest.cend(), escaped);
        stream.append(c, run - c);
        if (run == m_rest.cend())
            break;
        switch (*run) {
        case '\\': stream += "\\\\"; break;
        case '\t': stream += "\\t"; break;
        case '\n': stream += "\\n"; break;
        default: stream += "\\r"; break;
        }
        c = run + 1;
    }
}

CatalogStatus PostgresEngine::failure(PGresult *result) const
{
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString message = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(m_conn)).trimmed();
    if (PQstatus(m_conn) == CONNECTION_BAD)
        return {CatalogFault::Lost, message};
    return CatalogStatus::ofState(QString::fromLatin1(state ? state : ""), message);
}

CatalogStatus PostgresEngine::flushAll()
{
    // The open COPY's table first, so that it is not begun again.
    if (m_copying && !m_streams[*m_copying].isEmpty()) {
        if (CatalogStatus status = send(*m_copying); !status)
            return status;
    }
    for (std::size_t table = 0; table < kTables; ++table) {
        if (m_streams[table].isEmpty())
            continue;
        if (CatalogStatus status = send(table); !status)
            return status;
    }
    if (CatalogStatus status = endCopy(); !status)
        return status;
    return sendUpdates();
}

CatalogStatus PostgresEngine::send(std::size_t table)
{
    if (m_copying != table) {
        if (CatalogStatus status = endCopy(); !status)
            return status;
        if (CatalogStatus status = beginCopy(table); !status)
            return status;
    }
    QByteArray &stream = m_streams[table];
    const bool sent = PQputCopyData(m_conn, stream.constData(), int(stream.size())) == 1;
    stream.truncate(0);
    if (sent)
        return {};
    const CatalogStatus status = failure(nullptr);
    qCWarning(lcCatalog).noquote() << "copy failed:" << kCopyStatements[table] << status.detail();
    abandonCopy();
    return status;
}

CatalogStatus PostgresEngine::beginCopy(std::size_t table)
{
    PGresult *result = PQexec(m_conn, kCopyStatements[table]);
    const bool copying = PQresultStatus(result) == PGRES_COPY_IN;
    const CatalogStatus status = copying ? CatalogStatus() : failure(result);
    PQclear(result);
    if (copying)
        m_copying = table;
    else
        qCWarning(lcCatalog).noquote() << "copy failed:" << kCopyStatements[table] << status.detail();
    return status;
}

CatalogStatus PostgresEngine::endCopy()
{
    if (!m_copying)
        return {};
    const std::size_t table = *m_copying;
    m_copying.reset();
    CatalogStatus status;
    if (PQputCopyEnd(m_conn, nullptr) != 1)
        status = failure(nullptr);
    // The COPY's own result, which says whether the server kept its rows, then the end of the results.
    while (PGresult *result = PQgetResult(m_conn)) {
        if (status && PQresultStatus(result) != PGRES_COMMAND_OK)
            status = failure(result);
        PQclear(result);
    }
    if (!status)
        qCWarning(lcCatalog).noquote() << "copy failed:" << kCopyStatements[table] << status.detail();
    return status;
}

void PostgresEngine::abandonCopy()
{
    if (!m_copying)
        return;
    m_copying.reset();
    PQputCopyEnd(m_conn, "the write was abandoned");
    while (PGresult *result = PQgetResult(m_conn))
        PQclear(result);
}

// One element of an array literal: NULL, or the text between double quotes with backslash and double quote escaped.
QByteArray arrayElement(const BulkValue &value)
{
    if (value.kind() == BulkValue::Kind::Null)
        return QByteArrayLiteral("NULL");
    const QByteArray text =
        value.kind() == BulkValue::Kind::Number ? QByteArray::number(value.number()) : value.text().toUtf8();
    QByteArray element;
    element.reserve(text.size() + 2);
    element += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\')
            element += '\\';
        element += c;
    }
    element += '"';
    return element;
}

void PostgresEngine::holdUpdate(Values values)
{
    // BFILE, EXP, URL, TAG, then the key. A later update of the same row replaces an earlier one, as it would
    // have overwritten it.
    const BulkValue *value = values.data();
    Update update;
    for (QByteArray &element : update.elements)
        element = arrayElement(*value++);
    update.key = value->number();
    const auto held = m_updateOf.constFind(update.key);
    if (held != m_updateOf.constEnd()) {
        m_updates[held.value()] = std::move(update);
        return;
    }
    m_updateOf.insert(update.key, m_updates.size());
    m_updates.push_back(std::move(update));
}

// Every held update, kUpdatesAtOnce rows to a statement: the keys and the four columns go as five arrays, bound
// values as any other, and the server joins them to the rows by number.
CatalogStatus PostgresEngine::sendUpdates()
{
    static const char *const text =
        "UPDATE gaihen SET BFILE = u.bfile, EXP = u.exp, URL = u.url, TAG = u.tag FROM unnest($1::integer[], "
        "$2::text[], $3::text[], $4::text[], $5::text[]) AS u(n, bfile, exp, url, tag) WHERE gaihen.N = u.n";
    CatalogStatus status;
    for (std::size_t first = 0; status && first < m_updates.size(); first += kUpdatesAtOnce) {
        const std::size_t end = std::min(m_updates.size(), first + kUpdatesAtOnce);
        std::array<QByteArray, 5> arrays;
        for (QByteArray &array : arrays)
            array = QByteArrayLiteral("{");
        for (std::size_t i = first; i < end; ++i) {
            const char *separator = i == first ? "" : ",";
            arrays[0] += separator + QByteArray::number(m_updates[i].key);
            for (std::size_t c = 0; c < 4; ++c)
                arrays[c + 1] += separator + m_updates[i].elements[c];
        }
        std::array<const char *, 5> params{};
        for (std::size_t c = 0; c < arrays.size(); ++c) {
            arrays[c] += '}';
            params[c] = arrays[c].constData();
        }
        PGresult *result = PQexecParams(m_conn, text, int(params.size()), nullptr, params.data(), nullptr, nullptr, 0);
        if (PQresultStatus(result) != PGRES_COMMAND_OK) {
            status = failure(result);
            qCWarning(lcCatalog).noquote() << "update failed:" << text << status.detail();
        }
        PQclear(result);
    }
    m_updates.clear();
    m_updateOf.clear();
    return status;
}

CatalogStatus PostgresEngine::read(Query query, const std::function<void(Row)> &row)
{
    if (CatalogStatus status = flushAll(); !status)
        return status;
    return readThroughQt(m_catalog, query, row);
}

CatalogStatus PostgresEngine::readValues(Query query, const ValueRowHandler &row)
{
    if (CatalogStatus status = flushAll(); !status)
        return status;
    return readValuesThroughQt(m_catalog, query, row);
}

std::unique_ptr<CatalogBulk::Engine> engineFor(Catalog &catalog)
{
    if (PGconn *conn = PostgresLink::handle(catalog.database()))
        return std::make_unique<PostgresEngine>(catalog, conn);
    if (sqlite3 *db = SqliteLink::handle(catalog.database()))
        return std::make_unique<DirectEngine>(catalog, db);
    return std::make_unique<QtEngine>(catalog);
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

// The bulk statements on a catalog server: new rows by libpq's COPY, updates many rows to a statement.
#include "catalog/CatalogBulkEngine.h"

#include "catalog/Log.h"

#include <QHash>
#include <QStringEncoder>

#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

using namespace CatalogBulkEngine;

namespace {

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

} // namespace

std::unique_ptr<CatalogBulk::Engine> CatalogBulkEngine::postgres(Catalog &catalog, pg_conn *conn)
{
    return std::make_unique<PostgresEngine>(catalog, conn);
}

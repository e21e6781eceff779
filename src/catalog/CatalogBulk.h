// The bulk statements of import and export, in one place: run through SQLite's own interface on the handle behind
// Qt's driver when the program and the driver share one SQLite library (SqliteLink), through libpq's COPY on a
// catalog server, else through Qt SQL.
#pragma once

#include "catalog/CatalogStatus.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>

class Catalog;

// A value bound to a statement: a number, a text or NULL. A text is not copied: it must outlive the run. A read
// also gives an undecodable value: a text stored as bytes that are not UTF-8 (written by another tool), which has no
// faithful text and is never written.
class BulkValue
{
public:
    enum class Kind { Null, Number, Text, Undecodable };
    BulkValue(qint64 number) : m_kind(Kind::Number), m_number(number) {}
    BulkValue(QStringView text) : m_kind(Kind::Text), m_text(text) {}
    BulkValue(const QString &text) : BulkValue(QStringView(text)) {}
    static BulkValue null() { return {}; }
    static BulkValue undecodable()
    {
        BulkValue value;
        value.m_kind = Kind::Undecodable;
        return value;
    }
    // NULL for an empty text, as the catalog stores an empty field.
    static BulkValue orNull(QStringView text) { return text.isEmpty() ? BulkValue() : BulkValue(text); }

    Kind kind() const { return m_kind; }
    qint64 number() const { return m_number; }
    QStringView text() const { return m_text; }

private:
    BulkValue() = default;
    Kind m_kind = Kind::Null;
    qint64 m_number = 0;
    QStringView m_text;
};

class CatalogBulk
{
public:
    // The writes, each prepared once and run many times with new values.
    enum class Statement {
        InsertAuthor,    // N, PNAME
        InsertTag,       // N, T
        InsertTransform, // N, GNAME, BFILE, PNAME, EXP, URL, TAG
        UpdateTransform, // BFILE, EXP, URL, TAG of the transform of a key
        InsertAuthorRow, // N, PNAME, URL: an author whole, as a copy of a catalog stores it
    };
    static constexpr int StatementCount = 5;
    // The reads: every author's PNAME, every tag's T, every transform's PNAME, GNAME and key, every transform
    // whole; and for a copy of the catalog every row of each table with the columns of its insert, in stored order
    // (on a server, which keeps no order, by number). A transform's key finds its row at once: SQLite's row id, or
    // on a server its number N (unique there, and an integer).
    enum class Query { AuthorNames, TagNames, TransformKeys, Transforms, AuthorRows, TagRows, TransformRows };
    // One row of a read: its columns as text as Qt SQL gives them (NULL as ""), valid during the call that gets it.
    using Row = std::span<const QStringView>;
    // One row of a read as the database holds it: NULL, a number or a text; valid during the call that gets it.
    // The call returns false to end the read there.
    using ValueRow = std::span<const BulkValue>;
    using ValueRowHandler = std::function<bool(ValueRow)>;

    explicit CatalogBulk(Catalog &catalog);
    ~CatalogBulk();
    CatalogBulk(const CatalogBulk &) = delete;
    CatalogBulk &operator=(const CatalogBulk &) = delete;

    // Whether the statements run through the database's own interface (SQLite's, or libpq's on a server).
    bool direct() const;
    // A statement's rows may reach the database only at the next read, update or finish(): a failure can show
    // there. From the first run() to finish() nothing else may use the catalog's connection: on a server a COPY
    // may be under way on it.
    [[nodiscard]] CatalogStatus run(Statement statement, std::initializer_list<BulkValue> values);
    [[nodiscard]] CatalogStatus run(Statement statement, std::span<const BulkValue> values);
    // Calls row for every row of the query, in stored order. Outside a write a busy catalog is waited for.
    [[nodiscard]] CatalogStatus read(Query query, const std::function<void(Row)> &row);
    // The key of the transform that InsertTransform stored last.
    qint64 lastTransformKey() const;
    // Calls row for every row of the query with NULL kept apart from an empty text and integers as numbers, until
    // row returns false. A text stored as bytes that are not UTF-8 comes as an undecodable value (on a catalog file
    // read through SQLite's own interface; Qt SQL and a server give only texts).
    [[nodiscard]] CatalogStatus readValues(Query query, const ValueRowHandler &row);
    // The table a row query reads and the names of its columns, in order (AuthorRows, TagRows, TransformRows).
    static QString tableOf(Query query);
    static QStringList columnsOf(Query query);
    // Sends every row still held back; call it before the write commits.
    [[nodiscard]] CatalogStatus finish();

    class Engine;

private:
    std::unique_ptr<Engine> m_engine;
};

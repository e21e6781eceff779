// The transform catalog: one named SQLite connection, the three tables, and the shared statements.
#pragma once

#include "catalog/SqlStatement.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class Catalog
{
public:
    // connectionName must be unique per window that owns a connection.
    explicit Catalog(const QString &connectionName);
    ~Catalog();
    Catalog(const Catalog &) = delete;
    Catalog &operator=(const Catalog &) = delete;

    // Opens (and creates, when missing) the database file for reading and writing.
    // False when the file cannot be opened or is not a database.
    [[nodiscard]] bool open(const QString &file);
    // Opens the catalog for the program's use: the file must pass SQLite's quick integrity check and must
    // not be a database of something else (tables, none of them the catalog's); then the missing tables are
    // created and all three must be there with their columns. False leaves the connection closed and
    // writes nothing into a file that holds other tables.
    [[nodiscard]] bool openForUse(const QString &file);
    void close();
    bool isOpen() const;
    QSqlDatabase database() const;
    QString connectionName() const { return m_name; }

    // Runs the three CREATE TABLE statements, each on its own; an existing table is no error.
    void MakeDataTable();
    // BFILE of transform n, or "" when there is no such row, BFILE is NULL or the query fails.
    QString GetGaihenBat(int n);
    // Highest N of table ("maker", "tags" or "gaihen"), 0 when empty, unknown or failing; a stored number
    // outside 0 to 2147483647 reads as the nearest end of that range.
    int GetMaxNo_Data(const QString &table);

    // Runs a statement that returns no rows.
    [[nodiscard]] bool exec(const SqlStatement &statement, QString *error = nullptr);
    // Runs a query; every row's columns as text (NULL as ""). A failing query gives the rows read so far.
    QVector<QStringList> rows(const SqlStatement &statement, bool *ok = nullptr);
    // One column, by name, of every row.
    QStringList column(const SqlStatement &statement, const QString &name);
    // Runs every statement inside one transaction; on any failure nothing of it is kept.
    [[nodiscard]] bool execAll(const QVector<SqlStatement> &statements, QString *error = nullptr);

    // Replaces every row of "maker" or "tags" with rows (their columns after N), numbered 1, 2, ... in order,
    // in one transaction: on failure the table keeps its old rows.
    [[nodiscard]] bool rewriteTable(const QString &table, const QVector<QStringList> &rows, QString *error = nullptr);
    // A statement prepared once and run many times with new values (Catalog::run); nothing when the
    // connection is closed or the statement is invalid.
    std::optional<QSqlQuery> prepare(const QString &text) const;
    [[nodiscard]] static bool run(QSqlQuery &query, const QVariantList &values);

    static const QStringList &createStatements();
    // The row writer: "INSERT INTO <table> ( ...) VALUES (" + values + ");" with N and every
    // non-empty text bound and empty texts written as NULL.
    static SqlStatement insertMaker(int n, const QString &pname, const QString &url);
    static SqlStatement insertTag(int n, const QString &t);
    static SqlStatement insertGaihen(int n, const QStringList &texts); // GNAME, BFILE, PNAME, EXP, URL, TAG
    // The catalog search: author "" (or the "all" entry) means every author; tags is the comma list typed.
    static SqlStatement searchQuery(const QString &author, const QString &tags);

private:
    bool passesQuickCheck() const;
    QStringList tableNames() const;
    bool hasCatalogTables() const;
    // Runs a query forward-only; nothing when the connection is closed or the query fails.
    std::optional<QSqlQuery> select(const SqlStatement &statement) const;

    QString m_name;
};

// The first entry of every author list: all authors.
QString allAuthorsEntry();
// Shown when a table's numbers have reached the top and no new number can be given out.
QString numbersExhaustedMessage();

// Whether a catalog operation completed and, when not, why: busy, disk full, read-only, changed meanwhile,
// refused, or (with a catalog server) not reachable or lost; and the result of a read, which holds either the
// rows or that reason.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

class QSqlError;

enum class CatalogFault {
    None,
    Busy,     // another program holds the catalog, and waiting for it was given up
    Full,     // the disk holding the catalog is full
    ReadOnly, // the catalog file cannot be written
    Changed,  // the rows a rewrite replaces were changed by another program since they were read
    Taken,    // a row's number is in use already (the table's UNIQUE rule)
    Denied,   // the server's user may not write (or create) the catalog's tables
    Lost,     // the connection to the catalog server broke; the next operation connects again
    TimedOut, // the server cancelled a statement that ran longer than its statement_timeout
    TooLong,  // a search term or a number of terms beyond what the catalog can search
    // Opening a catalog server:
    Unreachable,    // no server answered at the host and port
    NoPassword,     // the server wants a password and none was found (pgpass file, PGPASSWORD)
    LoginRefused,   // the server refused the user or the password
    NoDatabase,     // the server has no database of that name
    NoTables,       // the database lacks the catalog's tables and the user may not create them
    Certificate,    // the server's certificate could not be verified (CA file, host name)
    NoTls,          // an encrypted connection is required and the server offers none
    UnknownSslMode, // the settings name an encryption the program does not know: nothing is tried
    Failed,         // any other refusal; the database's own words are in detail()
};

class [[nodiscard]] CatalogStatus
{
public:
    CatalogStatus() = default;
    CatalogStatus(CatalogFault fault, QString detail) : m_fault(fault), m_detail(std::move(detail)) {}
    // The fault a database error stands for, by SQLite's result code or PostgreSQL's SQLSTATE.
    static CatalogStatus of(const QSqlError &error);
    // The same for a PostgreSQL SQLSTATE (five characters) and message.
    static CatalogStatus ofState(const QString &state, const QString &detail);
    // The same for SQLite's own (extended) result code and message.
    static CatalogStatus ofCode(int code, const QString &detail);

    bool ok() const { return m_fault == CatalogFault::None; }
    explicit operator bool() const { return ok(); }
    CatalogFault fault() const { return m_fault; }
    // The database's own words, for the log.
    const QString &detail() const { return m_detail; }
    // One Japanese sentence that tells the user why; "" when ok.
    QString reason() const;

private:
    CatalogFault m_fault = CatalogFault::None;
    QString m_detail;
};

// What a read gives: its value, or the reason it could not be read (never an empty value in its place).
template <typename T> class [[nodiscard]] CatalogResult
{
public:
    CatalogResult(T value) : m_value(std::move(value)) {}
    CatalogResult(CatalogStatus status) : m_status(std::move(status)) { Q_ASSERT(!m_status.ok()); }

    bool ok() const { return m_value.has_value(); }
    const CatalogStatus &status() const { return m_status; }
    // Only after ok() said true.
    const T &value() const &
    {
        Q_ASSERT(ok());
        return *m_value;
    }
    // Moved out, so that a value taken from a temporary result outlives it.
    T value() &&
    {
        Q_ASSERT(ok());
        return std::move(*m_value);
    }

private:
    std::optional<T> m_value;
    CatalogStatus m_status;
};

// libpq beside Qt's PostgreSQL driver: the connection handle behind a QPSQL connection, whether it broke, and
// why a connection to a catalog server cannot be made.
#include "catalog/PostgresLink.h"

#include "catalog/CatalogServer.h"
#include "catalog/Log.h"
#include "catalog/SocketWait.h"
#include "catalog/TlsProbe.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <libpq-fe.h>

namespace {
// Waits until the connection's socket is ready for what PQconnectPoll asked, or the deadline passes.
bool waitForSocket(PGconn *conn, PostgresPollingStatusType wanted, const QDeadlineTimer &deadline)
{
    return SocketWait::ready(PQsocket(conn), wanted == PGRES_POLLING_READING, deadline);
}

// The SQLSTATE in a verbose libpq message ("FATAL:  3D000: ..."), or "" when the server sent none.
QString stateIn(const QString &message)
{
    static const QRegularExpression state(QStringLiteral("(?:FATAL|ERROR):\\s+([0-9A-Z]{5}):"));
    return state.match(message).captured(1);
}

// Whether the server ended the connection while it stood idle (a restart, an administrator): it then sends its
// reason and closes, so that something waits on the socket of a connection that asked for nothing. Reading it
// marks the connection broken, before any statement of the next action is sent. A connection that is working on
// a statement, or is inside a write, is left alone.
bool endedWhileIdle(PGconn *conn)
{
    if (PQtransactionStatus(conn) != PQTRANS_IDLE)
        return false;
    // The reason first, then the end of the stream: a few reads at most.
    for (int i = 0; i < 4 && waitForSocket(conn, PGRES_POLLING_READING, QDeadlineTimer(0)); ++i) {
        if (!PQconsumeInput(conn))
            break;
        // Parses what came: a message sent while idle is taken as a notice.
        static_cast<void>(PQisBusy(conn));
    }
    return PQstatus(conn) == CONNECTION_BAD;
}

CatalogStatus faultOf(PGconn *conn)
{
    const QString message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    if (const QString state = stateIn(message); !state.isEmpty())
        return CatalogStatus::ofState(state, message);
    if (PQconnectionNeedsPassword(conn))
        return {CatalogFault::NoPassword, message};
    return {CatalogFault::Unreachable, message};
}
// One connection attempt to server in its own mode: whether it was made, else why not.
CatalogStatus attempt(const CatalogServer &server)
{
    const QByteArray host = server.host.toUtf8(), port = QByteArray::number(server.port),
                     database = server.database.toUtf8(), user = server.user.toUtf8(),
                     password = server.password.toUtf8(), mode = server.sslMode.toUtf8(),
                     rootCert = server.sslRootCert.toUtf8();
    const char *keys[] = {"host",    "port",        "dbname",           "user", "password",
                          "sslmode", "sslrootcert", "application_name", nullptr};
    const auto orNull = [](const QByteArray &v) { return v.isEmpty() ? nullptr : v.constData(); };
    const char *values[] = {orNull(host),     port.constData(), orNull(database), orNull(user), orNull(password),
                            mode.constData(), orNull(rootCert), "k-rondo",        nullptr};
    PGconn *conn = PQconnectStartParams(keys, values, 0);
    if (!conn)
        return {CatalogFault::Failed, QStringLiteral("libpq is out of memory")};
    // Verbose messages carry the server's SQLSTATE, which tells the reasons apart in any language.
    PQsetErrorVerbosity(conn, PQERRORS_VERBOSE);
    const QDeadlineTimer deadline(CatalogServer::connectSeconds * 1000);
    PostgresPollingStatusType poll = PGRES_POLLING_WRITING;
    CatalogStatus status;
    while (PQstatus(conn) != CONNECTION_BAD && poll != PGRES_POLLING_OK && poll != PGRES_POLLING_FAILED) {
        if (!waitForSocket(conn, poll, deadline)) {
            status = {CatalogFault::Unreachable, QStringLiteral("no answer within ") +
                                                     QString::number(CatalogServer::connectSeconds) +
                                                     QStringLiteral(" s")};
            break;
        }
        poll = PQconnectPoll(conn);
    }
    if (status && PQstatus(conn) != CONNECTION_OK)
        status = faultOf(conn);
    PQfinish(conn);
    return status;
}

// Why an encrypted connection failed before the server said a word. The question goes to whatever answers at the
// server's address, which may not be the user's server: it is asked with the protocol's first message alone, which
// carries no user name and no password, never with a connection in a weaker mode than the one chosen. A server that
// offers TLS refused the certificate check; one that answers without TLS cannot give an encrypted connection.
// libpq's own words differ with its version and language; this does not.
CatalogStatus tlsFault(const CatalogServer &server, const CatalogStatus &status)
{
    const bool verified = server.sslMode == QLatin1String("verify-full");
    if (!verified && server.sslMode != QLatin1String("require"))
        return status;
    switch (TlsProbe::ask(server.host, server.port, CatalogServer::connectSeconds * 1000)) {
    case TlsProbe::Answer::Offered:
        return verified ? CatalogStatus{CatalogFault::Certificate, status.detail()} : status;
    case TlsProbe::Answer::Refused: return {CatalogFault::NoTls, status.detail()};
    case TlsProbe::Answer::None: break;
    }
    return status;
}
} // namespace

namespace PostgresLink {

pg_conn *handle(const QSqlDatabase &db)
{
    if (!db.isOpen() || db.driverName() != CatalogServer::postgresDriver())
        return nullptr;
    // Qt's driver hands out its PGconn pointer; its type is named after libpq's struct or its typedef.
    const QVariant h = db.driver()->handle();
    const bool pgconn =
        h.isValid() && (qstrcmp(h.typeName(), "pg_conn*") == 0 || qstrcmp(h.typeName(), "PGconn*") == 0);
    return pgconn ? *static_cast<PGconn *const *>(h.data()) : nullptr;
}

bool lost(const QSqlDatabase &db)
{
    if (db.driverName() != CatalogServer::postgresDriver())
        return false;
    // Qt's driver closes a connection that it has found broken; libpq marks one that Qt has not noticed yet.
    PGconn *conn = handle(db);
    return !conn || PQstatus(conn) == CONNECTION_BAD || endedWhileIdle(conn);
}

CatalogStatus diagnose(const CatalogServer &server)
{
    CatalogStatus status = attempt(server);
    if (status.fault() == CatalogFault::Unreachable)
        status = tlsFault(server, status);
    if (!status)
        qCWarning(lcCatalog).noquote() << "catalog server" << server.describe() << "cannot be used:" << status.detail();
    return status;
}

QString libraryVersion()
{
    // PQlibVersion gives major * 10000 + minor for version 10 and later.
    const int v = PQlibVersion();
    return QStringLiteral("%1.%2").arg(v / 10000).arg(v % 10000);
}

} // namespace PostgresLink

// libpq beside Qt's PostgreSQL driver: the connection handle behind a QPSQL connection, whether it broke, and
// why a connection to a catalog server cannot be made.
#pragma once

#include "catalog/CatalogStatus.h"

class QSqlDatabase;
struct CatalogServer;
struct pg_conn;

namespace PostgresLink {

// The libpq connection behind db when db is an open QPSQL connection, else nullptr.
pg_conn *handle(const QSqlDatabase &db);
// Whether db is a server connection that has broken (a restarted server, a network gone).
bool lost(const QSqlDatabase &db);
// Connects to server once, apart from Qt, and says why it fails: by the server's own SQLSTATE when the server
// answered (a refused login, a missing database), else as no password found or no server answering. Ok when
// the connection can be made.
CatalogStatus diagnose(const CatalogServer &server);
// The version of the libpq the program is built with ("15.18").
QString libraryVersion();

} // namespace PostgresLink

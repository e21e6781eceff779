// Whether the program may use SQLite's own interface on the handle behind Qt's SQLite driver: only when the
// program and the driver use one SQLite library (the same version, source id and build options), checked once per
// process.
#pragma once

#include <QString>

class QSqlDatabase;
struct sqlite3;

namespace SqliteLink {

// Compares, the first time it runs, the program's SQLite with the one db's driver uses, and logs through
// krondo.catalog which interface the bulk statements of import and export use.
void check(const QSqlDatabase &db);
// db's sqlite3 handle when the check found one library, else nullptr: the bulk statements then use Qt SQL.
sqlite3 *handle(const QSqlDatabase &db);
// Whether the bulk statements may use SQLite's own interface at all; true unless a test or the benchmark
// measures the Qt SQL path.
void allowDirect(bool allowed);
// The version of the SQLite the program is built with ("3.40.1").
QString libraryVersion();

} // namespace SqliteLink

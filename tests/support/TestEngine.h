// The catalog tests' second engine: when KRONDO_CATALOG_ENGINE is QPSQL, every catalog a test opens is a
// database of its own on the throwaway cluster (tests/support/pg-cluster) in place of the file it names.
#pragma once

#include "catalog/CatalogServer.h"

#include <QString>

namespace TestEngine {

// Whether this run's catalogs are on the server.
bool onServer();
// The cluster's settings, from KRONDO_PG_CLUSTER's env file or the KRONDO_PG_* variables; the database is the
// cluster's own "krondo".
CatalogServer clusterServer();
// Before each test: on the server, this test program's database is made when missing and emptied of the
// catalog's tables, and every catalog is sent there. On SQLite nothing happens.
void reset();
// Ends every server connection of this test program's database but the caller's own, as a server restart or a
// broken network would.
void breakConnections();

} // namespace TestEngine

// The catalog tests' second engine: a database of each test program's own on the throwaway cluster.
#include "support/TestEngine.h"

#include "catalog/Catalog.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// This is the connection name for runAsAdmin. It is added and removed on each call, so calls never
// share a connection.
const QString kAdmin = QStringLiteral("test-engine-admin");

// Reads the cluster's env file (KEY=value lines) into the environment, once.
void loadClusterEnvironment()
{
    // The file is read at most once per process, even when no cluster folder is set. In that case
    // the KRONDO_PG_* variables already in the environment stand alone.
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    const QString dir = qEnvironmentVariable("KRONDO_PG_CLUSTER");
    if (dir.isEmpty())
        return;
    QFile env(dir + QStringLiteral("/env"));
    if (!env.open(QIODevice::ReadOnly))
        qFatal("the test cluster's env file cannot be read: %s", qPrintable(env.fileName()));
    // Lines without '=' or starting with it are skipped. The value is everything after the first
    // '=', so "A=b=c" sets A to "b=c". Because qputenv overwrites, the file's values win over
    // variables set before.
    for (const QByteArray &line : env.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            qputenv(line.left(eq).constData(), line.mid(eq + 1));
    }
}

QString databaseName()
{
    // This uses the lower-cased application name: an application named "CatalogTest" gets the
    // database "krondo_catalogtest".
    return QStringLiteral("krondo_") + QCoreApplication::applicationName().toLower();
}

// Runs statements on a connection of its own to database; a failure ends the test program.
void runAsAdmin(const QString &database, const QStringList &statements, bool failuresAllowed = false)
{
    {
        const CatalogServer server = TestEngine::clusterServer();
        QSqlDatabase db = QSqlDatabase::addDatabase(CatalogServer::postgresDriver(), kAdmin);
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setDatabaseName(database);
        db.setUserName(server.user);
        // No password is set, so the cluster must let this user in without one.
        if (!db.open())
            qFatal("the test cluster cannot be reached: %s", qPrintable(db.lastError().text()));
        for (const QString &statement : statements) {
            QSqlQuery query(db);
            // When failures are allowed, a failing statement is passed over and the next one still
            // runs.
            if (!query.exec(statement) && !failuresAllowed)
                qFatal("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
        }
    }
    // This runs after the scope has destroyed db and every query, so the connection is no longer
    // in use when it is removed.
    QSqlDatabase::removeDatabase(kAdmin);
}
} // namespace

namespace TestEngine {

bool onServer()
{
    return qEnvironmentVariable("KRONDO_CATALOG_ENGINE") == CatalogServer::postgresDriver();
}

CatalogServer clusterServer()
{
    loadClusterEnvironment();
    CatalogServer server;
    server.driver = CatalogServer::postgresDriver();
    server.host = qEnvironmentVariable("KRONDO_PG_HOST", QStringLiteral("127.0.0.1"));
    // An unset or non-numeric port reads as 0, which ends the program below.
    server.port = qEnvironmentVariableIntValue("KRONDO_PG_PORT");
    server.database = qEnvironmentVariable("KRONDO_PG_DATABASE", QStringLiteral("krondo"));
    server.user = qEnvironmentVariable("KRONDO_PG_USER", QStringLiteral("krondo"));
    if (server.port == 0)
        qFatal("no test cluster: set KRONDO_PG_CLUSTER (tests/support/pg-cluster) or KRONDO_PG_PORT");
    return server;
}

void reset()
{
    if (!onServer())
        return;
    // This test program's database is dropped and re-made only on the first call. The connection
    // goes to the cluster's own database, since a database cannot be dropped from a session on
    // itself, and FORCE ends sessions still left on it.
    static bool made = false;
    if (!made) {
        made = true;
        runAsAdmin(clusterServer().database,
                   {QStringLiteral("DROP DATABASE IF EXISTS ") + databaseName() + QStringLiteral(" WITH (FORCE);"),
                    QStringLiteral("CREATE DATABASE ") + databaseName() + u';'});
    }
    // Every later call only drops the listed tables, which keeps the database and its connections.
    runAsAdmin(databaseName(), {QStringLiteral("DROP TABLE IF EXISTS maker, tags, gaihen, other;")});
    CatalogServer server = clusterServer();
    server.database = databaseName();
    // The catalog is pointed at this program's database, not the cluster's own one named in the
    // settings.
    Catalog::useServer(server);
}

void breakConnections()
{
    // This ends every session on the database except the admin connection's own one, which
    // runAsAdmin then removes.
    runAsAdmin(databaseName(), {QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                                               "datname = current_database() AND pid <> pg_backend_pid();")});
}

} // namespace TestEngine

// The catalog benchmarks' throwaway PostgreSQL cluster (tests/support/pg-cluster), started and stopped by the
// benchmark itself, and the programs and statements run on it.
#pragma once

#include "catalog/CatalogServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <cstdio>

#ifndef KRONDO_PG_CLUSTER_SCRIPT
#error "KRONDO_PG_CLUSTER_SCRIPT names tests/support/pg-cluster"
#endif

namespace {

const QString kAdmin = QStringLiteral("bench-admin");

// Runs a program to its end; false (with its error output printed) when it cannot start, fails or takes longer
// than ten minutes. out receives its standard output when given, else that output is thrown away.
bool runProgram(const QString &program, const QStringList &args, QByteArray *out = nullptr)
{
    QProcess p;
    if (!out)
        p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed (%s): %s\n", qPrintable(program), qPrintable(p.errorString()),
                     p.readAllStandardError().constData());
        return false;
    }
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

// The throwaway cluster: started by start(), stopped and removed when this ends. Its env file's variables
// (PGPASSFILE among them) are put into this process's environment, which psql and the import processes inherit.
class Cluster
{
public:
    ~Cluster()
    {
        if (m_started && !runProgram(QStringLiteral(KRONDO_PG_CLUSTER_SCRIPT), {QStringLiteral("stop"), m_dir}))
            std::fprintf(stderr, "the cluster in %s could not be stopped\n", qPrintable(m_dir));
    }

    bool start()
    {
        // Beside the temporary folders rather than inside one: the server's own user must reach it.
        m_dir = QDir::tempPath() + QStringLiteral("/krondo-bench-pg-") +
                QString::number(QCoreApplication::applicationPid());
        m_started = true;
        if (!runProgram(QStringLiteral(KRONDO_PG_CLUSTER_SCRIPT), {QStringLiteral("start"), m_dir}))
            return false;
        QFile env(m_dir + QStringLiteral("/env"));
        if (!env.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(env.fileName()));
            return false;
        }
        for (const QByteArray &line : env.readAll().split('\n')) {
            const qsizetype eq = line.indexOf('=');
            if (eq > 0)
                qputenv(line.left(eq).constData(), line.mid(eq + 1));
        }
        // psql talks UTF-8 whatever this process's locale.
        qputenv("PGCLIENTENCODING", "UTF8");
        return qEnvironmentVariableIntValue("KRONDO_PG_PORT") > 0;
    }

private:
    QString m_dir;
    bool m_started = false;
};

CatalogServer serverFor(const QString &database)
{
    CatalogServer server;
    server.driver = CatalogServer::postgresDriver();
    server.host = qEnvironmentVariable("KRONDO_PG_HOST");
    server.port = qEnvironmentVariableIntValue("KRONDO_PG_PORT");
    server.database = database;
    server.user = qEnvironmentVariable("KRONDO_PG_USER");
    return server;
}

// Runs statements (which make, copy and remove whole databases) on the cluster's own database "krondo".
bool admin(const QStringList &statements)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::database(kAdmin, false);
        if (!db.isValid()) {
            const CatalogServer s = serverFor(qEnvironmentVariable("KRONDO_PG_DATABASE"));
            db = QSqlDatabase::addDatabase(CatalogServer::postgresDriver(), kAdmin);
            db.setHostName(s.host);
            db.setPort(s.port);
            db.setDatabaseName(s.database);
            db.setUserName(s.user);
        }
        if (!db.isOpen()) {
            // Without the server's notices of databases that are not there to drop.
            if (!db.open() || !QSqlQuery(db).exec(QStringLiteral("SET client_min_messages = warning;"))) {
                std::fprintf(stderr, "the cluster cannot be reached: %s\n", qPrintable(db.lastError().text()));
                return false;
            }
        }
        for (const QString &statement : statements) {
            QSqlQuery query(db);
            if (!query.exec(statement)) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(statement), qPrintable(query.lastError().text()));
                ok = false;
                break;
            }
        }
    }
    return ok;
}

} // namespace

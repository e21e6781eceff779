// A catalog file in a temporary folder (or, in the server runs, the test program's database on the test cluster)
// with a connection of the test's own, for seeding and checking rows.
#pragma once

#include "catalog/Catalog.h"
#include "support/Skips.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

struct CatalogFixture {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("k-rondo.s3db"));
    Catalog db{QStringLiteral("fixture")};

    CatalogFixture()
    {
        TestEngine::reset();
        if (!db.open(file))
            qFatal("cannot open the test catalog");
        db.MakeDataTable();
    }

    void addAuthor(int n, const QString &name, const QString &url = {}) { run(Catalog::insertMaker(n, name, url)); }
    void addTag(int n, const QString &t) { run(Catalog::insertTag(n, t)); }
    void addGaihen(int n, const QStringList &six) { run(Catalog::insertGaihen(n, six)); }
    void run(const SqlStatement &s)
    {
        const CatalogStatus status = db.exec(s);
        if (!status)
            qFatal("seeding failed: %s", qPrintable(status.detail()));
    }
    QVector<QStringList> all(const QString &table)
    {
        return db.read({QStringLiteral("SELECT * FROM ") + table + QStringLiteral(";"), {}}).value();
    }
    // The connections open besides the fixture's own.
    static QStringList otherConnections()
    {
        QStringList names = QSqlDatabase::connectionNames();
        names.removeAll(QStringLiteral("fixture"));
        return names;
    }
};

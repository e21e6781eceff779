// A second k-rondo on the same catalog, for tests: it imports a catalog text file as the program's import
// command does, through the same catalog code, waiting while another program holds the catalog.
//
//   krondo-catalog-peer CATALOG FILE JWSW1
//
// CATALOG is a catalog file, or a settings file (*.ini) whose [DB] section names the catalog server.
// The first time it has to wait for the catalog it prints "waiting" on standard output (flushed at once);
// at the end it prints "added A updated U skipped S failure F fault C" (the import report's counts and the
// numbers of its failure and catalog fault) and exits with 0 when the import stored everything, else 1.
// It gives up waiting after two minutes, so that a test that never releases the catalog cannot leave it
// behind.
#include "catalog/Catalog.h"
#include "catalog/CatalogTransfer.h"
#include "common/IniDocument.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {
constexpr qint64 kGiveUpMs = 120000;

void waitForTheCatalog()
{
    static QElapsedTimer waited;
    Catalog::setBusyWait({[] {
                              if (!waited.isValid()) {
                                  waited.start();
                                  std::printf("waiting\n");
                                  std::fflush(stdout);
                              }
                              return waited.elapsed() < kGiveUpMs;
                          },
                          {}});
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: krondo-catalog-peer CATALOG FILE JWSW1\n");
        return 2;
    }
    waitForTheCatalog();
    if (args.at(1).endsWith(QStringLiteral(".ini"))) {
        IniDocument settings;
        if (!settings.load(args.at(1))) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(1)));
            return 2;
        }
        Catalog::useServer(CatalogServer::read(settings));
    }
    Catalog catalog(QStringLiteral("peer"));
    ImportReport report;
    if (const CatalogStatus opened = catalog.openForUse(args.at(1)); !opened) {
        report.failure = ImportReport::Failure::Database;
        report.database = opened;
    } else {
        report = importCatalogFile(catalog, args.at(2), duplicateRuleOf(args.at(3).toInt()));
    }
    std::printf("added %d updated %d skipped %d failure %d fault %d\n", report.added, report.updated, report.skipped,
                static_cast<int>(report.failure), static_cast<int>(report.database.fault()));
    return report.failure == ImportReport::Failure::None ? 0 : 1;
}

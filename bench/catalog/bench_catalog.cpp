// Benchmark: importing and exporting 100,000 transforms, beside the sqlite3 shell doing the same in one run.
#include "catalog/Catalog.h"
#include "catalog/CatalogTransfer.h"
#include "common/TextFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRows = 100000;
constexpr int kRuns = 3;

QStringList transform(int i)
{
    return {QStringLiteral("外部変形%1").arg(i),
            QStringLiteral("C:\\jww\\gaihen\\g%1.bat").arg(i),
            QStringLiteral("作者%1").arg(i % 50),
            QStringLiteral("線を引く外部変形 その%1").arg(i),
            QStringLiteral("http://example.com/%1").arg(i),
            QStringLiteral("建築,寸法%1").arg(i % 20)};
}

// A catalog holding transforms 0 to kRows - 1, with their authors and tags.
bool makeCatalog(const QString &file)
{
    Catalog c(QStringLiteral("bench-seed"));
    if (!c.open(file))
        return false;
    c.MakeDataTable();
    QVector<SqlStatement> rows;
    rows.reserve(kRows + 80);
    for (int i = 0; i < 50; ++i)
        rows.append(Catalog::insertMaker(i + 1, QStringLiteral("作者%1").arg(i), {}));
    for (int i = 0; i < 20; ++i)
        rows.append(Catalog::insertTag(i + 1, QStringLiteral("寸法%1").arg(i)));
    for (int i = 0; i < kRows; ++i)
        rows.append(Catalog::insertGaihen(i + 1, transform(i)));
    return c.execAll(rows).ok();
}

// kRows lines: every other one names a registered transform (a duplicate), the rest are new.
bool makeImportFile(const QString &file)
{
    QStringList lines;
    lines.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        QStringList fields = transform(i % 2 == 0 ? i : kRows + i);
        for (QString &f : fields)
            f = u'"' + f + u'"';
        lines.append(fields.join(u','));
    }
    return TextFile::writeLines(file, {lines.join(QStringLiteral("\r\n"))});
}

bool copyFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

// Runs the sqlite3 shell on db with the given commands; milliseconds, or -1 when it fails.
double shell(const QString &db, const QString &commands)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), db});
    p.write(commands.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(300000) || p.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 failed: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    return t.nsecsElapsed() / 1e6;
}

double best(QVector<double> v)
{
    return *std::min_element(v.cbegin(), v.cend());
}

void report(const char *what, double ours, double theirs, double goal)
{
    std::printf("%-8s k-rondo %8.1f ms   sqlite3 shell %8.1f ms   ratio %.2f (goal %.1f)\n", what, ours, theirs,
                ours / theirs, goal);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("base.s3db"));
    const QString work = dir.filePath(QStringLiteral("work.s3db"));
    const QString input = dir.filePath(QStringLiteral("in.csv"));
    if (!makeCatalog(base) || !makeImportFile(input)) {
        std::fprintf(stderr, "cannot prepare the data\n");
        return 1;
    }
    QVector<double> ourImport, shellImport, ourExport, shellExport;
    for (int run = 0; run < kRuns; ++run) {
        if (!copyFile(base, work))
            return 1;
        {
            Catalog c(QStringLiteral("bench"));
            if (!c.open(work))
                return 1;
            QElapsedTimer t;
            t.start();
            const ImportReport r = importCatalogFile(c, input, DuplicateRule::Skip);
            ourImport.append(t.nsecsElapsed() / 1e6);
            if (r.failure != ImportReport::Failure::None || r.added != kRows / 2) {
                std::fprintf(stderr, "import went wrong: %d added\n", r.added);
                return 1;
            }
        }
        {
            Catalog c(QStringLiteral("bench"));
            if (!c.open(base))
                return 1;
            QElapsedTimer t;
            t.start();
            if (!exportCatalogFile(c, dir.filePath(QStringLiteral("out.csv")), CatalogText::Format::Comma))
                return 1;
            ourExport.append(t.nsecsElapsed() / 1e6);
        }
        if (!copyFile(base, work))
            return 1;
        shellImport.append(shell(work, QStringLiteral("CREATE TABLE t (GNAME, BFILE, PNAME, EXP, URL, TAG);\n"
                                                      ".import --csv ") +
                                           input + QStringLiteral(" t\n")));
        shellExport.append(
            shell(base, QStringLiteral(".mode csv\n.once ") + dir.filePath(QStringLiteral("out2.csv")) +
                            QStringLiteral("\nSELECT GNAME, BFILE, PNAME, EXP, URL, TAG FROM gaihen;\n")));
    }
    std::printf("%d lines into %d transforms (half duplicates, rule 0); export of %d transforms; best of %d runs\n",
                kRows, kRows, kRows, kRuns);
    report("import", best(ourImport), best(shellImport), 2.0);
    report("export", best(ourExport), best(shellExport), 1.5);
    return 0;
}

// Benchmark: importing and exporting 100,000 transforms beside the sqlite3 shell doing the same in one run, each
// import phase, the Qt SQL path that serves when the program cannot share SQLite with Qt's driver, and the time
// and memory of a 1,000,000-line import.
#include "BenchProcess.h"
#include "BenchTransforms.h"
#include "catalog/Catalog.h"
#include "catalog/CatalogTransfer.h"
#include "catalog/SqliteLink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

using BenchTransforms::writeTransforms;

// The seed catalog holds transforms 0 to kRows - 1, and the input's even lines name those again,
// so each import of kRows lines adds kRows / 2 = 50,000.
constexpr int kRows = 100000;
constexpr int kLargeRows = 1000000;
// Each figure is the best of its runs: kRuns in this process, kChildRuns in child processes.
constexpr int kRuns = 5;
constexpr int kChildRuns = 3;

// A catalog of transforms 0 to rows - 1 with their authors and tags, numbered from 1, made by importing them.
bool makeCatalog(const QString &file, int rows, const QString &scratch)
{
    // The lines go to a scratch file that is removed once the import has read it.
    if (!writeTransforms(scratch, rows, false))
        return false;
    Catalog c(QStringLiteral("bench-seed"));
    if (!c.open(file))
        return false;
    c.MakeDataTable();
    const ImportReport r = importCatalogFile(c, scratch, DuplicateRule::Add);
    QFile::remove(scratch);
    // The catalog counts as made only when every line was added under the Add rule, e.g. 1,000,000
    // added of 1,000,000.
    return r.failure == ImportReport::Failure::None && r.added == rows;
}

bool copyFile(const QString &from, const QString &to)
{
    // QFile::copy will not overwrite an existing file, so the copy from the previous run is
    // removed first.
    QFile::remove(to);
    return QFile::copy(from, to);
}

// Runs the sqlite3 shell on db with the given commands; milliseconds, or -1 when it fails.
double shell(const QString &db, const QString &commands)
{
    QProcess p;
    QElapsedTimer t;
    // The time includes starting the shell and opening the database, since the timer starts before
    // the process.
    t.start();
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), db});
    p.write(commands.toUtf8());
    // Closing its input lets the shell reach the end of the commands and exit; otherwise it would
    // wait until the five-minute timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(300000) || p.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 failed: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    return double(t.nsecsElapsed()) / 1e6;
}

struct Import {
    double ms = -1;
    ImportPhases phases;
};

// One import of input into a fresh copy of base; ms stays -1 when it goes wrong.
Import importOnce(const QString &base, const QString &work, const QString &input, int expectedAdded)
{
    Import result;
    // Each import starts from an untouched copy of base, so every run meets the same 100,000
    // stored transforms.
    if (!copyFile(base, work))
        return result;
    Catalog c(QStringLiteral("bench"));
    if (!c.open(work))
        return result;
    // The timer starts after opening, so only the import itself is counted.
    QElapsedTimer t;
    t.start();
    const ImportReport r = importCatalogFile(c, input, DuplicateRule::Skip);
    if (r.failure != ImportReport::Failure::None || r.added != expectedAdded) {
        std::fprintf(stderr, "import went wrong: %d added\n", r.added);
        return result;
    }
    result.ms = double(t.nsecsElapsed()) / 1e6;
    result.phases = r.phases;
    return result;
}

double exportOnce(const QString &base, const QString &output)
{
    Catalog c(QStringLiteral("bench"));
    // Exporting does not change the catalog, so it reads base directly without a copy.
    if (!c.open(base))
        return -1;
    QElapsedTimer t;
    t.start();
    if (exportCatalogFile(c, output, CatalogText::Format::Comma).failure != ExportReport::Failure::None)
        return -1;
    return double(t.nsecsElapsed()) / 1e6;
}

struct Figures {
    // Its ms starts at -1, which measure treats as no figure yet, so the first good run is always
    // taken.
    Import import;           // the fastest import
    // The large starting values let the first std::min take whatever is measured.
    double exportMs = 1e300; // the fastest export
    double shellImport = 1e300;
    double shellExport = 1e300;
};

bool measure(const QTemporaryDir &dir, const QString &base, const QString &input, bool withShell, Figures &f)
{
    const QString work = dir.filePath(QStringLiteral("work.s3db"));
    for (int run = 0; run < kRuns; ++run) {
        const Import i = importOnce(base, work, input, kRows / 2);
        const double e = exportOnce(base, dir.filePath(QStringLiteral("out.csv")));
        if (i.ms < 0 || e < 0)
            return false;
        if (i.ms < f.import.ms || f.import.ms < 0)
            f.import = i;
        f.exportMs = std::min(f.exportMs, e);
        // When withShell is off, the shell figures stay at 1e300; compare reports them only for
        // the direct path.
        if (!withShell || !copyFile(base, work))
            continue;
        // The shell loads the CSV into a plain six-column table with no duplicate check, so its
        // time is a bare load of the same file.
        f.shellImport = std::min(f.shellImport, shell(work, QStringLiteral("CREATE TABLE t (GNAME, BFILE, PNAME, EXP, "
                                                                           "URL, TAG);\n.import --csv ") +
                                                                input + QStringLiteral(" t\n")));
        f.shellExport =
            std::min(f.shellExport,
                     shell(base, QStringLiteral(".mode csv\n.once ") + dir.filePath(QStringLiteral("out2.csv")) +
                                     QStringLiteral("\nSELECT GNAME, BFILE, PNAME, EXP, URL, TAG FROM gaihen;\n")));
    }
    return true;
}

void report(const char *what, double ours, double theirs, double goal)
{
    // The ratio is ours over theirs; for example, 300 ms beside 150 ms gives 2.00, which meets a
    // goal of 2.0.
    std::printf("%-8s k-rondo %8.1f ms   sqlite3 shell %8.1f ms   ratio %.2f (goal %.1f)\n", what, ours, theirs,
                ours / theirs, goal);
}

void reportPhases(const ImportPhases &p)
{
    std::printf("         read %.1f ms, decode %.1f ms, existence sets %.1f ms, inserts %.1f ms, commit %.1f ms\n",
                p.read, p.decode, p.existing, p.inserts, p.commit);
}

// In a process of its own, so that its peak memory is the import's: prints the milliseconds, the kilobytes held at
// the peak above those held before, and the phases.
int importChild(const QString &base, const QString &work, const QString &input, int rows)
{
    if (!copyFile(base, work))
        return 1;
    Catalog c(QStringLiteral("bench"));
    if (!c.open(work))
        return 1;
    // Resident memory is read after the catalog is open, so the figure counts only what the import
    // adds.
    const long before = BenchProcess::statusKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    const ImportReport r = importCatalogFile(c, input, DuplicateRule::Skip);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (r.failure != ImportReport::Failure::None || r.added != rows / 2)
        return 1;
    const ImportPhases &p = r.phases;
    // The output order is milliseconds, kilobytes, then the five phases; importInChildren reads
    // the fields at the same positions, 0 to 6.
    std::printf("%f %ld %f %f %f %f %f\n", ms, BenchProcess::statusKb("VmHWM:") - before, p.read, p.decode, p.existing,
                p.inserts, p.commit);
    return 0;
}

struct ChildImport {
    Import import; // the fastest
    long kb = 0;   // the most memory
};

// kChildRuns imports of input (rows lines) into copies of base, each in a process of its own.
bool importInChildren(const QTemporaryDir &dir, const QString &base, const QString &input, int rows, ChildImport &best)
{
    for (int run = 0; run < kChildRuns; ++run) {
        QProcess child;
        // The child is this same program with five arguments, which main sends to importChild
        // because the argument list then has six entries.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--import"), base, dir.filePath(QStringLiteral("child-work.s3db")), input,
                     QString::number(rows)});
        // A child that times out or exits with a non-zero code ends the whole measurement.
        if (!child.waitForFinished(600000) || child.exitCode() != 0)
            return false;
        // A missing field reads as empty, and empty converts to 0.
        const QList<QByteArray> v = child.readAllStandardOutput().trimmed().split(' ');
        const Import i{v.value(0).toDouble(),
                       {v.value(2).toDouble(), v.value(3).toDouble(), v.value(4).toDouble(), v.value(5).toDouble(),
                        v.value(6).toDouble()}};
        if (best.import.ms < 0 || i.ms < best.import.ms)
            best.import = i;
        // Time keeps the fastest run, but memory keeps the largest peak of all the runs.
        best.kb = std::max(best.kb, v.value(1).toLong());
    }
    return true;
}

// The 1,000,000-line import beside the 100,000-line one, each in processes of their own.
bool measureLarge(const QTemporaryDir &dir, const QString &base, const QString &input)
{
    const QString largeBase = dir.filePath(QStringLiteral("large.s3db"));
    const QString largeInput = dir.filePath(QStringLiteral("large.csv"));
    ChildImport small;
    ChildImport large;
    // The small imports reuse base and input from compare. The large input is half duplicates too,
    // so 500,000 of its lines must be added.
    if (!importInChildren(dir, base, input, kRows, small) ||
        !makeCatalog(largeBase, kLargeRows, dir.filePath(QStringLiteral("seed.csv"))) ||
        !writeTransforms(largeInput, kLargeRows, true) ||
        !importInChildren(dir, largeBase, largeInput, kLargeRows, large))
        return false;
    const double fileBytes = double(QFileInfo(largeInput).size());
    // The ratio divides the large time by the small one; for example, 12,000 ms over 1,000 ms is
    // 12.0 for ten times the lines.
    std::printf("Each import in a process of its own, best of %d: %d lines %.1f ms, %d lines %.1f ms: %.1f times "
                "(goal 12)\n",
                kChildRuns, kRows, small.import.ms, kLargeRows, large.import.ms, large.import.ms / small.import.ms);
    reportPhases(large.import.phases);
    // Peak kilobytes are set against file bytes; for example, a 400 MB peak on a 200 MB file gives
    // 409,600 * 1024 / 209,715,200 = 2.00.
    std::printf("Memory of the %d-line import %.1f MB for a file of %.1f MB: %.2f times (goal 2)\n", kLargeRows,
                double(large.kb) / 1024, fileBytes / (1 << 20), double(large.kb) * 1024 / fileBytes);
    return true;
}

int compare()
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("base.s3db"));
    const QString input = dir.filePath(QStringLiteral("in.csv"));
    // Both the catalog and the input are built once, and every run uses them.
    if (!makeCatalog(base, kRows, dir.filePath(QStringLiteral("seed.csv"))) || !writeTransforms(input, kRows, true)) {
        std::fprintf(stderr, "cannot prepare the data\n");
        return 1;
    }
    Figures direct;
    Figures viaQt;
    // The Qt SQL figures are taken with direct access switched off. It is switched back on whether
    // or not that measure succeeded, before the direct figures and the child runs.
    SqliteLink::allowDirect(false);
    const bool qtMeasured = measure(dir, base, input, false, viaQt);
    SqliteLink::allowDirect(true);
    if (!qtMeasured || !measure(dir, base, input, true, direct))
        return 1;
    // Rule 0 in the printed text is DuplicateRule::Skip, which every import here uses.
    std::printf("%d lines into %d transforms (half duplicates, rule 0); export of %d transforms; best of %d runs\n",
                kRows, kRows, kRows, kRuns);
    report("import", direct.import.ms, direct.shellImport, 2.0);
    reportPhases(direct.import.phases);
    report("export", direct.exportMs, direct.shellExport, 1.5);
    std::printf("Qt SQL path (when the program cannot share SQLite with Qt's driver): import %.1f ms, export %.1f ms\n",
                viaQt.import.ms, viaQt.exportMs);
    reportPhases(viaQt.import.phases);
    if (!measureLarge(dir, base, input)) {
        std::fprintf(stderr, "the 1,000,000-line import went wrong\n");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Only the child form with exactly six arguments takes the import path; anything else runs the
    // full comparison.
    if (args.size() == 6 && args.at(1) == u"--import")
        return importChild(args.at(2), args.at(3), args.at(4), args.at(5).toInt());
    return compare();
}

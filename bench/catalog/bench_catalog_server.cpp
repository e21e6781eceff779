// Benchmark: the catalog on a PostgreSQL server, in one run against a throwaway cluster that it starts and stops
// itself (tests/support/pg-cluster). An import of 100,000 new lines into a catalog of 100,000 transforms beside
// psql's \copy of the same rows, each repetition on a fresh copy of that catalog and the import in a process of its
// own; the tag search read into memory as the program does, beside the same query run by psql; and the copy of a
// catalog file of 100,000 transforms to the server and back, each copy in a process of its own.
#include "BenchCluster.h"
#include "BenchProcess.h"
#include "BenchTransforms.h"
#include "catalog/Catalog.h"
#include "catalog/CatalogTransfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kRuns = 5;        // imports of each kind, each on a fresh copy of the catalog
constexpr int kSearchRuns = 11; // searches of each kind
// The catalogs: the one every import starts from, its copies, and the one the searches read.
const QString kSeed = QStringLiteral("bench_seed");
const QString kOurCopy = QStringLiteral("bench_import");
const QString kPsqlCopy = QStringLiteral("bench_copy");
const QString kSearch = QStringLiteral("bench_search");
const QString kCopyTarget = QStringLiteral("bench_copy_target");
constexpr int kCopyRuns = 3;
const QString kCopyColumns = QStringLiteral("gaihen (N, GNAME, BFILE, PNAME, EXP, URL, TAG)");

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(f.readAll().split(' ').mid(0, 3).join(' '));
}

// psql's connection arguments for database, as a user would type them.
QStringList psqlArgs(const QString &database)
{
    const CatalogServer s = serverFor(database);
    return {QStringLiteral("-X"), QStringLiteral("-q"),
            QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
            QStringLiteral("-h"), s.host,
            QStringLiteral("-p"), QString::number(s.port),
            QStringLiteral("-U"), s.user,
            QStringLiteral("-d"), s.database};
}

bool freshCopy(const QString &database)
{
    return admin({QStringLiteral("DROP DATABASE IF EXISTS ") + database + QStringLiteral(" WITH (FORCE);"),
                  QStringLiteral("CREATE DATABASE ") + database + QStringLiteral(" TEMPLATE ") + kSeed + u';'});
}

bool dropDatabase(const QString &database)
{
    return admin({QStringLiteral("DROP DATABASE IF EXISTS ") + database + QStringLiteral(" WITH (FORCE);")});
}

// The number of transforms in database, -1 when it cannot be read.
int transformCount(const QString &database)
{
    Catalog::useServer(serverFor(database));
    Catalog c(QStringLiteral("bench-count"));
    if (!c.open(QString()))
        return -1;
    const CatalogResult<QVector<QStringList>> n = c.read({QStringLiteral("SELECT count(*) FROM gaihen;"), {}});
    return n.ok() ? n.value().value(0).value(0).toInt() : -1;
}

// A new database holding the catalog's tables and the lines of file, imported by the program, then vacuumed and
// analysed as the server's own maintenance leaves a catalog some time after a large import.
bool seed(const QString &database, const QString &file, int rows)
{
    if (!admin({QStringLiteral("CREATE DATABASE ") + database + u';'}))
        return false;
    Catalog::useServer(serverFor(database));
    Catalog c(QStringLiteral("bench-seed"));
    if (CatalogStatus status = c.open(QString()); !status) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(database), qPrintable(status.detail()));
        return false;
    }
    c.MakeDataTable();
    const ImportReport r = importCatalogFile(c, file, DuplicateRule::Add);
    if (r.failure != ImportReport::Failure::None || r.added != rows) {
        std::fprintf(stderr, "seeding %s went wrong: %d added\n", qPrintable(database), r.added);
        return false;
    }
    if (CatalogStatus status = c.exec({QStringLiteral("VACUUM ANALYZE maker, tags, gaihen;"), {}}); !status) {
        std::fprintf(stderr, "VACUUM ANALYZE: %s\n", qPrintable(status.detail()));
        return false;
    }
    return true;
}

// COPY's text format of one field: backslash, tab, line feed and carriage return escaped, an empty text as NULL
// (as the program stores an empty field).
void appendCopyField(QByteArray &out, const QString &text)
{
    if (text.isEmpty()) {
        out += "\\N";
        return;
    }
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

// The rows an import of lines 0 to rows - 1 of line adds after a catalog of first - 1 transforms: N, then the six
// fields, tab-separated in UTF-8, as psql's \copy reads them.
bool writeCopyRows(const QString &file, int first, int rows, const std::function<QStringList(int)> &line)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray out;
    for (int i = 0; i < rows; ++i) {
        out += QByteArray::number(first + i);
        for (const QString &field : line(i)) {
            out += '\t';
            appendCopyField(out, field);
        }
        out += '\n';
    }
    return f.write(out) == out.size() && f.flush();
}

// In a process of its own, as the program is: opens the catalog of database, then imports input with the rule that
// skips duplicates. Prints the milliseconds of the import, of opening the catalog, the kilobytes held at the peak
// above those held before, and the phases.
int importChild(const QString &database, const QString &input, int expectedAdded)
{
    Catalog::useServer(serverFor(database));
    Catalog c(QStringLiteral("bench"));
    QElapsedTimer t;
    t.start();
    if (CatalogStatus status = c.open(QString()); !status) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(database), qPrintable(status.detail()));
        return 1;
    }
    const double openMs = msSince(t);
    const long before = BenchProcess::statusKb("VmRSS:");
    t.restart();
    const ImportReport r = importCatalogFile(c, input, DuplicateRule::Skip);
    const double ms = msSince(t);
    if (r.failure != ImportReport::Failure::None || r.added != expectedAdded) {
        std::fprintf(stderr, "import went wrong: %d added (%s)\n", r.added, qPrintable(r.database.detail()));
        return 1;
    }
    const ImportPhases &p = r.phases;
    std::printf("%f %f %ld %f %f %f %f %f\n", ms, openMs, BenchProcess::statusKb("VmHWM:") - before, p.read, p.decode,
                p.existing, p.inserts, p.commit);
    return 0;
}

struct Import {
    double ms = -1;
    double openMs = 0;
    long kb = 0;
    ImportPhases phases;
};

// One import of input into a fresh copy of the seed, in a process of its own.
bool importOnce(const QString &input, Import &result)
{
    if (!freshCopy(kOurCopy))
        return false;
    QByteArray out;
    if (!runProgram(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--import"), kOurCopy, input, QString::number(kRows)}, &out))
        return false;
    const QList<QByteArray> v = out.trimmed().split(' ');
    result = {v.value(0).toDouble(),
              v.value(1).toDouble(),
              v.value(2).toLong(),
              {v.value(3).toDouble(), v.value(4).toDouble(), v.value(5).toDouble(), v.value(6).toDouble(),
               v.value(7).toDouble()}};
    const int count = transformCount(kOurCopy);
    if (count != 2 * kRows) {
        std::fprintf(stderr, "the import left %d transforms, not %d\n", count, 2 * kRows);
        return false;
    }
    return dropDatabase(kOurCopy);
}

// psql's \copy of rows into a fresh copy of the seed: the whole psql process, from its start to its end.
bool copyOnce(const QString &rows, double &ms)
{
    if (!freshCopy(kPsqlCopy))
        return false;
    QElapsedTimer t;
    t.start();
    if (!runProgram(QStringLiteral("psql"), psqlArgs(kPsqlCopy) << QStringLiteral("-c")
                                                                << QStringLiteral("\\copy ") + kCopyColumns +
                                                                       QStringLiteral(" FROM '") + rows + u'\''))
        return false;
    ms = msSince(t);
    const int count = transformCount(kPsqlCopy);
    if (count != 2 * kRows) {
        std::fprintf(stderr, "psql's \\copy left %d transforms, not %d\n", count, 2 * kRows);
        return false;
    }
    return dropDatabase(kPsqlCopy);
}

void reportPhases(const ImportPhases &p)
{
    std::printf("         read %.1f ms, decode %.1f ms, existence sets %.1f ms, inserts %.1f ms, commit %.1f ms\n",
                p.read, p.decode, p.existing, p.inserts, p.commit);
}

void reportRuns(const char *who, const std::vector<double> &runs)
{
    std::printf("         %s runs:", who);
    for (const double ms : runs)
        std::printf(" %.1f", ms);
    std::printf(" ms\n");
}

void report(const char *what, double ours, double theirs, double goal)
{
    std::printf("%-8s k-rondo %8.1f ms   psql %8.1f ms   ratio %.2f (goal %.1f)\n", what, ours, theirs, ours / theirs,
                goal);
}

bool measureImport(const QTemporaryDir &dir)
{
    const QString seedLines = dir.filePath(QStringLiteral("seed.csv"));
    const QString input = dir.filePath(QStringLiteral("in.csv"));
    const QString rows = dir.filePath(QStringLiteral("in.tsv"));
    // The lines after the seed's: transforms kRows to 2 * kRows - 1, every one new, numbered on from kRows + 1.
    const auto newLine = [](int i) { return BenchTransforms::transform(kRows + i); };
    if (!BenchTransforms::writeTransforms(seedLines, kRows, false) ||
        !BenchTransforms::writeLines(input, kRows, newLine) || !writeCopyRows(rows, kRows + 1, kRows, newLine)) {
        std::fprintf(stderr, "cannot write the data\n");
        return false;
    }
    if (!seed(kSeed, seedLines, kRows))
        return false;
    std::vector<double> ours;
    std::vector<double> theirs;
    std::vector<Import> imports;
    for (int run = 0; run < kRuns; ++run) {
        // Each goes first every other time, so that neither always finds the other's leftovers.
        Import i;
        double copyMs = -1;
        const bool ok = run % 2 == 0 ? importOnce(input, i) && copyOnce(rows, copyMs)
                                     : copyOnce(rows, copyMs) && importOnce(input, i);
        if (!ok)
            return false;
        ours.push_back(i.ms);
        theirs.push_back(copyMs);
        imports.push_back(i);
    }
    std::sort(imports.begin(), imports.end(), [](const Import &a, const Import &b) { return a.ms < b.ms; });
    const Import &middle = imports[imports.size() / 2];
    std::printf("%d new lines into %d transforms beside psql's \\copy of the same rows; median of %d runs, each on "
                "a fresh copy of the catalog, each import in a process of its own\n",
                kRows, kRows, kRuns);
    report("import", median(ours), median(theirs), 3.0);
    reportPhases(middle.phases);
    reportRuns("k-rondo", ours);
    reportRuns("psql", theirs);
    std::printf("         opening the catalog %.1f ms beforehand; import memory %.1f MB\n", middle.openMs,
                double(middle.kb) / 1024);
    return true;
}

// The search's catalog: the import's transforms with a third tag, one of 100 (部品000 to 部品099), so that a tag
// matches 1% of them.
QStringList searchedTransform(int i)
{
    QStringList t = BenchTransforms::transform(i);
    t[5] += QStringLiteral(",部品%1").arg(i % 100, 3, 10, QChar(u'0'));
    return t;
}

// The search query with psql's variable :'tag' (a quoted literal) in place of its one placeholder.
QString psqlSearchFile(const QTemporaryDir &dir, const QString &tag)
{
    const QString path = dir.filePath(QStringLiteral("search.sql"));
    QString text = Catalog::searchQuery(QString(), tag, Catalog::Engine::Postgres).text;
    text.replace(u'?', QStringLiteral(":'tag'"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write((QStringLiteral("\\timing off\n") + text + u'\n').toUtf8()) < 0 || !f.flush())
        return {};
    return path;
}

// The search for tag through Catalog::read on the open catalog beside psql running the same query from a file,
// each kSearchRuns times. The rows are counted on both sides before anything is timed.
bool measureSearch(const QTemporaryDir &dir, Catalog &catalog, const QString &tag, int expected, double psqlStart)
{
    const QString file = psqlSearchFile(dir, tag);
    const QString pattern = u'%' + tag + u'%';
    const QStringList args = psqlArgs(kSearch) << QStringLiteral("-v") << QStringLiteral("tag=") + pattern
                                               << QStringLiteral("-f") << file;
    QByteArray out;
    if (file.isEmpty() || !runProgram(QStringLiteral("psql"), QStringList(args) << QStringLiteral("-At"), &out))
        return false;
    const qsizetype psqlRows = out.isEmpty() ? 0 : out.count('\n');
    if (psqlRows != expected) {
        std::fprintf(stderr, "psql found %lld rows for %s, not %d\n", static_cast<long long>(psqlRows), qPrintable(tag),
                     expected);
        return false;
    }
    std::vector<double> ours;
    std::vector<double> theirs;
    for (int run = 0; run < kSearchRuns; ++run) {
        QElapsedTimer t;
        t.start();
        const CatalogResult<QVector<QStringList>> rows = catalog.read(Catalog::searchQuery(QString(), tag));
        ours.push_back(msSince(t));
        if (!rows.ok() || rows.value().size() != expected) {
            std::fprintf(stderr, "the search for %s went wrong: %s\n", qPrintable(tag),
                         rows.ok() ? "wrong number of rows" : qPrintable(rows.status().detail()));
            return false;
        }
        t.restart();
        if (!runProgram(QStringLiteral("psql"), args))
            return false;
        theirs.push_back(msSince(t));
    }
    const QByteArray what =
        (QStringLiteral("\"") + tag + QStringLiteral("\": ") + QString::number(expected) + QStringLiteral(" rows"))
            .toUtf8();
    std::printf("%s\n", what.constData());
    report("search", median(ours), median(theirs), 2.0);
    reportRuns("k-rondo", ours);
    reportRuns("psql", theirs);
    std::printf("         psql without its start and login (%.1f ms): %.1f ms\n", psqlStart,
                median(theirs) - psqlStart);
    return true;
}

// psql's start and login alone: the median of kSearchRuns runs of a query that reads nothing.
double psqlStartMs()
{
    std::vector<double> runs;
    for (int run = 0; run < kSearchRuns; ++run) {
        QElapsedTimer t;
        t.start();
        if (!runProgram(QStringLiteral("psql"), psqlArgs(kSearch)
                                                    << QStringLiteral("-c") << QStringLiteral("SELECT 1;")))
            return -1;
        runs.push_back(msSince(t));
    }
    return median(runs);
}

bool measureSearches(const QTemporaryDir &dir)
{
    const QString lines = dir.filePath(QStringLiteral("search.csv"));
    if (!BenchTransforms::writeLines(lines, kRows, searchedTransform) || !seed(kSearch, lines, kRows))
        return false;
    Catalog::useServer(serverFor(kSearch));
    Catalog catalog(QStringLiteral("bench-search"));
    if (CatalogStatus status = catalog.open(QString()); !status) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(kSearch), qPrintable(status.detail()));
        return false;
    }
    const double psqlStart = psqlStartMs();
    if (psqlStart < 0)
        return false;
    std::printf("Tag search in %d transforms read into memory on the open catalog, beside psql running the same "
                "query from a file (start, login, query, output to /dev/null); median of %d runs\n",
                kRows, kSearchRuns);
    return measureSearch(dir, catalog, QStringLiteral("部品007"), kRows / 100, psqlStart) &&
           measureSearch(dir, catalog, QStringLiteral("寸法7"), kRows / 20, psqlStart) &&
           measureSearch(dir, catalog, QStringLiteral("該当なし"), 0, psqlStart);
}

// A catalog file of kRows transforms numbered 2, 4, 6, ... (every other number deleted), 50 authors and 21 tags.
bool writeCatalogFile(const QString &file)
{
    Catalog c(QStringLiteral("bench-file"));
    c.setPlace(CatalogServer());
    if (!c.openForUse(file))
        return false;
    QVector<SqlStatement> rows;
    for (int i = 0; i < 50; ++i)
        rows.append(
            Catalog::insertMaker(i + 1, QStringLiteral("作者%1").arg(i), QStringLiteral("http://example.com/")));
    for (int i = 0; i < 21; ++i)
        rows.append(Catalog::insertTag(i + 1, i == 20 ? QStringLiteral("建築") : QStringLiteral("寸法%1").arg(i)));
    for (int i = 0; i < kRows; ++i)
        rows.append(Catalog::insertGaihen(2 * (i + 1), BenchTransforms::transform(i)));
    return c.execAll(rows).ok();
}

// In a process of its own, as the program is: opens the file and the server's database and copies one into the
// other (up: the file to the server). Prints the milliseconds of the copy and the kilobytes held at the peak
// above those held before.
int copyChild(bool up, const QString &file, const QString &database)
{
    Catalog fileCatalog(QStringLiteral("bench-copy-file"));
    fileCatalog.setPlace(CatalogServer());
    Catalog server(QStringLiteral("bench-copy-server"));
    server.setPlace(serverFor(database));
    if (!fileCatalog.openForUse(file) || !server.openForUse(QString())) {
        std::fprintf(stderr, "cannot open the catalogs of the copy\n");
        return 1;
    }
    const long before = BenchProcess::statusKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    const CopyReport r = up ? copyCatalog(fileCatalog, server, [](qint64, qint64) { return true; })
                            : copyCatalog(server, fileCatalog, [](qint64, qint64) { return true; });
    const double ms = msSince(t);
    if (r.failure != CopyReport::Failure::None || r.copied.transforms != kRows) {
        std::fprintf(stderr, "the copy went wrong: %s\n", qPrintable(copyReportText(r)));
        return 1;
    }
    std::printf("%f %ld\n", ms, BenchProcess::statusKb("VmHWM:") - before);
    return 0;
}

struct CopyRun {
    double ms = -1;
    long kb = 0;
};

bool copyProcess(bool up, const QString &file, const QString &database, CopyRun &run)
{
    QByteArray out;
    if (!runProgram(QCoreApplication::applicationFilePath(),
                    {up ? QStringLiteral("--copy-up") : QStringLiteral("--copy-down"), file, database}, &out))
        return false;
    const QList<QByteArray> v = out.trimmed().split(' ');
    run = {v.value(0).toDouble(), v.value(1).toLong()};
    return true;
}

void reportCopies(const char *what, std::vector<CopyRun> runs)
{
    std::sort(runs.begin(), runs.end(), [](const CopyRun &a, const CopyRun &b) { return a.ms < b.ms; });
    const CopyRun &middle = runs[runs.size() / 2];
    std::printf("%-10s %8.1f ms (%.0f rows/s), memory %.1f MB; runs:", what, middle.ms, (kRows + 71) / middle.ms * 1000,
                double(middle.kb) / 1024);
    for (const CopyRun &r : runs)
        std::printf(" %.1f", r.ms);
    std::printf(" ms\n");
}

// The copy of a file of kRows transforms to an empty database of the server, then of that database into a new file.
bool measureCopy(const QTemporaryDir &dir)
{
    const QString file = dir.filePath(QStringLiteral("office.s3db"));
    if (!writeCatalogFile(file)) {
        std::fprintf(stderr, "cannot write the catalog file\n");
        return false;
    }
    std::vector<CopyRun> ups;
    std::vector<CopyRun> downs;
    for (int run = 0; run < kCopyRuns; ++run) {
        const QString back = dir.filePath(QStringLiteral("back%1.s3db").arg(run));
        CopyRun up;
        CopyRun down;
        if (!dropDatabase(kCopyTarget) || !admin({QStringLiteral("CREATE DATABASE ") + kCopyTarget + u';'}) ||
            !copyProcess(true, file, kCopyTarget, up) || !copyProcess(false, back, kCopyTarget, down))
            return false;
        ups.push_back(up);
        downs.push_back(down);
        QFile::remove(back);
    }
    std::printf("Copy of a catalog file of %d transforms (every other number missing), 50 authors and 21 tags; median "
                "of %d runs, each copy in a process of its own\n",
                kRows, kCopyRuns);
    reportCopies("to server", ups);
    reportCopies("to file", downs);
    return dropDatabase(kCopyTarget);
}

// The measurements, all of them or (copyOnly) the copy alone.
int compare(bool copyOnly)
{
    QTemporaryDir dir;
    Cluster cluster;
    if (!dir.isValid() || !cluster.start()) {
        std::fprintf(stderr, "cannot start the cluster\n");
        return 1;
    }
    QByteArray version;
    if (!runProgram(QStringLiteral("psql"),
                    psqlArgs(qEnvironmentVariable("KRONDO_PG_DATABASE"))
                        << QStringLiteral("-A") << QStringLiteral("-t") << QStringLiteral("-c")
                        << QStringLiteral("SHOW server_version;"),
                    &version))
        return 1;
    std::printf("Catalog on PostgreSQL %s (a throwaway cluster on 127.0.0.1, fsync off); load average %s\n",
                version.trimmed().constData(), qPrintable(loadAverage()));
    const bool ok = copyOnly ? measureCopy(dir) : measureImport(dir) && measureSearches(dir) && measureCopy(dir);
    std::printf("Load average at the end %s\n", qPrintable(loadAverage()));
    QSqlDatabase::removeDatabase(kAdmin);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The figures without the import's own account of its phases, which the benchmark prints itself.
    QLoggingCategory::setFilterRules(QStringLiteral("krondo.catalog.debug=false"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 5 && args.at(1) == u"--import")
        return importChild(args.at(2), args.at(3), args.at(4).toInt());
    if (args.size() == 4 && (args.at(1) == u"--copy-up" || args.at(1) == u"--copy-down"))
        return copyChild(args.at(1) == u"--copy-up", args.at(2), args.at(3));
    return compare(args.size() == 2 && args.at(1) == u"--copy");
}

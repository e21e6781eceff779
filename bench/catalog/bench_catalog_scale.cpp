// Benchmark: the catalog at real sizes, on the SQLite file and on a PostgreSQL server (a throwaway cluster the
// benchmark starts and stops itself). An import of 100,000 lines of which 10,000 name transforms already stored,
// by rule 2 (update them) beside the same import by rule 0 (skip them); and the transform editor opened on
// 1,000,000 transforms beside a bare QTableView over the same rows read once, each in a process of its own, with
// the memory each holds beside the size of the rows' text.
#include "BenchBareModel.h"
#include "BenchCluster.h"
#include "BenchProcess.h"
#include "BenchTransforms.h"
#include "catalog/Catalog.h"
#include "catalog/CatalogTransfer.h"
#include "catalogui/TForm4.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kDuplicateEvery = 10; // one line in ten names a stored transform
constexpr int kLargeRows = 1000000;
constexpr int kImportRuns = 5;
constexpr int kOpenRuns = 5;
const QString kSeed = QStringLiteral("bench_scale_seed");
const QString kWork = QStringLiteral("bench_scale_work");
const QString kLarge = QStringLiteral("bench_scale_large");

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Line i of the import: a stored transform with a new explanation, or a new one.
QStringList importLine(int i)
{
    if (i % kDuplicateEvery != 0)
        return BenchTransforms::transform(kRows + i);
    QStringList line = BenchTransforms::transform(i);
    line[3] = QStringLiteral("更新した説明 %1").arg(i);
    return line;
}

// Where the catalogs of one engine live: SQLite files in a folder, or databases on the cluster.
class Engine
{
public:
    Engine(bool server, const QTemporaryDir &dir) : m_server(server), m_dir(dir) {}
    bool server() const { return m_server; }
    const char *name() const { return m_server ? "server" : "SQLite"; }
    // What a catalog named name is opened with (a file's path; "" on a server, where the database is set).
    QString target(const QString &name) const
    {
        return m_server ? name : m_dir.filePath(name + QStringLiteral(".s3db"));
    }
    void use(const QString &name) const
    {
        if (m_server)
            Catalog::useServer(serverFor(name));
    }
    // A catalog name holding transforms 0 to rows - 1, made by an import.
    bool make(const QString &name, int rows) const
    {
        if (m_server && !admin({QStringLiteral("DROP DATABASE IF EXISTS ") + name + QStringLiteral(" WITH (FORCE);"),
                                QStringLiteral("CREATE DATABASE ") + name + u';'}))
            return false;
        const QString lines = m_dir.filePath(QStringLiteral("seed.csv"));
        if (!BenchTransforms::writeLines(lines, rows, BenchTransforms::transform))
            return false;
        use(name);
        Catalog c(QStringLiteral("bench-seed"));
        if (!c.openForUse(m_server ? QString() : target(name)))
            return false;
        const ImportReport r = importCatalogFile(c, lines, DuplicateRule::Add);
        QFile::remove(lines);
        return r.failure == ImportReport::Failure::None && r.added == rows;
    }
    // A fresh copy of from named to.
    bool copy(const QString &from, const QString &to) const
    {
        if (m_server)
            return admin({QStringLiteral("DROP DATABASE IF EXISTS ") + to + QStringLiteral(" WITH (FORCE);"),
                          QStringLiteral("CREATE DATABASE ") + to + QStringLiteral(" TEMPLATE ") + from + u';'});
        QFile::remove(target(to));
        return QFile::copy(target(from), target(to));
    }

private:
    bool m_server;
    const QTemporaryDir &m_dir;
};

// One import of lines by rule into a fresh copy of the seed; milliseconds, or -1 when it goes wrong.
double importOnce(const Engine &engine, const QString &lines, DuplicateRule rule)
{
    if (!engine.copy(kSeed, kWork))
        return -1;
    engine.use(kWork);
    Catalog c(QStringLiteral("bench"));
    if (!c.open(engine.target(kWork)))
        return -1;
    QElapsedTimer t;
    t.start();
    const ImportReport r = importCatalogFile(c, lines, rule);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const int duplicates = kRows / kDuplicateEvery;
    const int updated = rule == DuplicateRule::Update ? duplicates : 0;
    if (r.failure != ImportReport::Failure::None || r.added != kRows - duplicates || r.updated != updated) {
        std::fprintf(stderr, "import went wrong: %d added, %d updated\n", r.added, r.updated);
        return -1;
    }
    return ms;
}

bool benchImport(const Engine &engine, const QTemporaryDir &dir)
{
    const QString lines = dir.filePath(QStringLiteral("in.csv"));
    if (!engine.make(kSeed, kRows) || !BenchTransforms::writeLines(lines, kRows, importLine))
        return false;
    std::vector<double> skip, update;
    for (int run = 0; run < kImportRuns; ++run) {
        // Each goes first every other time.
        for (const DuplicateRule rule : run % 2 ? std::vector{DuplicateRule::Update, DuplicateRule::Skip}
                                                : std::vector{DuplicateRule::Skip, DuplicateRule::Update}) {
            const double ms = importOnce(engine, lines, rule);
            if (ms < 0)
                return false;
            (rule == DuplicateRule::Skip ? skip : update).push_back(ms);
        }
    }
    const double s = median(skip), u = median(update);
    std::printf("%-6s import of %d lines into %d transforms, %d of them stored already (median of %d): rule 2 %.0f ms, "
                "rule 0 %.0f ms, ratio %.2f (goal 2)\n",
                engine.name(), kRows, kRows, kRows / kDuplicateEvery, kImportRuns, u, s, u / s);
    return true;
}

void readBare(bool server, const QString &target, BareModel &model)
{
    const QString name = QStringLiteral("bare");
    {
        QSqlDatabase db;
        if (server) {
            const CatalogServer s = serverFor(target);
            db = QSqlDatabase::addDatabase(CatalogServer::postgresDriver(), name);
            db.setHostName(s.host);
            db.setPort(s.port);
            db.setDatabaseName(s.database);
            db.setUserName(s.user);
        } else {
            db = QSqlDatabase::addDatabase(CatalogServer::sqliteDriver(), name);
            db.setDatabaseName(target);
        }
        if (!db.open())
            qFatal("the bare view cannot open the catalog");
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.exec(QStringLiteral("SELECT * FROM gaihen ORDER BY N;"));
        while (query.next()) {
            QStringList row;
            row.reserve(7);
            for (int c = 0; c < 7; ++c)
                row.append(query.value(c).toString());
            model.rows.append(row);
        }
    }
    QSqlDatabase::removeDatabase(name);
}

// One opening in this process: prints "milliseconds kilobytes rows".
int openChild(const QString &mode, bool server, const QString &target)
{
    if (server)
        Catalog::useServer(serverFor(target));
    TForm4 editor;
    editor.DBFile = target;
    QTableView view;
    BareModel model;
    view.resize(790, 277);
    QApplication::processEvents();
    const long before = BenchProcess::statusKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    int rows = 0;
    if (mode == u"editor") {
        editor.show();
        QApplication::processEvents();
        rows = editor.model()->rowCount();
    } else {
        readBare(server, target, model);
        view.setModel(&model);
        view.show();
        QApplication::processEvents();
        rows = model.rowCount({});
    }
    const qint64 ms = timer.elapsed();
    std::printf("%lld %ld %d\n", static_cast<long long>(ms), BenchProcess::statusKb("VmRSS:") - before, rows);
    return 0;
}

struct Opening {
    double ms = 0;
    double kb = 0;
};

// One opening of mode in a process of its own.
bool openInChild(const QString &mode, const Engine &engine, std::vector<double> &ms, std::vector<double> &kb)
{
    QByteArray out;
    const QString engineName = engine.server() ? QStringLiteral("server") : QStringLiteral("sqlite");
    if (!runProgram(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--open"), mode, engineName, engine.target(kLarge)}, &out))
        return false;
    const QList<QByteArray> v = out.trimmed().split(' ');
    if (v.value(2).toInt() != kLargeRows) {
        std::fprintf(stderr, "%s showed %s rows\n", qPrintable(mode), v.value(2).constData());
        return false;
    }
    ms.push_back(v.value(0).toDouble());
    kb.push_back(v.value(1).toDouble());
    return true;
}

// kOpenRuns openings of the bare view and of the editor, one after the other, so that the machine's load weighs on
// both alike; the medians.
bool openInChildren(const Engine &engine, Opening &bare, Opening &editor)
{
    std::vector<double> bareMs, bareKb, editorMs, editorKb;
    for (int run = 0; run < kOpenRuns; ++run) {
        if (!openInChild(QStringLiteral("bare"), engine, bareMs, bareKb) ||
            !openInChild(QStringLiteral("editor"), engine, editorMs, editorKb))
            return false;
    }
    bare = {median(bareMs), median(bareKb)};
    editor = {median(editorMs), median(editorKb)};
    return true;
}

// The UTF-16 bytes of every column of the large catalog's rows, as a grid holds them at the least.
double rowTextBytes()
{
    double units = 0;
    for (int i = 0; i < kLargeRows; ++i) {
        units += QString::number(i + 1).size();
        for (const QString &field : BenchTransforms::transform(i))
            units += field.size();
    }
    return units * 2;
}

bool benchEditor(const Engine &engine)
{
    if (!engine.make(kLarge, kLargeRows))
        return false;
    Opening bare, editor;
    if (!openInChildren(engine, bare, editor))
        return false;
    const double text = rowTextBytes() / 1024;
    std::printf("%-6s %d transforms (median of %d, each in a process of its own): bare QTableView %.0f ms, %.0f MB; "
                "transform editor %.0f ms, %.0f MB; time ratio %.2f (goal 2); rows' text %.0f MB, editor's memory "
                "%.2f times it (goal 1.5), the bare view's %.2f times\n",
                engine.name(), kLargeRows, kOpenRuns, bare.ms, bare.kb / 1024, editor.ms, editor.kb / 1024,
                editor.ms / std::max(bare.ms, 1.0), text / 1024, editor.kb / text, bare.kb / text);
    return true;
}

int compare(const QStringList &engines)
{
    QTemporaryDir dir;
    Cluster cluster;
    if (engines.contains(QStringLiteral("server")) && !cluster.start()) {
        std::fprintf(stderr, "cannot start the cluster\n");
        return 1;
    }
    for (const QString &which : engines) {
        const Engine engine(which == u"server", dir);
        if (!benchImport(engine, dir) || !benchEditor(engine)) {
            std::fprintf(stderr, "the %s benchmark went wrong\n", engine.name());
            return 1;
        }
        std::fflush(stdout);
    }
    QSqlDatabase::removeDatabase(kAdmin);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 5 && args.at(1) == u"--open")
        return openChild(args.at(2), args.at(3) == u"server", args.at(4));
    // "sqlite" or "server" alone runs that engine only.
    const QStringList engines = args.size() == 2 ? QStringList{args.at(1)} : QStringList{"sqlite", "server"};
    return compare(engines);
}

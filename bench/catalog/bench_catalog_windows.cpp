// Benchmark: showing the transform editor and the transform picker on a 100,000-transform catalog, beside a
// bare QTableView over an in-memory model of the same rows.
#include "BenchBareModel.h"
#include "catalog/Catalog.h"
#include "catalogui/TForm4.h"
#include "catalogui/TForm8.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kTransforms = 100000;
constexpr int kRuns = 5;

// Creates the gaihen table through Catalog and inserts kTransforms rows inside one transaction, so
// the single commit below writes all of them at once. Any failure to open or insert ends the
// program through qFatal.
void fillCatalog(const QString &file)
{
    Catalog catalog(QStringLiteral("fill"));
    if (!catalog.open(file))
        qFatal("cannot create the catalog");
    catalog.MakeDataTable();
    QSqlDatabase db = catalog.database();
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(
        QStringLiteral("INSERT INTO gaihen ( N, GNAME, BFILE, PNAME, EXP, URL, TAG) VALUES (?,?,?,?,?,?,?);"));
    // Values are bound by position, so their order must match the column list. For n = 7, PNAME is
    // 作者7 because n % 50 cycles through 50 authors, and the tag is the same for every row.
    for (int n = 1; n <= kTransforms; ++n) {
        insert.addBindValue(n);
        insert.addBindValue(QStringLiteral("外部変形%1").arg(n));
        insert.addBindValue(QStringLiteral("C:\\jww\\gaihen\\g%1.bat").arg(n));
        insert.addBindValue(QStringLiteral("作者%1").arg(n % 50));
        insert.addBindValue(QStringLiteral("線を引く外部変形 その%1").arg(n));
        insert.addBindValue(QStringLiteral("http://example.com/%1").arg(n));
        insert.addBindValue(QStringLiteral("線,作図"));
        if (!insert.exec())
            qFatal("cannot fill the catalog");
    }
    db.commit();
}

// Reads the VmRSS line from the Linux /proc status file. For "VmRSS:   12345 kB", mid(6) and
// trimmed give "12345 kB", and the first field gives 12345. It returns 0 when the file cannot be
// opened or has no such line, so memory differences then come out as 0.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Copies every row of the "bare" connection into model.rows before the model is attached, so the
// view's first paint sees the complete data. The inner block destroys the query and the database
// handle before the view is shown.
void showBare(const QString &file, QTableView &view, BareModel &model)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.exec(QStringLiteral("SELECT * FROM gaihen ORDER BY N;"));
        while (query.next()) {
            QStringList row;
            // Only the first seven columns of SELECT * are read into each row.
            for (int c = 0; c < 7; ++c)
                row.append(query.value(c).toString());
            model.rows.append(row);
        }
    }
    view.setModel(&model);
    view.show();
}

// One measured run in this process: prints "milliseconds kilobytes".
int measure(const QString &mode, const QString &file)
{
    // All three widgets are built before the baseline and the timer, so only the chosen show() and
    // its event processing are measured.
    TForm4 editor;
    editor.DBFile = file;
    TForm8 picker;
    picker.DBFile = file;
    QTableView view;
    BareModel model;
    view.resize(790, 277);
    // Pending startup events are handled before the baseline, so they are not counted against the
    // shown widget.
    QApplication::processEvents();
    const long before = residentKb();
    QElapsedTimer timer;
    timer.start();
    // Any mode other than "editor" or "picker" measures the bare view.
    if (mode == u"editor")
        editor.show();
    else if (mode == u"picker")
        picker.show();
    else
        showBare(file, view, model);
    // Events posted by showing are handled inside the timed window.
    QApplication::processEvents();
    const qint64 ms = timer.elapsed();
    // This exact two-number line is what medianRun parses from the child process.
    std::printf("%lld %ld\n", static_cast<long long>(ms), residentKb() - before);
    return 0;
}

struct Figures {
    qint64 ms;
    long kb;
};

// Runs this same executable kRuns times with two arguments, so main goes to measure and each run
// starts in a fresh process. Time and memory are sorted separately, so the two medians may come
// from different runs. With kRuns = 5 the median is index 2, the third smallest. Missing output
// parses as 0.
Figures medianRun(const QString &mode, const QString &file)
{
    QVector<Figures> runs;
    for (int i = 0; i < kRuns; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {mode, file});
        // -1 waits with no timeout.
        child.waitForFinished(-1);
        const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
        runs.append({parts.value(0).toLongLong(), parts.value(1).toLong()});
    }
    std::sort(runs.begin(), runs.end(), [](const Figures &a, const Figures &b) { return a.ms < b.ms; });
    const Figures time = runs.at(kRuns / 2);
    std::sort(runs.begin(), runs.end(), [](const Figures &a, const Figures &b) { return a.kb < b.kb; });
    return {time.ms, runs.at(kRuns / 2).kb};
}

int compare()
{
    // The temporary directory and the catalog file in it are removed when compare returns, after
    // all child runs have finished.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("k-rondo.s3db"));
    QElapsedTimer timer;
    timer.start();
    fillCatalog(file);
    std::printf("catalog of %d transforms written in %lld ms\n", kTransforms, static_cast<long long>(timer.elapsed()));
    const Figures bare = medianRun(QStringLiteral("bare"), file);
    std::printf("bare QTableView:   %lld ms, %ld KB\n", static_cast<long long>(bare.ms), bare.kb);
    for (const char *mode : {"editor", "picker"}) {
        const Figures f = medianRun(QString::fromLatin1(mode), file);
        // The ratios divide by at least 1, so a bare figure of 0 ms or 0 KB cannot cause a
        // division by zero. mode[0] == 'e' picks "4" for the editor and "8" for the picker.
        std::printf("%-6s (TForm%s):  %lld ms, %ld KB; ratio time %.2f (goal 2), memory %.2f (goal 1.5)\n", mode,
                    mode[0] == 'e' ? "4" : "8", static_cast<long long>(f.ms), f.kb,
                    double(f.ms) / std::max<qint64>(bare.ms, 1), double(f.kb) / std::max(bare.kb, 1L));
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // The offscreen platform is only the default: a platform already set is kept. The child
    // processes inherit the environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Three arguments (program, mode, file) mean this is a child run started by medianRun.
    if (args.size() == 3)
        return measure(args.at(1), args.at(2));
    return compare();
}

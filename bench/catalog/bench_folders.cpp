// Benchmark: a real collection's size in the transform editor. 500 batch files below 1,010 folders listed for a
// registration from a folder and registered in one write; the batch search of 500 rows over the same tree (1,001
// folders) by its index of file names, beside one existence test per folder per row, as the search did before.
#include "catalog/Catalog.h"
#include "catalog/CatalogTransfer.h"
#include "catalogui/BatchListing.h"
#include "catalogui/TForm4.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// The number of batch files made by makeTree. Both the listing and the registration check against
// it.
constexpr int kFiles = 500;
constexpr int kRuns = 5;

// 10 folders of 10 folders of 9 (1,010 folders below the root, 900 of them leaves), a batch file with a title and
// control lines in 5 leaves of every 9.
QStringList makeTree(const QString &root)
{
    QStringList files;
    for (int a = 0; a < 10; ++a) {
        for (int b = 0; b < 10; ++b) {
            for (int c = 0; c < 9; ++c) {
                const QString folder = root + QStringLiteral("/作者%1/分類 %2/版%3").arg(a).arg(b).arg(c);
                QDir().mkpath(folder);
                // There are 100 groups of 9 leaves with 5 files each, which gives exactly 500, so
                // the kFiles cap is reached only at the last group. Files are numbered by a
                // running index: 変形0.bat, 変形1.bat and so on.
                if (files.size() < kFiles && c < 5) {
                    const QString file = folder + QStringLiteral("/変形%1.bat").arg(files.size());
                    QFile f(file);
                    if (!f.open(QIODevice::WriteOnly))
                        qFatal("cannot write %s", qPrintable(file));
                    f.write("@REM title\r\nREM #jww\r\nREM #cd\r\nREM #e\r\n");
                    files.append(file);
                }
            }
        }
    }
    return files;
}

// Takes the vector by value, so sorting leaves the caller's copy untouched. With kRuns = 5, this
// returns element 2 of the sorted values.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Returns elapsed wall-clock time in fractional milliseconds, taken from nanoseconds.
template <typename Work> double timedMs(Work &&work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

// Each run times the listing together with markRegistered. It then registers the listed files into
// a new catalog file made in that run, so every registration starts on its own freshly made table.
void listAndRegister(const QString &root, const QString &scratch)
{
    std::vector<double> listed, registered;
    for (int run = 0; run < kRuns; ++run) {
        BatchListing listing;
        listed.push_back(timedMs([&] {
            // The callback passed here always returns false.
            listing = listBatchFiles(root, [] { return false; });
            markRegistered(listing.files, {});
        }));
        // The count is checked outside the timed work, so a partial listing is never reported as a
        // timing.
        if (listing.files.size() != kFiles)
            qFatal("listed %lld files", qlonglong(listing.files.size()));
        QVector<NewTransform> transforms;
        for (const ListedBatch &f : std::as_const(listing.files))
            transforms.append({f.name, f.path, QStringLiteral("作者"), f.header.title, QStringLiteral("線,作図")});
        const QString file = scratch + QStringLiteral("/run%1.s3db").arg(run);
        Catalog catalog(QStringLiteral("bench"));
        if (!catalog.open(file))
            qFatal("cannot open the catalog");
        catalog.MakeDataTable();
        ImportReport report;
        registered.push_back(timedMs([&] { report = registerTransforms(catalog, transforms); }));
        if (report.failure != ImportReport::Failure::None || report.added != kFiles)
            qFatal("registration failed");
    }
    std::printf("registration from a folder, %d files below 1,010 folders: listed in %.1f ms, registered in %.1f ms "
                "(median of %d)\n",
                kFiles, median(listed), median(registered), kRuns);
}

// The inner block fills a catalog whose rows carry only upper-cased file names, and it closes that
// Catalog before the editor opens the same file. The editor then selects every row, builds its
// folder tree from root with TreeMake, and times BatSearchFromTreeView over those rows.
void batchSearch(const QString &root, const QStringList &files, const QString &scratch)
{
    const QString file = scratch + QStringLiteral("/search.s3db");
    {
        Catalog catalog(QStringLiteral("fill"));
        if (!catalog.open(file))
            qFatal("cannot open the catalog");
        catalog.MakeDataTable();
        QVector<SqlStatement> rows;
        for (int i = 0; i < files.size(); ++i)
            rows.append(Catalog::insertGaihen(i + 1, {{}, QFileInfo(files.at(i)).fileName().toUpper()}));
        if (!catalog.execAll(rows))
            qFatal("cannot fill the catalog");
    }
    TForm4 editor;
    editor.DBFile = file;
    editor.show();
    editor.SG1->selectAll();
    editor.GFold = folderWithSeparator(root);
    editor.TreeMake();
    const double indexed = timedMs([&] { editor.BatSearchFromTreeView(); });
    // If row 0 column 2 or the last row's column 1 is empty, the program stops before reporting
    // the time of a search that found nothing.
    if (editor.model()->text(0, 2).isEmpty() || editor.model()->text(kFiles - 1, 1).isEmpty())
        qFatal("the search found nothing");
    // The search before: one existence test per collected folder per row, until the name is found.
    int found = 0;
    const double perFolder = timedMs([&] {
        // For each file, tests the tree's folders in order and stops at the first hit. This costs
        // up to 500 × TreeView1.count() existence tests, and found counts the hits.
        for (const QString &path : files) {
            const QString name = QFileInfo(path).fileName();
            for (int n = 0; n < editor.TreeView1.count(); ++n) {
                if (QFileInfo::exists(editor.GetTreePath(n) + name)) {
                    ++found;
                    break;
                }
            }
        }
    });
    std::printf("batch search, %d rows over %d folders: %.1f ms by the index of file names; one existence test per "
                "folder per row: %.1f ms (%d found)\n",
                kFiles, editor.TreeView1.count(), indexed, perFolder, found);
}
} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is forced here, even if one is already set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The tree and both scratch catalogs are deleted when dir goes out of scope at the end of
    // main.
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("集"));
    const QStringList files = makeTree(root);
    listAndRegister(root, dir.path());
    batchSearch(root, files, dir.path());
    return 0;
}

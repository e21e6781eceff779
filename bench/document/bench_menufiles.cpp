// Benchmark: tab page creation and menu files whose few lines ask for many controls, against the goals
// of 1,000 pages within 50 ms and at least 10,000 elements (element controls and tab pages) per second; and
// closing a menu of many tab pages, which must take time in proportion to the pages (goal: 100,000 pages
// within 2 s).
#include "BenchPage.h"
#include "BenchProcess.h"
#include "common/TextFile.h"
#include "document/TFormData.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Processor milliseconds of one tab control with n pages, median of five.
qint64 tabMs(int n)
{
    QList<qint64> times;
    for (int run = 0; run < 5; ++run) {
        Page p;
        const qint64 start = BenchProcess::cpuMs();
        p.document.AddDataTab(8, 8, 200, 100, 12, 0, n, QStringLiteral("タブ"));
        QApplication::processEvents();
        times.append(BenchProcess::cpuMs() - start);
    }
    std::sort(times.begin(), times.end());
    return times.at(2);
}

// Processor milliseconds of emptying a shown document of count tab controls of 1,000 pages each.
qint64 closeMs(int count)
{
    Page p;
    for (int i = 0; i < count; ++i)
        p.document.AddDataTab(8 + i, 8, 200, 100, 12, 0, 1000, QStringLiteral("タブ"));
    QApplication::processEvents();
    const qint64 start = BenchProcess::cpuMs();
    p.document.DataFree();
    QApplication::processEvents();
    return BenchProcess::cpuMs() - start;
}

// Element controls and tab pages of a loaded document.
qint64 controlCount(const TFormData &d)
{
    qint64 count = d.EntN;
    for (int i = 0; i < d.EntTabN; ++i)
        count += d.EntTab.at(i)->count();
    return count;
}

void loadFile(const char *what, const QStringList &lines)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("m.krd"));
    if (!TextFile::writeLines(file, lines))
        return;
    Page p;
    QElapsedTimer wall;
    wall.start();
    const qint64 start = BenchProcess::cpuMs();
    (void)p.document.FileOpen(file);
    QApplication::processEvents();
    const qint64 ms = std::max<qint64>(BenchProcess::cpuMs() - start, 1);
    const qint64 controls = controlCount(p.document);
    std::printf("%-38s %7lld bytes %6lld ms (wall %6lld) %6lld controls %7lld per second\n", what,
                static_cast<long long>(QFile(file).size()), static_cast<long long>(ms),
                static_cast<long long>(wall.elapsed()), static_cast<long long>(controls),
                static_cast<long long>(controls * 1000 / ms));
}

QStringList repeated(int count, const QStringList &block)
{
    QStringList lines{QString::number(count)};
    for (int i = 0; i < count; ++i)
        lines.append(block);
    return lines;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int n : {100, 300, 1000})
        std::printf("tab control with %4d pages: %lld ms of processor time%s\n", n, static_cast<long long>(tabMs(n)),
                    n == 1000 ? " (goal 50 ms)" : "");
    for (int count : {1, 10, 100})
        std::printf("closing %3d tab controls of 1,000 pages: %lld ms of processor time%s\n", count,
                    static_cast<long long>(closeMs(count)), count == 100 ? " (goal 2,000 ms)" : "");
    const QStringList tab{"103 [タブ]", "0", "0", "100", "100", "12", "0", "1000000", "a|b"};
    loadFile("14 tab controls, 1,000,000 pages each", repeated(14, tab));
    // A table's cell lines follow it, so its huge counts swallow the rest of the file: one control.
    const QStringList table{"7 [表]", "0", "0", "100", "100", "1", "1000000", "1000000", "12", "0", "0", "", "Panel1"};
    loadFile("100 tables, 1,000,000 x 1,000,000", repeated(100, table));
    // A list's item count swallows the rest of the file likewise.
    const QStringList list{"5 [リストボックス]", "0", "0", "100", "100", "12", "0", "0", "", "2147483647", "Panel1"};
    loadFile("100 lists of 2147483647 items", repeated(100, list));
    const QStringList text{"1 [文字]", "0", "8", "8", "12", "0", "文字", "", "Panel1"};
    loadFile("10,000 texts", repeated(10000, text));
    const QStringList button{"3 [ボタン]", "0", "2147483647", "-2147483648",  "2147483647", "2147483647",
                             "12",         "b", "",           "PA-2147483648"};
    loadFile("1,000 buttons at the integer ends", repeated(1000, button));
    QStringList nested{"10000"};
    for (int i = 0; i < 5000; ++i)
        nested.append({"100 [パネル]", "0", "0", "50", "50", "0"});
    for (int i = 0; i < 5000; ++i)
        nested.append({"1 [文字]", "0", "1", "1", "12", "0", "文字", "", "PA5000"});
    loadFile("5,000 texts in the last of 5,000 panels", nested);
    return 0;
}

// Benchmark: the layout editor's history on a 5,000-element menu: 1,000 steps of every sort, their memory, the
// time of a step and of undoing and redoing them all.
#include "BenchPage.h"
#include "BenchProcess.h"
#include "document/TFormData.h"

#include <QApplication>
#include <QPushButton>
#include <cstdio>

namespace {

constexpr int kElements = 5000;
constexpr int kSteps = 1000;

// Every 25 rows a panel holding ten buttons, then texts, lists and tables on the page.
void fill(TFormData &d)
{
    while (d.EntN < kElements) {
        const int block = d.EntN / 25;
        d.SelEnt = d.AddDataPanel((block % 40) * 120, (block / 40) * 120, 110, 110, 0xC0C0C0);
        for (int i = 0; i < 10; ++i)
            d.AddDataBtn(4, 4 + i * 10, 60, 20, 9, QStringLiteral("ボタン%1").arg(d.EntN), d.EntN);
        d.SelEnt = -1;
        for (int i = 0; i < 14 && d.EntN < kElements; ++i) {
            const int x = (block % 40) * 120 + i * 7;
            const int y = (block / 40) * 120 + 112;
            if (i % 3 == 0)
                d.AddDataText(x, y, 9, 0, QStringLiteral("見出し%1").arg(d.EntN), d.EntN);
            else if (i % 3 == 1)
                d.AddDataList(x, y, 80, 60, 9, 0, 0xFFFFFF, QStringLiteral("1:寸法線\t2:線種\t3:建具"));
            else
                d.AddDataMat(x, y, 120, 60, 1, 3, 3, 9, 0, 0xFFFFFF, QString());
        }
    }
}

// One step of each sort in turn: a move of one row, a caption changed, an element added, one deleted. As in the
// editor, a setting or a deletion is of the selected element.
void step(TFormData &d, int i)
{
    const int row = (i * 7919) % d.EntN;
    DocumentHistory &h = d.History;
    d.SelEnt = row;
    switch (i % 4) {
    case 0:
        h.beginRow(QStringLiteral("移動"), row);
        d.DataMoveBy(row, 3, 2);
        h.end();
        break;
    case 1:
        h.begin(QStringLiteral("設定"));
        if (auto *button = qobject_cast<QPushButton *>(d.control(row)))
            button->setText(QStringLiteral("変更%1").arg(i));
        else
            d.DataMoveBy(row, 1, 0);
        h.end();
        break;
    case 2:
        h.begin(QStringLiteral("追加"));
        d.SelEnt = -1;
        d.AddDataBtn(10, 10, 80, 30, 12, QStringLiteral("ボタン"), 0);
        h.end();
        break;
    default:
        h.begin(QStringLiteral("削除"));
        d.DataDelete(row);
        h.end();
        break;
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Page p;
    TFormData &d = p.document;
    d.DispMode = false;
    fill(d);
    const QStringList opened = d.FileLines();
    const qint64 rssBefore = BenchProcess::statusKb("VmRSS:");

    qint64 start = BenchProcess::cpuMs();
    for (int i = 0; i < kSteps; ++i)
        step(d, i);
    const qint64 stepsMs = BenchProcess::cpuMs() - start;
    const QStringList edited = d.FileLines();
    const qint64 rssAfter = BenchProcess::statusKb("VmRSS:");

    start = BenchProcess::cpuMs();
    while (d.History.stack().canUndo())
        d.History.undo();
    const qint64 undoMs = BenchProcess::cpuMs() - start;
    const bool undoneToOpened = d.FileLines() == opened;
    start = BenchProcess::cpuMs();
    while (d.History.stack().canRedo())
        d.History.redo();
    const qint64 redoMs = BenchProcess::cpuMs() - start;
    const bool redoneToEdited = d.FileLines() == edited;

    std::printf("history of %d steps on a %d-element menu (%d rows at the end)\n", d.History.stack().count(), kElements,
                d.EntN);
    std::printf("  memory the steps hold: %.2f MB; resident growth over the steps: %.2f MB\n",
                double(d.History.memoryUse()) / 1e6, double(rssAfter - rssBefore) / 1e3);
    std::printf("  %d steps taken in %lld ms of processor time (%.2f ms a step; a step reads the rows it may "
                "change: the selected one, what lies in it, the new ones)\n",
                kSteps, stepsMs, double(stepsMs) / kSteps);
    std::printf("  undo all: %lld ms, back to the opened menu: %s; redo all: %lld ms, back to the edited menu: %s\n",
                undoMs, undoneToOpened ? "yes" : "NO", redoMs, redoneToEdited ? "yes" : "NO");
    return undoneToOpened && redoneToEdited ? 0 : 1;
}

// The menu document in display mode: transform numbers of entries and what a press on an element runs.
#include "document/TFormData.h"

#include "common/UnitFunc.h"
#include "document/DocumentHost.h"
#include "document/ElementProps.h"
#include "document/ElementText.h"

namespace {
QString trimControls(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

int currentCellNumber(const QTableWidget *grid)
{
    const QTableWidgetItem *cell = grid->item(grid->currentRow(), grid->currentColumn());
    return cell ? TFormData::GetStringNo(cell->text()) : 0;
}
} // namespace

int TFormData::GetStringNo(const QString &s)
{
    const QString t = trimControls(s);
    const qsizetype colon = t.indexOf(u':');
    if (colon < 0)
        return 0;
    return StrToIntN(t.left(colon));
}

int TFormData::GetStringsNo(const QStringList &t, int idx)
{
    if (idx < 0 || idx >= t.size())
        return 0;
    return GetStringNo(t.at(idx));
}

void TFormData::DisplayPress(QWidget *Sender)
{
    int en = -1;
    int tp = 0;
    int no = 0;
    GetEntNo(Sender, en, tp, no);
    if (en < 0)
        return;
    int number = 0;
    switch (tp) {
    case KindText:
    case KindBText:
    case KindButton:
    case KindImage: number = ElementProps::tag(control(en)); break;
    case KindList: number = GetStringsNo(ElementText::itemTexts(EntList.at(no)), EntList.at(no)->currentRow()); break;
    case KindWKen: number = GetStringsNo(ElementText::itemTexts(EntWKen.at(no)), EntWKen.at(no)->currentRow()); break;
    case KindTree: {
        const QTreeWidgetItem *node = EntTree.at(no)->currentItem();
        number = node ? GetStringNo(node->text(0)) : 0;
        break;
    }
    case KindMat: number = currentCellNumber(EntMat.at(no)); break;
    default: break;
    }
    if (number > 0 && Host)
        Host->RunTransform(number);
}

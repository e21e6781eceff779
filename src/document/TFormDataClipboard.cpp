// The menu document's clipboard and deletion: soft delete and pasting copies with their contents.
#include "document/TFormData.h"

#include "document/ElementProps.h"
#include "document/ElementText.h"
#include "document/TKFrame.h"

using namespace ElementProps;

namespace {
bool isElementKind(int code)
{
    return code > 0 && code < KindPanel && TFormData::isKindCode(code);
}

QStringList itemTexts(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

void copyCells(const QTableWidget *from, QTableWidget *to)
{
    for (int c = 0; c < std::min(from->columnCount(), to->columnCount()); ++c)
        to->setColumnWidth(c, from->columnWidth(c));
    for (int r = 0; r < std::min(from->rowCount(), to->rowCount()); ++r) {
        to->setRowHeight(r, from->rowHeight(r));
        for (int c = 0; c < std::min(from->columnCount(), to->columnCount()); ++c)
            if (const QTableWidgetItem *item = from->item(r, c))
                to->setItem(r, c, new QTableWidgetItem(item->text()));
    }
}
} // namespace

void TFormData::DataCopy()
{
    ClpEnt = SelEnt;
}

void TFormData::DataCut()
{
    ClpEnt = SelEnt;
    DataDelete(SelEnt);
}

void TFormData::DataDelete(int n)
{
    if (n < 0 || n >= EntN || Ent.at(n).tp <= 0)
        return;
    TEntList &e = Ent[n];
    e.tp = -e.tp;
    QWidget *c = control(n);
    c->hide();
    if (-e.tp == KindTab) {
        const ElementTabs *tab = EntTab.at(e.no);
        for (int p = 0; p < tab->count(); ++p)
            deleteContents(tab->widget(p));
    } else if (-e.tp > 99) {
        deleteContents(elementsParent(c));
    }
}

// Deletes the live elements that lie directly in holder.
void TFormData::deleteContents(QWidget *holder)
{
    for (int i = 0; i < EntN; ++i) {
        if (!isElementKind(Ent.at(i).tp))
            continue;
        QWidget *c = control(i);
        if (c->parentWidget() != holder)
            continue;
        Ent[i].tp = -Ent[i].tp;
        c->hide();
    }
}

void TFormData::DataPaste()
{
    if (ClpEnt < 0 || ClpEnt >= EntN)
        return;
    const int kind = std::abs(Ent.at(ClpEnt).tp);
    if (kind == 0)
        return;
    const QWidget *source = control(ClpEnt);
    if (kind < KindPanel) {
        pasteElement(ClpEnt, source->x() + 8, source->y() + 8);
        return;
    }
    int target = SelEnt;
    if (SelEnt < 0 || std::abs(Ent.at(SelEnt).tp) < KindPanel) {
        target = pasteElement(ClpEnt, source->x() + 8, source->y() + 8);
        if (target < 0)
            return;
        SelEnt = target;
    }
    pasteContents(ClpEnt, target);
}

// Copies the elements that lie in the source container (live or deleted) into the target container,
// each at its own place; the contents of tab page j go to the target's page j, or to its first page.
void TFormData::pasteContents(int src, int target)
{
    const int rows = EntN;
    QWidget *source = control(src);
    const bool fromTab = std::abs(Ent.at(src).tp) == KindTab;
    ElementTabs *targetTab = Ent.at(target).tp == KindTab ? EntTab.at(Ent.at(target).no) : nullptr;
    for (int i = 0; i < rows; ++i) {
        if (!isElementKind(std::abs(Ent.at(i).tp)))
            continue;
        QWidget *c = control(i);
        if (fromTab) {
            const int page = static_cast<ElementTabs *>(source)->indexOf(c->parentWidget());
            if (page < 0)
                continue;
            if (targetTab) {
                targetTab->setCurrentIndex(0);
                if (page < targetTab->count())
                    targetTab->setCurrentIndex(page);
            }
        } else if (c->parentWidget() != elementsParent(source)) {
            continue;
        }
        pasteElement(i, c->x(), c->y());
    }
}

// Creates a copy of row src at x, y (through the creation operation, so into the selected container)
// with all of the source control's attributes; returns the new row or -1.
int TFormData::pasteElement(int src, int x, int y)
{
    const int no = Ent.at(src).no;
    int n = -1;
    switch (std::abs(Ent.at(src).tp)) {
    case KindText: {
        const QLabel *c = EntText.at(no);
        n = AddDataText(x, y, fontSize(c), textColor(c), c->text(), tag(c));
        break;
    }
    case KindBText: {
        const QLabel *c = EntBText.at(no);
        n = AddDataBText(x, y, c->width(), c->height(), fontSize(c), textColor(c), backColor(c), c->text(), tag(c));
        break;
    }
    case KindButton: {
        const ElementButton *c = EntBtn.at(no);
        n = AddDataBtn(x, y, c->width(), c->height(), fontSize(c), c->text(), tag(c));
        break;
    }
    case KindImage: {
        const PictureBox *c = EntImage.at(no);
        n = AddDataImage(x, y, c->width(), c->height(), c->stretch(), c->proportional(), hint(c), tag(c));
        break;
    }
    case KindList: {
        const ElementListBox *c = EntList.at(no);
        n = AddDataList(x, y, c->width(), c->height(), fontSize(c), textColor(c), backColor(c),
                        ElementText::joined(itemTexts(c)));
        break;
    }
    case KindTree: {
        const ElementTree *c = EntTree.at(no);
        n = AddDataTree(x, y, c->width(), c->height(), fontSize(c), textColor(c), backColor(c), hint(c));
        break;
    }
    case KindMat: {
        const ElementGrid *c = EntMat.at(no);
        n = AddDataMat(x, y, c->width(), c->height(), gridLineWidth(c), c->columnCount(), c->rowCount(), fontSize(c),
                       textColor(c), backColor(c), hint(c));
        break;
    }
    case KindKen: {
        const TKFrame *c = EntKen.at(no);
        n = AddDataKen(x, y, c->width(), c->height(), fontSize(c), textColor(c), backColor(c));
        break;
    }
    case KindWKen: {
        const ElementListBox *c = EntWKen.at(no);
        n = AddDataWKen(x, y, c->width(), c->height(), fontSize(c), textColor(c), backColor(c), hint(c));
        break;
    }
    case KindPanel: {
        const QFrame *c = EntPanel.at(no);
        n = AddDataPanel(x, y, c->width(), c->height(), backColor(c));
        break;
    }
    case KindGroup: {
        const QGroupBox *c = EntGrp.at(no);
        n = AddDataGrp(x, y, c->width(), c->height(), fontSize(c), backColor(c), c->title());
        break;
    }
    case KindScroll: {
        const ScrollBox *c = EntScr.at(no);
        n = AddDataScr(x, y, c->width(), c->height(), backColor(c));
        break;
    }
    case KindTab: {
        const ElementTabs *c = EntTab.at(no);
        n = AddDataTab(x, y, c->width(), c->height(), fontSize(c), GetTabPosN(c->tabPosition()), c->count(), hint(c));
        break;
    }
    default: break;
    }
    if (n >= 0)
        copyAfterCreation(src, n);
    return n;
}

// What creation does not take: the explanation of texts, buttons and lists, and a table's cells,
// column widths and row heights.
void TFormData::copyAfterCreation(int src, int n)
{
    switch (std::abs(Ent.at(src).tp)) {
    case KindText:
    case KindBText:
    case KindButton:
    case KindList: setHint(control(n), hint(control(src))); break;
    case KindMat: copyCells(EntMat.at(Ent.at(src).no), EntMat.at(Ent.at(n).no)); break;
    default: break;
    }
}

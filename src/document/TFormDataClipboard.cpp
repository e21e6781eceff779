// The menu document's clipboard and deletion: soft delete and pasting copies with their contents.
#include "document/TFormData.h"

#include "document/ElementKinds.h"

namespace {
bool isElementKind(int code)
{
    return code > 0 && code < KindPanel && TFormData::isKindCode(code);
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
    } else if (holdsOthers(-e.tp)) {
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
    const int kind = std::abs(Ent.at(src).tp);
    ElementValues v = elementValues(src);
    v.x = x;
    v.y = y;
    const int n = elementKind(kind)->create(*this, v);
    if (n >= 0 && kind == KindMat)
        copyCells(EntMat.at(Ent.at(src).no), EntMat.at(Ent.at(n).no));
    return n;
}

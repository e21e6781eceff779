// The menu document's geometry: extent, resizing, the selection frame and the insertion container.
#include "document/TFormData.h"

#include "document/ElementProps.h"

// Finds the page's extent from the controls that sit directly on Page and whose row code passes
// isKindCode; controls inside containers do not count. For example, a control at x 100 with width
// 50 raises MaxX to 150.
void TFormData::DataMax()
{
    // Both values start at 10, so an empty page still has an extent of 10 by 10.
    MaxX = 10;
    MaxY = 10;
    for (int i = 0; i < EntN; ++i) {
        if (!isKindCode(Ent.at(i).tp))
            continue;
        const QWidget *c = control(i);
        // A row without a control is skipped, and so is a control parented anywhere but Page.
        if (!c || c->parentWidget() != Page)
            continue;
        MaxX = std::max(MaxX, c->x() + c->width());
        MaxY = std::max(MaxY, c->y() + c->height());
    }
}

void TFormData::DataResize(int n, int x, int y, int w, int h)
{
    if (n < 0 || n >= EntN || Ent.at(n).tp <= KindText)
        return;
    TEntList &e = Ent[n];
    // Each value is clamped before it is stored in the row and passed to the control, so the entry
    // and the widget geometry stay equal.
    e.x = x = ElementProps::clampCoordinate(x);
    e.y = y = ElementProps::clampCoordinate(y);
    e.w = w = ElementProps::clampCoordinate(w);
    e.h = h = ElementProps::clampCoordinate(h);
    // A row without a control only has its entry updated.
    if (QWidget *c = control(n))
        c->setGeometry(x, y, w, h);
}

// Draws the frame as SH1, a rectangle 2 pixels outside the selected entry, and SH2 to SH5, 8 by 8
// handles centred on its corners. For example, entry (10,20,100,30) gives frame (8,18,104,34), SH2
// at (4,14) and SH5 at (108,48).
void TFormData::SelectBoxOn()
{
    // Hiding first means every early return leaves no frame on screen and SelBoxF false.
    SelectBoxOff();
    if (SelEnt < 0 || SelEnt >= EntN || !SH1)
        return;
    const TEntList &e = Ent.at(SelEnt);
    QWidget *shapes[] = {SH1, SH2, SH3, SH4, SH5};
    // The shapes go into the entry's pa widget, so the entry coordinates line up with the element.
    for (QWidget *s : shapes)
        s->setParent(e.pa);
    for (int i = 1; i < 5; ++i)
        shapes[i]->resize(8, 8);
    const QRect frame(e.x - 2, e.y - 2, e.w + 4, e.h + 4);
    SH1->setGeometry(frame);
    SH2->move(frame.left() - 4, frame.top() - 4);
    SH3->move(frame.left() + frame.width() - 4, frame.top() - 4);
    SH4->move(frame.left() - 4, frame.top() + frame.height() - 4);
    SH5->move(frame.left() + frame.width() - 4, frame.top() + frame.height() - 4);
    for (QWidget *s : shapes) {
        s->raise();
        s->show();
    }
    // SelBoxF lets DataMoveBy redraw the frame after a move.
    SelBoxF = true;
}

void TFormData::SelectBoxOff()
{
    for (QWidget *s : {SH1, SH2, SH3, SH4, SH5})
        if (s)
            s->hide();
    SelBoxF = false;
}

// Hides the shapes and moves them back onto Page. Otherwise, deleting a container control they
// were parented to would delete them with it, because Qt deletes child widgets.
void TFormData::parkShapes()
{
    SelectBoxOff();
    if (!Page)
        return;
    for (QWidget *s : {SH1, SH2, SH3, SH4, SH5})
        if (s && s->parentWidget() != Page)
            s->setParent(Page);
}

// Returns the widget for new elements. That is F with no valid selection, the current page of a
// selected tab control (or the control itself if it has no page), or a selected container's
// control. For any other selection it is the selected element's parent widget. A deleted selection
// is cleared, and the frame follows the outcome.
QWidget *TFormData::SetCurrentSelParent()
{
    QWidget *result = F;
    if (SelEnt >= 0 && SelEnt < EntN) {
        const TEntList &e = Ent.at(SelEnt);
        QWidget *c = control(SelEnt);
        if (e.tp <= 0) {
            SelEnt = -1;
        } else if (e.tp == KindTab) {
            QWidget *page = EntTab.at(e.no)->currentWidget();
            result = page ? page : c;
        } else if (holdsOthers(e.tp)) {
            result = c;
        } else {
            // The container that holds the element becomes the selection; on the page there is none.
            int tp = 0;
            int no = 0;
            result = c->parentWidget();
            GetEntNo(containerOf(result), SelEnt, tp, no);
        }
    }
    if (SelEnt >= 0)
        SelectBoxOn();
    else
        SelectBoxOff();
    return result;
}

void TFormData::DataMoveBy(int n, int dx, int dy)
{
    if (n < 0 || n >= EntN || Ent.at(n).tp <= 0)
        return;
    TEntList &e = Ent[n];
    // Clamps first, then floors at 0. For example, x 5 moved by -20 ends at 0, so an element never
    // lands left of or above its holder.
    e.x = std::max(0, ElementProps::clampCoordinate(e.x + dx));
    e.y = std::max(0, ElementProps::clampCoordinate(e.y + dy));
    control(n)->move(e.x, e.y);
    if (SelBoxF)
        SelectBoxOn();
}

// Returns the live row after or before from in document order, wrapping around. It returns -1 with
// no live rows, and the first or last row when from is not in the order.
int TFormData::NextElement(int from, bool forward) const
{
    // The live rows in the document's order: each page element, and after a container what lies in it.
    const auto holders = holderMap();
    QVector<int> order;
    QMap<std::pair<int, int>, QVector<int>> contents;
    for (int i = 0; i < EntN; ++i) {
        if (Ent.at(i).tp <= 0)
            continue;
        // Rows on Page, on F (row -2) or under an unknown parent have a negative row and are
        // listed at the top level.
        const ElementHolder h = holders.value(control(i)->parentWidget(), {-1, -1});
        if (h.row < 0)
            order.append(i);
        else
            contents[{h.row, h.page}].append(i);
    }
    QVector<int> all;
    for (int row : std::as_const(order)) {
        all.append(row);
        // A container's contents: its own holder (page -1) or its tab pages from the first, in order.
        for (auto it = contents.lowerBound({row, -1}); it != contents.cend() && it.key().first == row; ++it)
            all.append(*it);
    }
    if (all.isEmpty())
        return -1;
    const qsizetype at = all.indexOf(from);
    if (at < 0)
        return forward ? all.first() : all.last();
    // Adding size-1 steps backward without going negative. For example, with 4 rows, index 0 goes
    // back to (0+3)%4 = 3, the last row.
    return all.at((at + (forward ? 1 : all.size() - 1)) % all.size());
}

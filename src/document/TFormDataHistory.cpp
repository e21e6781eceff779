// The menu document's rows as the edit history keeps them: taking their state, and bringing it back in place.
#include "document/TFormData.h"

#include "document/ElementProps.h"
#include "document/ElementText.h"
#include "document/TKFrame.h"

using namespace ElementProps;

namespace {
bool isContainerKind(int kind)
{
    return kind >= KindPanel && kind <= KindTab;
}

QStringList pageCaptions(const ElementTabs *tabs)
{
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions.append(tabs->tabText(i));
    return captions;
}

template <class W> void setTextIfOther(W *c, const QString &text)
{
    if (c->text() != text)
        c->setText(text);
}
} // namespace

template <class Fn> void TFormData::withKindList(int kind, Fn &&fn)
{
    switch (kind) {
    case KindText: fn(EntText, EntTextN); break;
    case KindBText: fn(EntBText, EntBTextN); break;
    case KindButton: fn(EntBtn, EntBtnN); break;
    case KindImage: fn(EntImage, EntImageN); break;
    case KindList: fn(EntList, EntListN); break;
    case KindTree: fn(EntTree, EntTreeN); break;
    case KindMat: fn(EntMat, EntMatN); break;
    case KindKen: fn(EntKen, EntKenN); break;
    case KindWKen: fn(EntWKen, EntWKenN); break;
    case KindPanel: fn(EntPanel, EntPanelN); break;
    case KindGroup: fn(EntGrp, EntGrpN); break;
    case KindScroll: fn(EntScr, EntScrN); break;
    case KindTab: fn(EntTab, EntTabN); break;
    default: break;
    }
}

int TFormData::kindCount(int kind) const
{
    int count = 0;
    const_cast<TFormData *>(this)->withKindList(kind, [&count](auto &, int &n) { count = n; });
    return count;
}

QStringList TFormData::gridLines(const ElementGrid *grid)
{
    QStringList lines;
    for (int i = 0; i < grid->columnCount(); ++i)
        lines.append(QString::number(grid->columnWidth(i)));
    for (int j = 0; j < grid->rowCount(); ++j)
        lines.append(QString::number(grid->rowHeight(j)));
    for (int j = 0; j < grid->rowCount(); ++j)
        for (int i = 0; i < grid->columnCount(); ++i)
            lines.append(grid->item(j, i) ? grid->item(j, i)->text() : QString());
    return lines;
}

void TFormData::setGridLines(ElementGrid *grid, const QStringList &lines)
{
    const int cols = grid->columnCount();
    const int rows = grid->rowCount();
    for (int i = 0; i < cols; ++i)
        grid->setColumnWidth(i, lines.value(i).toInt());
    for (int j = 0; j < rows; ++j)
        grid->setRowHeight(j, lines.value(cols + j).toInt());
    grid->clearContents();
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i)
            if (const QString cell = lines.value(cols + rows + j * cols + i); !cell.isEmpty())
                grid->setItem(j, i, new QTableWidgetItem(cell));
}

// --- taking the state

// Every widget that holds elements, with the holder it stands for.
QHash<const QWidget *, ElementHolder> TFormData::holderMap() const
{
    QHash<const QWidget *, ElementHolder> holders{{Page, {-1, -1}}, {F, {-2, -1}}};
    for (int i = 0; i < EntN; ++i) {
        const int kind = std::abs(Ent.at(i).tp);
        if (!isContainerKind(kind))
            continue;
        QWidget *c = control(i);
        if (kind == KindTab) {
            const auto *tabs = static_cast<const ElementTabs *>(c);
            for (int p = 0; p < tabs->count(); ++p)
                holders.insert(tabs->widget(p), {i, p});
        } else {
            holders.insert(elementsParent(c), {i, -1});
        }
    }
    return holders;
}

RowState TFormData::rowState(int n, const QHash<const QWidget *, ElementHolder> &holders) const
{
    const TEntList &e = Ent.at(n);
    RowState s;
    s.tp = e.tp;
    s.no = e.no;
    s.entry = QRect(e.x, e.y, e.w, e.h);
    const QWidget *c = control(n);
    if (!c) {
        s.holder = {-2, -1};
        return s;
    }
    s.geometry = c->geometry();
    s.holder = holders.value(c->parentWidget(), {-1, -1});
    s.values = elementValues(n);
    if (std::abs(e.tp) == KindMat)
        s.cells = gridLines(static_cast<const ElementGrid *>(c));
    if (std::abs(e.tp) == KindTab)
        s.pageCaptions = pageCaptions(static_cast<const ElementTabs *>(c));
    return s;
}

DocumentSnapshot TFormData::snapshot(const QVector<int> &rows) const
{
    DocumentSnapshot s{EntN, SelEnt, ClpEnt, {}};
    const auto holders = holderMap();
    if (rows.isEmpty()) {
        for (int i = 0; i < EntN; ++i)
            s.rows.insert(s.rows.cend(), i, rowState(i, holders));
    }
    for (int row : rows)
        if (row >= 0 && row < EntN)
            s.rows.insert(row, rowState(row, holders));
    return s;
}

// --- bringing it back

bool TFormData::isAt(const DocumentSnapshot &s) const
{
    if (EntN != s.rowCount)
        return false;
    const auto holders = holderMap();
    for (auto it = s.rows.cbegin(); it != s.rows.cend(); ++it)
        if (it.key() >= EntN || !(rowState(it.key(), holders) == *it))
            return false;
    return true;
}

bool TFormData::canRestore(const DocumentSnapshot &target) const
{
    QHash<int, int> counts;
    const auto count = [&](int kind) -> int & {
        if (!counts.contains(kind))
            counts.insert(kind, kindCount(kind));
        return counts[kind];
    };
    for (int i = EntN - 1; i >= target.rowCount; --i) {
        const TEntList &e = Ent.at(i);
        if (e.tp == 0 || e.no != --count(std::abs(e.tp)))
            return false;
    }
    for (int i = EntN; i < target.rowCount; ++i) {
        const RowState s = target.rows.value(i);
        if (!target.rows.contains(i) || s.tp == 0 || s.no != count(std::abs(s.tp))++)
            return false;
    }
    for (auto it = target.rows.cbegin(); it != target.rows.cend(); ++it) {
        const int row = it.key();
        if (row >= std::min(EntN, target.rowCount) || it->tp == 0)
            continue;
        const TEntList &e = Ent.at(row);
        if (e.no != it->no || (e.tp != 0 && std::abs(e.tp) != std::abs(it->tp)))
            return false;
        if (!slotControl(std::abs(it->tp), it->no))
            return false;
    }
    return true;
}

void TFormData::restore(const DocumentSnapshot &target)
{
    parkShapes();
    while (EntN > target.rowCount)
        dropLastRow();
    for (int i = EntN; i < target.rowCount; ++i) {
        const RowState &s = target.rows[i];
        SelEnt = -1;
        elementKind(std::abs(s.tp))->create(*this, s.values);
    }
    // Containers first, so that the tab pages are there before the elements that lie on them come back.
    for (bool containers : {true, false})
        for (auto it = target.rows.cbegin(); it != target.rows.cend(); ++it)
            if (isContainerKind(std::abs(it->tp)) == containers)
                restoreRow(it.key(), *it);
    SelEnt = target.selEnt >= 0 && target.selEnt < EntN && Ent.at(target.selEnt).tp > 0 ? target.selEnt : -1;
    ClpEnt = target.clpEnt < EntN ? target.clpEnt : -1;
    DataMax();
    if (SelEnt >= 0 && !DispMode)
        SelectBoxOn();
}

// Removes the last row with its control, which is the last of its kind.
void TFormData::dropLastRow()
{
    const int n = EntN - 1;
    QWidget *c = control(n);
    withKindList(std::abs(Ent.at(n).tp), [](auto &list, int &count) {
        list.removeLast();
        --count;
    });
    delete c;
    Ent[n] = TEntList{};
    EntN = n;
}

QWidget *TFormData::holderWidget(const ElementHolder &h) const
{
    if (h.row == -2)
        return F;
    QWidget *c = h.row >= 0 && h.row < EntN && isContainerKind(std::abs(Ent.at(h.row).tp)) ? control(h.row) : nullptr;
    if (!c)
        return Page;
    if (auto *tabs = dynamic_cast<ElementTabs *>(c))
        return tabs->widget(h.page) ? tabs->widget(h.page) : Page;
    return elementsParent(c);
}

void TFormData::restoreRow(int n, const RowState &s)
{
    if (s.tp == 0) {
        if (QWidget *c = control(n)) {
            c->hide();
            c->setParent(F);
        }
        Ent[n] = TEntList{0, s.no, s.entry.x(), s.entry.y(), s.entry.width(), s.entry.height(), F};
        return;
    }
    const int kind = std::abs(s.tp);
    QWidget *c = slotControl(kind, s.no);
    QWidget *holder = holderWidget(s.holder);
    if (c->parentWidget() != holder)
        c->setParent(holder);
    applyValues(kind, c, s);
    c->setGeometry(s.geometry);
    Ent[n] = TEntList{s.tp, s.no, s.entry.x(), s.entry.y(), s.entry.width(), s.entry.height(), holder};
    c->setVisible(s.tp > 0);
}

// Sets what differs between the control and the state; a kind's own parts as its dialog sets them.
void TFormData::applyValues(int kind, QWidget *c, const RowState &s)
{
    const ElementValues &v = s.values;
    if (tag(c) != v.gno)
        setTag(c, v.gno);
    if (fontSize(c) != v.siz)
        setFontSize(c, v.siz);
    if (textColor(c) != v.col)
        setTextColor(c, v.col);
    if (backColor(c) != v.bcol)
        setBackColor(c, v.bcol);
    const bool hintChanged = hint(c) != v.exp;
    switch (kind) {
    case KindText:
    case KindBText: setTextIfOther(static_cast<QLabel *>(c), v.txt); break;
    case KindButton: setTextIfOther(static_cast<ElementButton *>(c), v.txt); break;
    case KindImage: {
        auto *picture = static_cast<PictureBox *>(c);
        picture->setStretch(v.fit);
        picture->setProportional(v.prp);
        if (hintChanged)
            static_cast<void>(ShowPicture(picture, v.exp)); // a picture that cannot be shown is logged and framed
        break;
    }
    case KindList:
        if (auto *list = static_cast<ElementListBox *>(c); ElementText::itemTexts(list) != v.lines) {
            list->clear();
            list->addItems(v.lines);
        }
        break;
    case KindTree:
        if (auto *tree = static_cast<ElementTree *>(c); hintChanged) {
            setHint(tree, v.exp);
            ElementText::buildTree(tree, v.exp);
            tree->expandAll();
            if (tree->topLevelItemCount() > 0)
                tree->setCurrentItem(tree->topLevelItem(0));
        }
        break;
    case KindMat: {
        auto *grid = static_cast<ElementGrid *>(c);
        setGridLineWidth(grid, v.gl);
        grid->setColumnCount(v.cols);
        grid->setRowCount(v.rows);
        if (gridLines(grid) != s.cells)
            setGridLines(grid, s.cells);
        break;
    }
    case KindKen: static_cast<TKFrame *>(c)->PSet(v.siz, v.col, v.bcol); break;
    case KindWKen:
        if (hintChanged) {
            setHint(c, v.exp);
            DataWKenItemUpdate(s.no);
        }
        break;
    case KindGroup: static_cast<QGroupBox *>(c)->setTitle(v.txt); break;
    case KindTab: {
        auto *tabs = static_cast<ElementTabs *>(c);
        tabs->setTabPosition(GetTabPos(v.pos));
        FitTabPages(s.no, v.pages, s.pageCaptions.join(u'|'));
        break;
    }
    default: break;
    }
    if (hint(c) != v.exp)
        setHint(c, v.exp);
}

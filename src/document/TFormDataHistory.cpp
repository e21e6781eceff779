// The menu document's rows as the edit history keeps them: taking their state, and bringing it back in place.
#include "document/TFormData.h"

#include "document/ElementProps.h"

using namespace ElementProps;

// Lists every column width, then every row height, then each cell row by row, with empty text
// where there is no item. For example, 2 columns and 3 rows give 2+3+6 = 11 lines, in the layout
// setGridLines reads back.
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

// Lines missing from the list read as empty, so they give size 0 and no cell. Clearing the
// contents first means a cell stored as empty ends up without an item. For example, with 2 columns
// and 3 rows, cell (1,0) is read from index 2+3+1*2+0 = 7.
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
    // Page stands for the top level (row -1) and F for row -2. Container rows add their own
    // holders below.
    QHash<const QWidget *, ElementHolder> holders{{Page, {-1, -1}}, {F, {-2, -1}}};
    for (int i = 0; i < EntN; ++i) {
        const int kind = std::abs(Ent.at(i).tp);
        if (!holdsOthers(kind))
            continue;
        QWidget *c = control(i);
        if (kind == KindTab) {
            const auto *tabs = static_cast<const ElementTabs *>(c);
            for (int p = 0; p < tabs->count(); ++p)
                holders.insert(tabs->widget(p), {i, p});
        } else {
            // Containers other than tab controls hold their elements in elementsParent(c), not in
            // the control itself. Each tab page is its own holder with its page index.
            holders.insert(elementsParent(c), {i, -1});
        }
    }
    return holders;
}

// Takes the entry rectangle always. The geometry, holder, values and kind extras are taken only
// when the row has a control; a row without one gets holder -2.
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
    if (const ElementKind *kind = elementKind(std::abs(e.tp)); kind->extras)
        s.extras = kind->extras(c);
    return s;
}

// Rows outside 0 to EntN-1 are left out of the snapshot. The row count, selection and clipboard
// are always recorded.
DocumentSnapshot TFormData::snapshot(const QVector<int> &rows) const
{
    DocumentSnapshot s{EntN, SelEnt, ClpEnt, {}};
    const auto holders = holderMap();
    for (int row : rows)
        if (row >= 0 && row < EntN)
            s.rows.insert(row, rowState(row, holders));
    return s;
}

// Returns row n plus every row whose chain of holders leads up to n, so elements in nested
// containers count too. The walk stops at the top level (a negative row) or on reaching n.
QVector<int> TFormData::rowsWithin(int n) const
{
    if (n < 0 || n >= EntN)
        return {};
    QVector<int> rows{n};
    if (!holdsOthers(std::abs(Ent.at(n).tp)))
        return rows;
    const auto holders = holderMap();
    for (int i = 0; i < EntN; ++i) {
        const QWidget *c = control(i);
        for (int at = c ? holders.value(c->parentWidget(), {-1, -1}).row : -1; at >= 0 && i != n;
             at = holders.value(control(at)->parentWidget(), {-1, -1}).row) {
            if (at == n) {
                rows.append(i);
                break;
            }
        }
    }
    return rows;
}

// --- bringing it back

bool TFormData::isAt(const DocumentSnapshot &s) const
{
    // Only the recorded rows are compared; rows that are not in the snapshot may differ.
    if (EntN != s.rowCount)
        return false;
    const auto holders = holderMap();
    for (auto it = s.rows.cbegin(); it != s.rows.cend(); ++it)
        if (it.key() >= EntN || !(rowState(it.key(), holders) == *it))
            return false;
    return true;
}

// Checks that restore can reach target by dropping and appending rows only at the end. Each
// dropped row must hold the last control of its kind, and each appended row must take the next
// number. For example, with 3 panel controls, a dropped panel row must have no 2. Kept rows must
// keep their no and kind, and their control slot must exist.
bool TFormData::canRestore(const DocumentSnapshot &target) const
{
    QHash<int, int> counts;
    // Caches each kind's current control count. The loops below decrement it for drops and
    // increment it for appends, so several rows of one kind are checked in sequence.
    const auto count = [&](int kind) -> int & {
        if (!counts.contains(kind))
            counts.insert(kind, elementKind(kind)->controls.count(*this));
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
        // Rows past either count are covered by the loops above. A target state with code 0 needs
        // no control, because restoreRow only hides it.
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
    // Parks the shapes before dropLastRow deletes any control, so they cannot be deleted with it.
    parkShapes();
    while (EntN > target.rowCount)
        dropLastRow();
    for (int i = EntN; i < target.rowCount; ++i) {
        const RowState &s = target.rows[i];
        // SelEnt is cleared before each creation, so no selected container receives the new
        // control. restoreRow then moves it into its recorded holder.
        SelEnt = -1;
        elementKind(std::abs(s.tp))->create(*this, s.values);
    }
    // Containers first, so that the tab pages are there before the elements that lie on them come back.
    for (bool containers : {true, false})
        for (auto it = target.rows.cbegin(); it != target.rows.cend(); ++it)
            if (holdsOthers(std::abs(it->tp)) == containers)
                restoreRow(it.key(), *it);
    // The selection is kept only if it still names a live row. The clipboard may name a deleted
    // row, since pasting reads the code's absolute value.
    SelEnt = target.selEnt >= 0 && target.selEnt < EntN && Ent.at(target.selEnt).tp > 0 ? target.selEnt : -1;
    ClpEnt = target.clpEnt < EntN ? target.clpEnt : -1;
    DataMax();
    if (SelEnt >= 0 && !DispMode)
        SelectBoxOn();
}

// Removes the last row with its control, which is the last of its kind.
void TFormData::dropLastRow()
{
    // The control is fetched before the kind forgets its last one, so it can still be deleted
    // afterwards.
    const int n = EntN - 1;
    QWidget *c = control(n);
    elementKind(std::abs(Ent.at(n).tp))->controls.dropLast(*this);
    delete c;
    Ent[n] = TEntList{};
    EntN = n;
}

// Maps a holder back to a widget. Row -2 gives F, and a container row gives its tab page or
// elementsParent. Anything else gives Page, including a tab page the control no longer has.
QWidget *TFormData::holderWidget(const ElementHolder &h) const
{
    if (h.row == -2)
        return F;
    QWidget *c = h.row >= 0 && h.row < EntN && holdsOthers(std::abs(Ent.at(h.row).tp)) ? control(h.row) : nullptr;
    if (!c)
        return Page;
    if (auto *tabs = dynamic_cast<ElementTabs *>(c))
        return tabs->widget(h.page) ? tabs->widget(h.page) : Page;
    return elementsParent(c);
}

void TFormData::restoreRow(int n, const RowState &s)
{
    // A state with code 0 hides the control and moves it to F. The row keeps its number and entry
    // rectangle.
    if (s.tp == 0) {
        if (QWidget *c = control(n)) {
            c->hide();
            c->setParent(F);
        }
        Ent[n] = TEntList{0, s.no, s.entry.x(), s.entry.y(), s.entry.width(), s.entry.height(), F};
        return;
    }
    const ElementKind &kind = *elementKind(std::abs(s.tp));
    QWidget *c = kind.controls.at(*this, s.no);
    QWidget *holder = holderWidget(s.holder);
    // Reparents only when the holder differs, so widgets already in place are left alone.
    if (c->parentWidget() != holder)
        c->setParent(holder);
    applyValues(kind, c, s);
    c->setGeometry(s.geometry);
    Ent[n] = TEntList{s.tp, s.no, s.entry.x(), s.entry.y(), s.entry.width(), s.entry.height(), holder};
    // A deleted state (negative code) keeps its control hidden.
    c->setVisible(s.tp > 0);
}

// Sets what differs between the control and the state: the shared values here, the kind's own through its
// record, as its dialog sets them.
void TFormData::applyValues(const ElementKind &kind, QWidget *c, const RowState &s)
{
    // Each shared value is set only where it differs, so a control that is already at its state is
    // not touched.
    const ElementValues &v = s.values;
    if (tag(c) != v.gno)
        setTag(c, v.gno);
    if (fontSize(c) != v.siz)
        setFontSize(c, v.siz);
    if (textColor(c) != v.col)
        setTextColor(c, v.col);
    if (backColor(c) != v.bcol)
        setBackColor(c, v.bcol);
    kind.apply(*this, c, s.no, v, s.extras);
    if (hint(c) != v.exp)
        setHint(c, v.exp);
}

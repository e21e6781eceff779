// Property dialog dispatch for the list, tree, table, pre-set search box and tab control kinds.
#include "dialogs/PropertyDialogs.h"

#include "dialogs/TForm13.h"
#include "dialogs/TForm14.h"
#include "dialogs/TForm15.h"
#include "dialogs/TForm16.h"
#include "dialogs/TFormP3.h"
#include "document/DocumentHost.h"
#include "document/ElementProps.h"
#include "document/ElementText.h"
#include "document/TFormData.h"

using namespace ElementProps;

namespace {

void setLook(QWidget *c, int siz, int col, int bcol)
{
    setFontSize(c, siz);
    setTextColor(c, col);
    setBackColor(c, bcol);
}

// Copies cell texts, column widths and row heights from one grid to another whose cell (c + shift,
// r + shift) stands for the source's cell (c, r), over the target's size; the target's other cells empty.
void copyGrid(const QTableWidget *from, QTableWidget *to, int shift)
{
    // first is the first target column or row that gets a size; back is the first source cell that
    // lands inside the target. With shift 1, target column 0 keeps its width and source (0,0) goes
    // to (1,1); with shift -1, source row 0 is dropped and (1,1) goes to (0,0).
    const int first = std::max(0, shift);
    const int back = std::max(0, -shift);
    // clearContents empties the cells but keeps the target's size; a width or height is set only
    // where the source has that column or row.
    to->clearContents();
    for (int c = first; c < to->columnCount() && c - shift < from->columnCount(); ++c)
        to->setColumnWidth(c, from->columnWidth(c - shift));
    for (int r = first; r < to->rowCount() && r - shift < from->rowCount(); ++r)
        to->setRowHeight(r, from->rowHeight(r - shift));
    for (int r = back; r < from->rowCount() && r + shift < to->rowCount(); ++r) {
        for (int c = back; c < from->columnCount() && c + shift < to->columnCount(); ++c) {
            const QTableWidgetItem *item = from->item(r, c);
            // Empty source cells are left unset in the target rather than copied as empty items.
            if (item && !item->text().isEmpty())
                to->setItem(r + shift, c + shift, new QTableWidgetItem(item->text()));
        }
    }
}

} // namespace

void PropertyDialogs::editList(int en, int no, ElementListBox *c)
{
    TForm13 *d = m_d.Form13;
    // A missing dialog opens nothing, and finishEdit is skipped.
    if (!d)
        return;
    d->DBFile = m_doc.DB;
    d->Picker = m_d.Form8;
    d->MultiPicker = m_d.Form8s;
    d->P_siz = fontSize(c);
    d->P_col1 = textColor(c);
    d->P_col2 = backColor(c);
    // The items are joined into one text for the dialog; on OK the list is rebuilt from
    // ElementText::lines of the edited text.
    d->P_txt = ElementText::joined(ElementText::itemTexts(c));
    d->P_exp = hint(c);
    const bool ok = showDialog(d, en, no);
    if (ok) {
        setLook(c, d->P_siz, d->P_col1, d->P_col2);
        c->clear();
        c->addItems(ElementText::lines(d->P_txt));
        setHint(c, d->P_exp);
    }
    finishEdit(en, false);
}

void PropertyDialogs::editTree(int en, int no, ElementTree *c)
{
    TForm14 *d = m_d.Form14;
    if (!d)
        return;
    d->DBFile = m_doc.DB;
    d->AppPath = m_doc.AppPath;
    d->Picker = m_d.Form8;
    d->MultiPicker = m_d.Form8s;
    d->P_siz = fontSize(c);
    d->P_col1 = textColor(c);
    d->P_col2 = backColor(c);
    // The tree is defined by its hint: the dialog edits that text, and on OK the tree is rebuilt
    // from it.
    d->P_txt = hint(c);
    const bool ok = showDialog(d, en, no);
    if (ok) {
        setLook(c, d->P_siz, d->P_col1, d->P_col2);
        setHint(c, d->P_txt);
        ElementText::buildTree(c, d->P_txt);
        // After the rebuild every branch is expanded, and the first top-level item, if there is
        // one, becomes current.
        c->expandAll();
        if (c->topLevelItemCount() > 0)
            c->setCurrentItem(c->topLevelItem(0));
    }
    finishEdit(en, false);
}

void PropertyDialogs::editTable(int en, int no, ElementGrid *c)
{
    TForm16 *d = m_d.Form16;
    if (!d)
        return;
    d->DBFile = m_doc.DB;
    d->Picker = m_d.Form8;
    d->MultiPicker = m_d.Form8s;
    d->P_gl = gridLineWidth(c);
    d->P_siz = fontSize(c);
    d->P_col1 = textColor(c);
    d->P_col2 = backColor(c);
    d->P_exp = hint(c);
    // The dialog's grid holds the table shifted by one column and one row: copyGrid shifts by 1
    // here and by -1 back, and the table takes the grid's counts minus one.
    d->setGridSize(c->columnCount(), c->rowCount());
    copyGrid(c, d->StringGrid1, 1);
    const bool ok = showDialog(d, en, no);
    if (ok) {
        // The table is resized before copying back, because copyGrid writes only within the
        // target's size.
        c->setColumnCount(d->StringGrid1->columnCount() - 1);
        c->setRowCount(d->StringGrid1->rowCount() - 1);
        setGridLineWidth(c, d->P_gl);
        setLook(c, d->P_siz, d->P_col1, d->P_col2);
        setHint(c, d->P_exp);
        copyGrid(d->StringGrid1, c, -1);
    }
    finishEdit(en, false);
}

void PropertyDialogs::editWKen(int en, int no, ElementListBox *c)
{
    TForm15 *d = m_d.Form15;
    if (!d)
        return;
    // Without a host the dialog gets a null main catalogue.
    d->MainCatalog = m_doc.Host ? m_doc.Host->mainCatalog() : nullptr;
    d->TagPicker = m_d.Form6;
    d->P_siz = fontSize(c);
    d->P_col1 = textColor(c);
    d->P_col2 = backColor(c);
    d->P_txt = hint(c);
    const bool ok = showDialog(d, en, no);
    if (ok) {
        setLook(c, d->P_siz, d->P_col1, d->P_col2);
        setHint(c, d->P_txt);
        // After the new hint is set, the document refreshes the element's items by its slot
        // number.
        m_doc.DataWKenItemUpdate(no);
    }
    finishEdit(en, false);
}

void PropertyDialogs::editTab(int en, int no, ElementTabs *c)
{
    TFormP3 *d = m_d.FormP3;
    if (!d)
        return;
    d->P_txt = hint(c);
    d->P_siz = fontSize(c);
    // The tab position passes through the document's number mapping both ways.
    d->P_pos = TFormData::GetTabPosN(c->tabPosition());
    d->P_tbn = c->count();
    d->PageElements.clear();
    // The dialog gets, page by page, how many elements the document holds on each page.
    for (int i = 0; i < c->count(); ++i)
        d->PageElements.append(int(m_doc.ElementsOn(c->widget(i)).size()));
    const bool ok = showDialog(d, en, no);
    if (ok) {
        setHint(c, d->P_txt);
        setFontSize(c, d->P_siz);
        c->setTabPosition(TFormData::GetTabPos(d->P_pos));
        // The document then fits the pages to the new count, using the edited text.
        m_doc.FitTabPages(no, d->P_tbn, d->P_txt);
    }
    finishEdit(en, ok);
}

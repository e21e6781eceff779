// Property dialog dispatch and the simple kinds: text, text with background, button, image, search box,
// panel, scroll box and group.
#include "dialogs/PropertyDialogs.h"

#include "dialogs/TForm10.h"
#include "dialogs/TForm11.h"
#include "dialogs/TForm12.h"
#include "dialogs/TForm9.h"
#include "dialogs/TFormK.h"
#include "dialogs/TFormP1.h"
#include "dialogs/TFormP2.h"
#include "document/ElementProps.h"
#include "document/PictureFile.h"
#include "document/TFormData.h"
#include "document/TKFrame.h"
#include "ui/DialogPlace.h"
#include "ui/UiService.h"

using namespace ElementProps;

void PropertyDialogs::open(int en)
{
    // Rows without a control are ignored.
    QWidget *c = m_doc.control(en);
    if (!c)
        return;
    // no is the element's slot number, which the dialog shows in its header next to the row.
    const int no = m_doc.Ent[en].no;
    // Each kind has a dialog of its own: the document's kind table cannot name them.
    switch (m_doc.Ent[en].tp) {
    // Each cast relies on the row's kind matching the class of its control.
    case KindText: editText(en, no, static_cast<QLabel *>(c)); break;
    case KindBText: editBText(en, no, static_cast<QLabel *>(c)); break;
    case KindButton: editButton(en, no, static_cast<ElementButton *>(c)); break;
    case KindImage: editImage(en, no, static_cast<PictureBox *>(c)); break;
    case KindList: editList(en, no, static_cast<ElementListBox *>(c)); break;
    case KindTree: editTree(en, no, static_cast<ElementTree *>(c)); break;
    case KindMat: editTable(en, no, static_cast<ElementGrid *>(c)); break;
    case KindKen: editKen(en, no, static_cast<TKFrame *>(c)); break;
    case KindWKen: editWKen(en, no, static_cast<ElementListBox *>(c)); break;
    // Panels and scroll boxes share one dialog; the flag changes only its title.
    case KindPanel: editPanel(en, no, c, false); break;
    case KindGroup: editGroup(en, no, static_cast<QGroupBox *>(c)); break;
    case KindScroll: editPanel(en, no, c, true); break;
    case KindTab: editTab(en, no, static_cast<ElementTabs *>(c)); break;
    // Kinds not listed here open no dialog.
    default: break;
    }
}

bool PropertyDialogs::showDialog(PropertyDialog *dialog, int en, int no)
{
    dialog->P_en = en;
    dialog->P_n = no;
    // Every dialog opens at the document's one shared position, so each appears where the last one
    // was closed.
    DialogPlace::placeAt(dialog, QPoint(m_doc.FrmSx, m_doc.FrmSy), m_doc.F);
    UiService::get().modal(dialog);
    // The position is read back after the modal run, on OK and on cancel alike.
    m_doc.FrmSx = dialog->x();
    m_doc.FrmSy = dialog->y();
    return dialog->OKflag;
}

void PropertyDialogs::finishEdit(int en, bool okTakeSize)
{
    QWidget *c = m_doc.control(en);
    c->update();
    // editText, editButton, editImage, editPanel, editGroup and editTab pass true after OK; every
    // other kind keeps the row's stored size.
    if (okTakeSize) {
        m_doc.Ent[en].w = c->width();
        m_doc.Ent[en].h = c->height();
    }
    // The selection frame is fitted again only while SelBoxF is set.
    if (m_doc.SelBoxF)
        m_doc.SelectBoxOn();
}

void PropertyDialogs::editText(int en, int no, QLabel *c)
{
    // Each edit method keeps the same order: load the exchange fields from the control,
    // showDialog, write the fields back on OK, then finishEdit.
    TForm9 *d = m_d.Form9;
    d->DBFile = m_doc.DB;
    d->Picker = m_d.Form8;
    d->P_gn = tag(c);
    d->P_siz = fontSize(c);
    d->P_col = textColor(c);
    d->P_txt = c->text();
    d->P_exp = hint(c);
    const bool ok = showDialog(d, en, no);
    if (ok) {
        setTag(c, d->P_gn);
        setFontSize(c, d->P_siz);
        setTextColor(c, d->P_col);
        c->setText(d->P_txt);
        setHint(c, d->P_exp);
        // The label is resized to fit its new text and font; finishEdit then stores that size in
        // the row.
        c->adjustSize();
    }
    finishEdit(en, ok);
}

void PropertyDialogs::editBText(int en, int no, QLabel *c)
{
    TForm10 *d = m_d.Form10;
    d->DBFile = m_doc.DB;
    d->Picker = m_d.Form8;
    d->P_gn = tag(c);
    d->P_siz = fontSize(c);
    d->P_col1 = textColor(c);
    d->P_col2 = backColor(c);
    d->P_txt = c->text();
    d->P_exp = hint(c);
    if (showDialog(d, en, no)) {
        setTag(c, d->P_gn);
        setFontSize(c, d->P_siz);
        setTextColor(c, d->P_col1);
        setBackColor(c, d->P_col2);
        c->setText(d->P_txt);
        setHint(c, d->P_exp);
    }
    // The row keeps its stored size here, and the label is not resized.
    finishEdit(en, false);
}

void PropertyDialogs::editButton(int en, int no, ElementButton *c)
{
    TForm11 *d = m_d.Form11;
    d->DBFile = m_doc.DB;
    d->Picker = m_d.Form8;
    d->P_gn = tag(c);
    d->P_siz = fontSize(c);
    d->P_txt = c->text();
    d->P_exp = hint(c);
    const bool ok = showDialog(d, en, no);
    if (ok) {
        setTag(c, d->P_gn);
        setFontSize(c, d->P_siz);
        c->setText(d->P_txt);
        setHint(c, d->P_exp);
    }
    finishEdit(en, ok);
}

void PropertyDialogs::editImage(int en, int no, PictureBox *c)
{
    TForm12 *d = m_d.Form12;
    d->DBFile = m_doc.DB;
    d->Picker = m_d.Form8;
    d->P_gn = tag(c);
    d->P_fil = hint(c);
    d->P_fit = c->stretch();
    d->P_prp = c->proportional();
    // On cancel nothing is applied and the size is not taken.
    if (!showDialog(d, en, no)) {
        finishEdit(en, false);
        return;
    }
    // The picture before the change, so that a newly chosen file can be told from the one already
    // shown.
    const QString before = hint(c);
    setTag(c, d->P_gn);
    c->setStretch(d->P_fit);
    c->setProportional(d->P_prp);
    // The user hears of a picture that cannot be shown when choosing it; the element's own, framed since it
    // was read, is not reported again on every OK.
    if (m_doc.ShowPicture(c, d->P_fil) == PictureFile::Outcome::Failed && d->P_fil != before) {
        UiService::get().message(QStringLiteral("画像を読み込めません。\r\n") + d->P_fil);
        // This path returns before finishEdit, so the control is not repainted and the row keeps
        // its size.
        return;
    }
    // When the picture loaded or was unchanged, the row takes the picture box's size.
    finishEdit(en, true);
}

void PropertyDialogs::editKen(int en, int no, TKFrame *c)
{
    TFormK *d = m_d.FormK;
    d->P_siz = fontSize(c);
    d->P_col1 = textColor(c);
    d->P_col2 = backColor(c);
    if (showDialog(d, en, no)) {
        setFontSize(c, d->P_siz);
        setTextColor(c, d->P_col1);
        setBackColor(c, d->P_col2);
        // The frame gets the same three values again through PSet, after the properties were set
        // on it.
        c->PSet(d->P_siz, d->P_col1, d->P_col2);
    }
    finishEdit(en, false);
}

void PropertyDialogs::editPanel(int en, int no, QWidget *c, bool scrollBox)
{
    TFormP1 *d = m_d.FormP1;
    // The title is set on every showing, because the one dialog serves both kinds.
    d->setWindowTitle(scrollBox ? QStringLiteral("設定｜スクロール") : QStringLiteral("設定｜パネル"));
    d->P_col = backColor(c);
    const bool ok = showDialog(d, en, no);
    if (ok)
        setBackColor(c, d->P_col);
    finishEdit(en, ok);
}

void PropertyDialogs::editGroup(int en, int no, QGroupBox *c)
{
    TFormP2 *d = m_d.FormP2;
    d->P_txt = c->title();
    d->P_siz = fontSize(c);
    d->P_col = backColor(c);
    const bool ok = showDialog(d, en, no);
    if (ok) {
        c->setTitle(d->P_txt);
        setFontSize(c, d->P_siz);
        setBackColor(c, d->P_col);
    }
    finishEdit(en, ok);
}

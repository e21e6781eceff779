// Property dialog dispatch: opens the dialog of an element's kind, loads its exchange fields from the element
// and writes them back into the element after OK.
#pragma once

#include "document/ElementViews.h"

#include <QGroupBox>

class PropertyDialog;
class TFormData;
class TKFrame;
class TForm6;
class TForm8;
class TForm8s;
class TForm9;
class TForm10;
class TForm11;
class TForm12;
class TForm13;
class TForm14;
class TForm15;
class TForm16;
class TFormK;
class TFormP1;
class TFormP2;
class TFormP3;

// The dialogs and pickers the dispatcher works with; the main window creates them once and fills this in.
struct PropertyDialogSet {
    TForm9 *Form9 = nullptr;
    TForm10 *Form10 = nullptr;
    TForm11 *Form11 = nullptr;
    TForm12 *Form12 = nullptr;
    TForm13 *Form13 = nullptr;
    TForm14 *Form14 = nullptr;
    TForm15 *Form15 = nullptr;
    TForm16 *Form16 = nullptr;
    TFormK *FormK = nullptr;
    TFormP1 *FormP1 = nullptr;
    TFormP2 *FormP2 = nullptr;
    TFormP3 *FormP3 = nullptr;
    TForm6 *Form6 = nullptr;
    TForm8 *Form8 = nullptr;
    TForm8s *Form8s = nullptr;
};

class PropertyDialogs
{
public:
    PropertyDialogs(TFormData &doc, const PropertyDialogSet &dialogs) : m_doc(doc), m_d(dialogs) {}

    // Opens the dialog of the element in row en (already selected by the document).
    void open(int en);

private:
    // Shared by every kind: shows the dialog of row en at the shared position FrmSx/FrmSy (keeping where
    // it was closed) through the Ui service; true when it closed with OK.
    bool showDialog(PropertyDialog *dialog, int en, int no);
    // After a dialog: repaints the control, takes the row's size from it when asked (after OK only) and
    // fits the selection frame again.
    void finishEdit(int en, bool okTakeSize);

    // Simple kinds; each gets the row, its slot number and its control.
    void editText(int en, int no, QLabel *c);
    void editBText(int en, int no, QLabel *c);
    void editButton(int en, int no, ElementButton *c);
    void editImage(int en, int no, PictureBox *c);
    void editKen(int en, int no, TKFrame *c);
    void editPanel(int en, int no, QWidget *c, bool scrollBox);
    void editGroup(int en, int no, QGroupBox *c);
    // List, tree, table, tab and pre-set search kinds (PropertyDialogsLists.cpp).
    void editList(int en, int no, ElementListBox *c);
    void editTree(int en, int no, ElementTree *c);
    void editTable(int en, int no, ElementGrid *c);
    void editWKen(int en, int no, ElementListBox *c);
    void editTab(int en, int no, ElementTabs *c);

    TFormData &m_doc;
    PropertyDialogSet m_d;
};

// Group property dialog: caption, font size and background colour of a group.
#include "dialogs/TFormP2.h"

TFormP2::TFormP2(QWidget *parent) : PropertyDialog(parent)
{
    setupUi(this);
    finishSetup(Button3);
    connect(Button2, &QPushButton::clicked, this, &TFormP2::Button2Click);
}

void TFormP2::FormShow()
{
    startShowing(LabelA1, LabelA2);
    Edit1->setText(P_txt);
    Edit2->setText(numberText(P_siz));
    LabelC1->setColor(P_col);
    Edit1->setFocus();
}

void TFormP2::Button2Click()
{
    if (!requireRange(Edit2, 3, 1000))
        return;
    P_txt = Edit1->text();
    P_siz = number(Edit2);
    P_col = LabelC1->color();
    acceptInput();
}

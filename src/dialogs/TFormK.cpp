// Search box property dialog: font size, text colour and background colour of a search box.
#include "dialogs/TFormK.h"

TFormK::TFormK(QWidget *parent) : PropertyDialog(parent)
{
    setupUi(this);
    finishSetup(Button3);
    connect(Button2, &QPushButton::clicked, this, &TFormK::Button2Click);
}

void TFormK::FormShow()
{
    startShowing(LabelA1, LabelA2);
    Edit4->setText(numberText(P_siz));
    LabelC1->setColor(P_col1);
    LabelC2->setColor(P_col2);
    Edit4->setFocus();
}

void TFormK::Button2Click()
{
    if (!requireRange(Edit4, 3, 1000))
        return;
    P_siz = number(Edit4);
    P_col1 = LabelC1->color();
    P_col2 = LabelC2->color();
    acceptInput();
}

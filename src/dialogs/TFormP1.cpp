// Panel and scroll box property dialog: the colour of the container.
#include "dialogs/TFormP1.h"

TFormP1::TFormP1(QWidget *parent) : PropertyDialog(parent)
{
    setupUi(this);
    finishSetup(Button3);
    connect(Button2, &QPushButton::clicked, this, &TFormP1::Button2Click);
}

void TFormP1::FormShow()
{
    startShowing(LabelA1, LabelA2);
    LabelC1->setColor(P_col);
    Button2->setFocus();
}

void TFormP1::Button2Click()
{
    P_col = LabelC1->color();
    acceptInput();
}

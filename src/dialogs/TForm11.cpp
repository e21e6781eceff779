// Button property dialog: transform number, caption, explanation and font size of a button.
#include "dialogs/TForm11.h"

#include "dialogs/TransformChooser.h"

TForm11::TForm11(QWidget *parent) : PropertyDialog(parent)
{
    setupUi(this);
    finishSetup(Button3);
    connect(Button1, &QPushButton::clicked, this, &TForm11::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm11::Button2Click);
}

void TForm11::FormShow()
{
    startShowing(LabelA1, LabelA2);
    Edit1->setText(numberText(P_gn));
    Edit2->setText(P_txt);
    Edit3->setText(P_exp);
    Edit4->setText(numberText(P_siz));
    Edit1->setFocus();
}

void TForm11::Button1Click()
{
    // chooseTransform gets Edit1, Edit2, Edit3 and both check boxes with the label ボタン, but not
    // the font size field Edit4.
    chooseTransform(Picker, DBFile, {Edit1, Edit2, CheckBox1, Edit3, CheckBox2, QStringLiteral("ボタン")});
}

void TForm11::Button2Click()
{
    // Edit1 is checked first, and the check stops at the first failure; the font size in Edit4
    // must lie in 3 to 1000.
    if (!requireNotNegative(Edit1) || !requireRange(Edit4, 3, 1000))
        return;
    // Reached only after both checks pass, so a rejected OK leaves every P_ field as it was.
    P_gn = number(Edit1);
    P_siz = number(Edit4);
    P_txt = Edit2->text();
    P_exp = Edit3->text();
    acceptInput();
}

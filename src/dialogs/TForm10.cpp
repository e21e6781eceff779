// Text-with-background property dialog: transform number, caption, explanation, font size and two colours.
#include "dialogs/TForm10.h"

#include "dialogs/TransformChooser.h"

TForm10::TForm10(QWidget *parent) : PropertyDialog(parent)
{
    setupUi(this);
    // finishSetup runs after setupUi, since it needs the built controls and the Cancel button.
    finishSetup(Button3);
    connect(Button1, &QPushButton::clicked, this, &TForm10::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm10::Button2Click);
}

void TForm10::FormShow()
{
    startShowing(LabelA1, LabelA2);
    Edit1->setText(numberText(P_gn));
    Edit2->setText(P_txt);
    Edit3->setText(P_exp);
    Edit4->setText(numberText(P_siz));
    LabelC1->setColor(P_col1);
    LabelC2->setColor(P_col2);
    // The focus starts on the transform number.
    Edit1->setFocus();
}

void TForm10::Button1Click()
{
    // A picked transform goes only into the dialog's controls; the exchange fields change only
    // when OK passes.
    chooseTransform(Picker, DBFile, {Edit1, Edit2, CheckBox1, Edit3, CheckBox2});
}

void TForm10::Button2Click()
{
    // The transform number must be 0 or more and the font size 3 to 1000; on failure the dialog
    // stays open, focus is in the failing field, and no exchange field changes.
    if (!requireNotNegative(Edit1) || !requireRange(Edit4, 3, 1000))
        return;
    P_gn = number(Edit1);
    P_siz = number(Edit4);
    P_txt = Edit2->text();
    P_exp = Edit3->text();
    P_col1 = LabelC1->color();
    P_col2 = LabelC2->color();
    // OKflag becomes true only here, after every field was taken.
    acceptInput();
}

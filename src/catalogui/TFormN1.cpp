// Number input: asks for one whole number within a range.
#include "catalogui/TFormN1.h"

#include "common/UnitFunc.h"
#include "ui/UiService.h"
#include "ui/WindowTitle.h"

#include <QShowEvent>

// The opener sets the P_ fields and shows the dialog. Each show the program asks for runs
// FormShow, which loads them and clears OKflag; OK writes P_N1 back only for a number within
// P_MIN1 to P_MAX1.
TFormN1::TFormN1(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(Button1, &QPushButton::clicked, this, &TFormN1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormN1::Button2Click);
}

void TFormN1::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore, so the text being typed is
    // not reset by them.
    if (!event->spontaneous())
        FormShow();
}

void TFormN1::FormShow()
{
    OKflag = false;
    setWindowTitle(P_Title);
    WindowTitle::fit(this); // the title is the question
    Label1->setText(P_L1);
    LEdit1->setText(IntToStrN(P_N1));
    LEdit1->selectAll();
    LEdit1->setFocus();
}

void TFormN1::Button1Click()
{
    const int n = StrToIntN(LEdit1->text());
    // With P_MIN1 1 and P_MAX1 99, both 1 and 99 are accepted, while 0 and 100 bring the message.
    if (n < P_MIN1 || n > P_MAX1) {
        UiService::get().message(QStringLiteral("再入力して下さい\r\n入力範囲：") + IntToStrN(P_MIN1) +
                                 QStringLiteral("～") + IntToStrN(P_MAX1));
        LEdit1->setFocus();
        return;
    }
    P_N1 = n;
    OKflag = true;
    accept();
}

void TFormN1::Button2Click()
{
    OKflag = false;
    reject();
}

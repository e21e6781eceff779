// Number input: asks for one whole number within a range.
#pragma once

#include "ui_TFormN1.h"

#include <QDialog>

class TFormN1 : public QDialog, public Ui_TFormN1
{
    Q_OBJECT
public:
    explicit TFormN1(QWidget *parent = nullptr);

    // Exchange fields: caption, label, initial and accepted value, accepted range (both ends included).
    QString P_Title;
    QString P_L1;
    int P_N1 = 0;
    int P_MIN1 = 0;
    int P_MAX1 = 0;
    bool OKflag = false;

public slots:
    void FormShow();
    // OK: accepts a number within the range, else says which range and keeps the window open.
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent *event) override;
};

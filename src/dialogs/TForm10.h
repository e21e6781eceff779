// Text-with-background property dialog: transform number, caption, explanation, font size and two colours.
#pragma once

#include "dialogs/PropertyDialog.h"
#include "ui_TForm10.h"

class TForm8;

class TForm10 : public PropertyDialog, public Ui_TForm10
{
    Q_OBJECT
public:
    explicit TForm10(QWidget *parent = nullptr);

    QString DBFile;
    TForm8 *Picker = nullptr; // the transform picker behind "外部変形選択(&G)"
    int P_gn = 0;
    QString P_txt;
    QString P_exp;
    int P_siz = 0;
    int P_col1 = 0;
    int P_col2 = 0;

public slots:
    void FormShow() override;
    // "外部変形選択(&G)": the transform picker.
    void Button1Click();
    // "OK(&Y)": checks the fields in order; the first that fails takes the focus.
    void Button2Click();
};

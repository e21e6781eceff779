// Text property dialog: transform number, caption, explanation, font size and text colour of a text.
#pragma once

#include "dialogs/PropertyDialog.h"
#include "ui_TForm9.h"

class TForm8;

class TForm9 : public PropertyDialog, public Ui_TForm9
{
    Q_OBJECT
public:
    explicit TForm9(QWidget *parent = nullptr);

    QString DBFile;
    TForm8 *Picker = nullptr; // the transform picker behind "外部変形選択(&G)"
    int P_gn = 0;
    QString P_txt;
    QString P_exp;
    int P_siz = 0;
    int P_col = 0;

public slots:
    void FormShow() override;
    // "外部変形選択(&G)": the transform picker.
    void Button1Click();
    // "OK(&Y)": checks the fields in order; the first that fails takes the focus.
    void Button2Click();
};

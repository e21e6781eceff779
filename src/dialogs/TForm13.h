// List box property dialog: the items, their order, explanation, font size and colours.
#pragma once

#include "dialogs/PropertyDialog.h"
#include "ui_TForm13.h"

class TForm8;
class TForm8s;

class TForm13 : public PropertyDialog, public Ui_TForm13
{
    Q_OBJECT
public:
    explicit TForm13(QWidget *parent = nullptr);

    // Exchange fields.
    QString DBFile;
    QString P_txt; // one item per line, each ended by CR LF
    QString P_exp;
    int P_siz = 9;
    int P_col1 = 0;
    int P_col2 = 0;
    // The transform pickers behind the picking buttons.
    TForm8 *Picker = nullptr;
    TForm8s *MultiPicker = nullptr;

public slots:
    void FormShow() override;
    void Button1Click();
    void Button2Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();

private:
    void moveCurrent(int step);
};

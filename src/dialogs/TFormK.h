// Search box property dialog: font size, text colour and background colour of a search box.
#pragma once

#include "dialogs/PropertyDialog.h"
#include "ui_TFormK.h"

class TFormK : public PropertyDialog, public Ui_TFormK
{
    Q_OBJECT
public:
    explicit TFormK(QWidget *parent = nullptr);

    int P_siz = 0;
    int P_col1 = 0;
    int P_col2 = 0;

public slots:
    void FormShow() override;
    // "OK(&Y)": checks the fields in order; the first that fails takes the focus.
    void Button2Click();
};

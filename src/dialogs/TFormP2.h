// Group property dialog: caption, font size and background colour of a group.
#pragma once

#include "dialogs/PropertyDialog.h"
#include "ui_TFormP2.h"

class TFormP2 : public PropertyDialog, public Ui_TFormP2
{
    Q_OBJECT
public:
    explicit TFormP2(QWidget *parent = nullptr);

    QString P_txt;
    int P_siz = 0;
    int P_col = 0;

public slots:
    void FormShow() override;
    // "OK(&Y)": checks the fields in order; the first that fails takes the focus.
    void Button2Click();
};

// Panel and scroll box property dialog: the colour of the container.
#pragma once

#include "dialogs/PropertyDialog.h"
#include "ui_TFormP1.h"

class TFormP1 : public PropertyDialog, public Ui_TFormP1
{
    Q_OBJECT
public:
    explicit TFormP1(QWidget *parent = nullptr);

    int P_col = 0;

public slots:
    void FormShow() override;
    // "OK(&Y)": checks the fields in order; the first that fails takes the focus.
    void Button2Click();
};

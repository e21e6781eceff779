// Author picker: choose one author name from the list the opener filled.
#pragma once

#include "catalogui/ListPicker.h"
#include "ui_TForm5.h"

class TForm5 : public ListPicker, public Ui_TForm5
{
    Q_OBJECT
public:
    explicit TForm5(QWidget *parent = nullptr);
};

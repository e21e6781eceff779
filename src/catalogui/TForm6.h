// Tag picker: choose one tag name from the list the opener filled.
#pragma once

#include "catalogui/ListPicker.h"
#include "ui_TForm6.h"

class TForm6 : public ListPicker, public Ui_TForm6
{
    Q_OBJECT
public:
    explicit TForm6(QWidget *parent = nullptr);
};

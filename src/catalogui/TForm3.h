// Tag table editor: the catalog's tag rows in an editable grid.
#pragma once

#include "catalogui/TableEditor.h"
#include "ui_TForm3.h"

class TForm3 : public TableEditor, public Ui_TForm3
{
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);
};

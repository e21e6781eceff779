// Author table editor: the catalog's author rows (name, web address) in an editable grid.
#pragma once

#include "catalogui/TableEditor.h"
#include "ui_TForm2.h"

class TForm2 : public TableEditor, public Ui_TForm2
{
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);

public slots:
    // A double click on a web address ("http://...") in the URL column opens it.
    void SG1DblClick();
};

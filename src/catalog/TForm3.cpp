// Tag table editor: the catalog's tag rows in an editable grid.
#include "catalog/TForm3.h"

TForm3::TForm3(QWidget *parent) : TableEditor(parent)
{
    setupUi(this);
    SG1->setColumnWidth(0, 32);
    SG1->setColumnWidth(1, 133);
    attach(SG1, {Button1, Button2, Button3, Button4, Button5, Button6, Button7});
}

// Tag table editor: the catalog's tag rows in an editable grid.
#include "catalogui/TForm3.h"

#include "catalogui/GridColumns.h"

TForm3::TForm3(QWidget *parent) : TableEditor(parent)
{
    setupUi(this);
    attach(SG1, {Button1, Button2, Button3, Button4, Button5, Button6, Button7});
    GridColumns::fit(SG1, {32, 133});
}

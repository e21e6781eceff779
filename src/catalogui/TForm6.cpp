// Tag picker: choose one tag name from the list the opener filled.
#include "catalogui/TForm6.h"

TForm6::TForm6(QWidget *parent) : ListPicker(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    attach(ListBox1);
}

// Author picker: choose one author name from the list the opener filled.
#include "catalogui/TForm5.h"

TForm5::TForm5(QWidget *parent) : ListPicker(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    attach(ListBox1);
}

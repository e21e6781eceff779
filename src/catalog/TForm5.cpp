// Author picker: choose one author of the catalog.
#include "catalog/TForm5.h"

TForm5::TForm5(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("作成者名選択"));
}

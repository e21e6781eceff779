// Tag table editor: the catalog's tag rows in an editable grid.
#include "catalog/TForm3.h"

#include <QVBoxLayout>

TForm3::TForm3(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("タグデータ"));
    SG1 = new QTableWidget(0, 2, this);
    SG1->setObjectName(QStringLiteral("SG1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SG1);
}

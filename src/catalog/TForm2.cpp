// Author table editor: the catalog's author rows in an editable grid.
#include "catalog/TForm2.h"

#include <QVBoxLayout>

TForm2::TForm2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("外部変形作成者データ"));
    SG1 = new QTableWidget(0, 3, this);
    SG1->setObjectName(QStringLiteral("SG1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SG1);
}

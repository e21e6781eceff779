// Transform table editor: the catalog's gaihen rows in an editable grid.
#include "catalog/TForm4.h"

#include <QVBoxLayout>

TForm4::TForm4(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("外部変形データ"));
    SG1 = new QTableWidget(0, 7, this);
    SG1->setObjectName(QStringLiteral("SG1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SG1);
}

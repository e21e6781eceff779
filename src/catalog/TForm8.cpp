// Transform picker: choose one transform of the catalog.
#include "catalog/TForm8.h"

#include <QVBoxLayout>

TForm8::TForm8(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("外部変形選択"));
    SG1 = new QTableWidget(0, 7, this);
    SG1->setObjectName(QStringLiteral("SG1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SG1);
}

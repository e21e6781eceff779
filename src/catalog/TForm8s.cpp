// Multiple transform picker: choose several transforms of the catalog.
#include "catalog/TForm8s.h"

TForm8s::TForm8s(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form8s"));
    setWindowTitle(QStringLiteral("外部変形複数選択"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

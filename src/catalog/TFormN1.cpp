// Number input dialog.
#include "catalog/TFormN1.h"

// Sets only the object name and title; no widgets are built.
TFormN1::TFormN1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormN1"));
    setWindowTitle(QStringLiteral("入力"));
}

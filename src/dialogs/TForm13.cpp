// List box property dialog.
#include "dialogs/TForm13.h"

TForm13::TForm13(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(QStringLiteral("設定｜リストボックス"));
}

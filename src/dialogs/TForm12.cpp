// Image property dialog.
#include "dialogs/TForm12.h"

TForm12::TForm12(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(QStringLiteral("設定｜画像"));
}

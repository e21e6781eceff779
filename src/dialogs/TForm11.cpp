// Button property dialog.
#include "dialogs/TForm11.h"

TForm11::TForm11(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("設定｜ボタン"));
}

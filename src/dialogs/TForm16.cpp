// Table property dialog.
#include "dialogs/TForm16.h"

TForm16::TForm16(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form16"));
    setWindowTitle(QStringLiteral("設定｜表"));
}

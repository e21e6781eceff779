// Text-with-background property dialog.
#include "dialogs/TForm10.h"

TForm10::TForm10(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("設定｜背景付文字"));
}

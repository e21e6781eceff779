// Pre-set search box property dialog.
#include "dialogs/TForm15.h"

TForm15::TForm15(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form15"));
    setWindowTitle(QStringLiteral("設定｜指定済検索ボックス"));
}

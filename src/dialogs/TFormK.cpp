// Search box property dialog.
#include "dialogs/TFormK.h"

TFormK::TFormK(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormK"));
    setWindowTitle(QStringLiteral("設定｜検索ボックス"));
}

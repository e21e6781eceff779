// Group property dialog.
#include "dialogs/TFormP2.h"

TFormP2::TFormP2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormP2"));
    setWindowTitle(QStringLiteral("設定｜グループ"));
}

// Panel and scroll box property dialog.
#include "dialogs/TFormP1.h"

TFormP1::TFormP1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormP1"));
    setWindowTitle(QStringLiteral("設定｜パネル"));
}

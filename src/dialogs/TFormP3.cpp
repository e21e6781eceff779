// Tab control property dialog.
#include "dialogs/TFormP3.h"

TFormP3::TFormP3(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormP3"));
    setWindowTitle(QStringLiteral("設定｜タブ"));
}

// Settings dialog: key letter, discovery period, Jw_cad folder, stay-on-top, translucency, import rule.
#include "TForm7.h"

TForm7::TForm7(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("設定"));
}

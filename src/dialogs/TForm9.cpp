// Text property dialog.
#include "dialogs/TForm9.h"

// Only names the object and sets the window title; nothing else is set up here.
TForm9::TForm9(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("設定｜文字"));
}

// Number input dialog.
#pragma once

#include <QDialog>

class TFormN1 : public QDialog
{
    Q_OBJECT
public:
    explicit TFormN1(QWidget *parent = nullptr);
};

// Panel and scroll box property dialog.
#pragma once

#include <QDialog>

class TFormP1 : public QDialog
{
    Q_OBJECT
public:
    explicit TFormP1(QWidget *parent = nullptr);
};

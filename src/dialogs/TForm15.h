// Pre-set search box property dialog.
#pragma once

#include <QDialog>

class TForm15 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm15(QWidget *parent = nullptr);
};

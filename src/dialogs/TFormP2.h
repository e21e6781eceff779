// Group property dialog.
#pragma once

#include <QDialog>

class TFormP2 : public QDialog
{
    Q_OBJECT
public:
    explicit TFormP2(QWidget *parent = nullptr);
};

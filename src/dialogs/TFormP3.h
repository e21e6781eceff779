// Tab control property dialog.
#pragma once

#include <QDialog>

class TFormP3 : public QDialog
{
    Q_OBJECT
public:
    explicit TFormP3(QWidget *parent = nullptr);
};

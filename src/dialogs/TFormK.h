// Search box property dialog.
#pragma once

#include <QDialog>

class TFormK : public QDialog
{
    Q_OBJECT
public:
    explicit TFormK(QWidget *parent = nullptr);
};

// Multiple transform picker: choose several transforms of the catalog.
#pragma once

#include <QDialog>

class TForm8s : public QDialog
{
    Q_OBJECT
public:
    explicit TForm8s(QWidget *parent = nullptr);
};

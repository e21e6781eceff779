// Multiple transform picker: choose several transforms of the catalog.
#pragma once

#include <QDialog>
#include <QListWidget>

class TForm8s : public QDialog
{
    Q_OBJECT
public:
    explicit TForm8s(QWidget *parent = nullptr);
    QString DBFile;
    bool OKflag = false;
    QListWidget *ListBox1 = nullptr;
};

// Tag picker: choose one tag of the catalog.
#pragma once

#include <QDialog>
#include <QListWidget>

class TForm6 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm6(QWidget *parent = nullptr);
    QListWidget *ListBox1 = nullptr;
    QString result;
};

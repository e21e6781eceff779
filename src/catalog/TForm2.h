// Author table editor: the catalog's author rows in an editable grid.
#pragma once

#include <QDialog>
#include <QTableWidget>

class TForm2 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);

    QTableWidget *SG1 = nullptr;
};

// Tag table editor: the catalog's tag rows in an editable grid.
#pragma once

#include <QDialog>
#include <QTableWidget>

class TForm3 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);

    QTableWidget *SG1 = nullptr;
};

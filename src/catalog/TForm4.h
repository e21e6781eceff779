// Transform table editor: the catalog's gaihen rows in an editable grid.
#pragma once

#include <QDialog>
#include <QTableWidget>

class TForm4 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);

    QTableWidget *SG1 = nullptr;
};

// Transform picker: choose one transform of the catalog.
#pragma once

#include <QDialog>
#include <QTableWidget>
#include <array>

class TForm8 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm8(QWidget *parent = nullptr);

    QTableWidget *SG1 = nullptr;
    QString DBFile;
    bool OKflag = false;
    int G_No = 0;
    std::array<QString, 6> G_P;
};

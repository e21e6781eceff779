// Tab control property dialog: page count and captions, tab position and font size.
#pragma once

#include "ui_TFormP3.h"

#include <QDialog>
#include <QVector>

class TFormP3 : public QDialog, public Ui_TFormP3
{
    Q_OBJECT
public:
    explicit TFormP3(QWidget *parent = nullptr);

    // Exchange fields.
    int P_en = 0;
    int P_n = 0;
    bool OKflag = false;
    QString P_txt; // page captions joined by "|"
    int P_siz = 9;
    int P_pos = 0; // 0 top, 1 bottom, 2 left, 3 right
    int P_tbn = 1;
    // In: how many elements lie on each page of the tab control, first page first. OK asks before a
    // smaller page count removes pages that hold elements.
    QVector<int> PageElements;

public slots:
    void FormShow();
    void Edit2Change();
    void Button2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setPageRows(int count);
    QString caption(int row) const;
    // The first caption row that is empty or holds "|": shows its message and makes it current.
    bool captionsValid();
    // False when the user declined removing pages beyond count that hold elements.
    bool removalAccepted(int count) const;
};

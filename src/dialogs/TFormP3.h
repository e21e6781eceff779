// Tab control property dialog: page count and captions, tab position and font size.
#pragma once

#include "dialogs/PropertyDialog.h"
#include "ui_TFormP3.h"

#include <QHash>
#include <QVector>

class TFormP3 : public PropertyDialog, public Ui_TFormP3
{
    Q_OBJECT
public:
    explicit TFormP3(QWidget *parent = nullptr);

    // Exchange fields.
    QString P_txt; // page captions joined by "|"
    int P_siz = 9;
    int P_pos = 0; // 0 top, 1 bottom, 2 left, 3 right
    int P_tbn = 1;
    // In: how many elements lie on each page of the tab control, first page first. OK asks before a
    // smaller page count removes pages that hold elements.
    QVector<int> PageElements;

public slots:
    void FormShow() override;
    void Edit2Change();
    void Button2Click();

private:
    void setPageRows(int count);
    QString caption(int row) const;
    // The first caption row that is empty or holds "|": shows its message and makes it current.
    bool captionsValid();
    // False when the user declined removing pages beyond count that hold elements.
    bool removalAccepted(int count) const;

    QHash<int, QString> m_hiddenCaptions; // captions of rows beyond the count, by row
};

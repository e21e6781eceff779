// Search-box frame: search text, search button, author list and result list of a search-box element.
#pragma once

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

class TKFrame : public QFrame
{
    Q_OBJECT
public:
    explicit TKFrame(QWidget *parent = nullptr);

    void Init(int siz, int col, int bcol);
    void PSet(int siz, int col, int bcol);

    QFrame *Panel1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *Button1 = nullptr;
    QFrame *Panel2 = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QListWidget *ListBox1 = nullptr;
};

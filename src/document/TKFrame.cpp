// Search-box frame: search text, search button, author list and result list of a search-box element.
#include "document/TKFrame.h"

#include "document/ElementProps.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TKFrame::TKFrame(QWidget *parent) : QFrame(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(5, 5, 5, 5);
    outer->setSpacing(0);
    outer->setSizeConstraint(QLayout::SetNoConstraint); // the element's own size rules, however small

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *row1 = new QHBoxLayout(Panel1);
    row1->setContentsMargins(0, 0, 0, 0);
    row1->setSpacing(0);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Button1 = new QPushButton(QStringLiteral("検索"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    row1->addWidget(Edit1, 1);
    row1->addWidget(Button1);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *row2 = new QHBoxLayout(Panel2);
    row2->setContentsMargins(0, 0, 0, 0);
    row2->setSpacing(0);
    Label1 = new QLabel(QStringLiteral("作成者名："), Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ComboBox1 = new QComboBox(Panel2);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    row2->addWidget(Label1);
    row2->addWidget(ComboBox1, 1);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);

    outer->addWidget(Panel1);
    outer->addWidget(Panel2);
    outer->addWidget(ListBox1, 1);
}

void TKFrame::Init(int siz, int col, int bcol)
{
    PSet(siz, col, bcol);
    ComboBox1->clear();
    ComboBox1->addItem(QStringLiteral("（全て）"));
    ComboBox1->setCurrentIndex(0);
    ListBox1->clear();
}

void TKFrame::PSet(int siz, int col, int bcol)
{
    const int h = 2 * siz + 6;
    Edit1->clear();
    ElementProps::setBackColor(Edit1, bcol);
    Edit1->setFixedHeight(h);
    Button1->setFixedSize((3 * h) / 2, h);
    ElementProps::setBackColor(Label1, bcol);
    Label1->setFixedHeight(h);
    for (QFrame *panel : {Panel1, Panel2}) {
        panel->setFixedHeight(h);
        ElementProps::setBackColor(panel, bcol);
        panel->update();
    }
    QFont f = ComboBox1->font();
    if (siz > 0)
        f.setPointSize(siz);
    ComboBox1->setFont(f);
    ElementProps::setTextColor(ComboBox1, col);
    ElementProps::setBackColor(ListBox1, bcol);
}

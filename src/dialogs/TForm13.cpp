// List box property dialog: the items, their order, explanation, font size and colours.
#include "dialogs/TForm13.h"

#include "common/UnitFunc.h"
#include "dialogs/ListDialogParts.h"
#include "document/ElementText.h"

using namespace ListDialogParts;

TForm13::TForm13(QWidget *parent) : PropertyDialog(parent)
{
    setupUi(this);
    finishSetup(Button3);
    connect(Button1, &QPushButton::clicked, this, &TForm13::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm13::Button2Click);
    connect(Button4, &QPushButton::clicked, this, &TForm13::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm13::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TForm13::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TForm13::Button7Click);
}

void TForm13::FormShow()
{
    startShowing(LabelA1, LabelA2);
    ListBox1->clear();
    ListBox1->addItems(ElementText::lines(P_txt));
    Edit3->setText(P_exp);
    Edit4->setText(IntToStrN(P_siz));
    LabelC1->setColor(P_col1);
    LabelC2->setColor(P_col2);
    ListBox1->setFocus();
}

// "外部変形選択(&G)": the picked transform goes to the end of the list.
void TForm13::Button1Click()
{
    const QString entry = transformEntry(Picker, DBFile);
    if (!entry.isEmpty())
        ListBox1->addItem(entry);
}

void TForm13::Button2Click()
{
    if (!requireRange(Edit4, 3, 1000))
        return;
    P_siz = number(Edit4);
    QStringList items;
    for (int i = 0; i < ListBox1->count(); ++i)
        items.append(ListBox1->item(i)->text());
    P_txt = ElementText::joined(items);
    P_exp = Edit3->text();
    P_col1 = LabelC1->color();
    P_col2 = LabelC2->color();
    acceptInput();
}

void TForm13::Button4Click()
{
    moveCurrent(-1);
}

void TForm13::Button5Click()
{
    moveCurrent(1);
}

// Moves the current item one place; it becomes the only selected item.
void TForm13::moveCurrent(int step)
{
    const int from = ListBox1->currentRow();
    const int to = from + step;
    if (ListBox1->count() < 2 || from < 0 || to < 0 || to >= ListBox1->count())
        return;
    ListBox1->clearSelection();
    ListBox1->insertItem(to, ListBox1->takeItem(from));
    ListBox1->setCurrentRow(to, QItemSelectionModel::ClearAndSelect);
}

// "削除(&D)": every selected item, without asking.
void TForm13::Button6Click()
{
    qDeleteAll(ListBox1->selectedItems());
}

// "外部変形複数指定": the picked entries go before the first selected item, or to the end.
void TForm13::Button7Click()
{
    int at = -1;
    for (int i = 0; i < ListBox1->count() && at < 0; ++i)
        if (ListBox1->item(i)->isSelected())
            at = i;
    const QStringList picked = pickSeveral(MultiPicker, DBFile);
    for (const QString &entry : picked) {
        if (at < 0) {
            ListBox1->addItem(entry);
        } else {
            ListBox1->insertItem(at, entry);
            ++at;
        }
    }
    ListBox1->setFocus();
}

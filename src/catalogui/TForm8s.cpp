// Multiple transform picker: choose several transforms of the catalog, filtered by author and tags.
#include "catalogui/TForm8s.h"

#include "ui/UiService.h"

// DisplayList lists each row found as its number and name joined by a colon in ListBox1, after
// TransformPicker's FormShow has opened the catalog. Button1Click closes the dialog with OKflag
// set only when at least one entry is selected.
TForm8s::TForm8s(QWidget *parent) : TransformPicker(QStringLiteral("Form8s"), parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    attach(ComboBox1, Edit1);
    connect(Button1, &QPushButton::clicked, this, &TForm8s::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm8s::Button2Click);
}

void TForm8s::DisplayList()
{
    // The list is cleared first, so a failed search leaves it empty rather than showing stale
    // entries.
    ListBox1->clear();
    const CatalogResult<QVector<QStringList>> found = search();
    if (!found.ok()) {
        readFailed(found.status());
        return;
    }
    QStringList entries;
    for (const QStringList &row : found.value())
        entries.append(row.value(0) + u':' + row.value(1));
    ListBox1->addItems(entries);
}

void TForm8s::focusResult()
{
    ListBox1->setFocus();
}

void TForm8s::Button1Click()
{
    if (ListBox1->selectedItems().isEmpty()) {
        UiService::get().message(QStringLiteral("外部変形が選択されていません。"));
        ListBox1->setFocus();
        return;
    }
    OKflag = true;
    accept();
}

// Pre-set search box property dialog: the stored search condition (author and tags), font and colours.
#include "dialogs/TForm15.h"

#include "catalog/Catalog.h"
#include "catalogui/TForm6.h"
#include "common/UnitFunc.h"
#include "ui/UiService.h"

#include <QKeyEvent>

namespace {
constexpr int kMaxConditionItems = 1000;

// Characters that never reach the tag text: line breaks, quotes and the space. (A tab never does either:
// the Tab key moves the focus on.)
bool isSwallowed(const QKeyEvent *key)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        return true;
    const QString text = key->text();
    return text.size() == 1 && QStringLiteral("\r\n'\" ").contains(text.at(0));
}
} // namespace

TForm15::TForm15(QWidget *parent) : PropertyDialog(parent)
{
    setupUi(this);
    finishSetup(Button3);
    Edit1->installEventFilter(this);
    connect(Button2, &QPushButton::clicked, this, &TForm15::Button2Click);
}

bool TForm15::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress && isSwallowed(static_cast<QKeyEvent *>(event)))
        return true;
    if (watched == Edit1 && event->type() == QEvent::MouseButtonDblClick) {
        Edit1DblClick();
        return true;
    }
    return PropertyDialog::eventFilter(watched, event);
}

void TForm15::FormShow()
{
    loadCatalogLists();
    startShowing(LabelA1, LabelA2);
    Edit1->clear();
    Edit2->setText(IntToStrN(P_siz));
    LabelC1->setColor(P_col1);
    LabelC2->setColor(P_col2);
    showCondition();
    ComboBox1->setFocus();
}

// The author list and the tag picker's list, read from the catalog; a read that fails is told to the user,
// and its list stays without entries.
void TForm15::loadCatalogLists()
{
    ComboBox1->clear();
    ComboBox1->addItem(allAuthorsEntry());
    ComboBox1->setCurrentIndex(0);
    if (TagPicker)
        TagPicker->ListBox1->clear();
    if (!MainCatalog)
        return;
    const CatalogResult<QStringList> authors = MainCatalog->authorNames();
    const CatalogResult<QStringList> tags = MainCatalog->tagNames();
    if (authors.ok())
        ComboBox1->addItems(authors.value());
    if (tags.ok() && TagPicker)
        TagPicker->ListBox1->addItems(tags.value());
    if (!authors.ok() || !tags.ok())
        UiService::get().message(QStringLiteral("作成者名・タグを読み込めませんでした。") +
                                 (authors.ok() ? tags : authors).status().reason());
}

// The author of the condition is chosen when the list holds it; the tags go into the tag text.
void TForm15::showCondition()
{
    QStringList items;
    const int count = std::min(SplitComma(P_txt, items, kMaxConditionItems), kMaxConditionItems);
    if (count == 0)
        return;
    const int author = items.at(0).isEmpty() ? -1 : ComboBox1->findText(items.at(0), Qt::MatchExactly);
    if (author > 0)
        ComboBox1->setCurrentIndex(author);
    Edit1->setText(items.mid(1, count - 1).join(u','));
}

// A double click offers the tag picker; a tag not yet in the text is appended.
void TForm15::Edit1DblClick()
{
    if (!TagPicker)
        return;
    UiService::get().modal(TagPicker);
    const QString tag = TagPicker->result;
    const QString text = Edit1->text();
    if (tag.isEmpty() || text.contains(tag))
        return;
    Edit1->setText(text.trimmed().isEmpty() ? text + tag : text + u',' + tag);
}

void TForm15::Button2Click()
{
    if (!requireRange(Edit2, 3, 1000))
        return;
    const QString author = ComboBox1->currentIndex() > 0 ? ComboBox1->currentText() : QString();
    P_txt = author + u',' + Edit1->text();
    P_siz = number(Edit2);
    P_col1 = LabelC1->color();
    P_col2 = LabelC2->color();
    acceptInput();
}

// Search-box frame: search text, search button, author list and result list of a search-box element.
#include "document/TKFrame.h"

#include "catalog/Catalog.h"
#include "catalogui/TForm6.h"
#include "catalogui/TransformPicker.h"
#include "document/DocumentHost.h"
#include "document/ElementProps.h"
#include "document/TFormData.h"
#include "ui/UiService.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
// Space, Return or keypad Enter counts here whatever modifiers are held, so Shift+Space or
// Ctrl+Enter runs a result as plain Space does.
bool isRunKey(const QKeyEvent *event)
{
    const int key = event->key();
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The result list: a key that moves the current entry counts as a pick, like a click, and so do Space and
// Enter on the current entry (the only way to run a single result from the keyboard).
class ResultList : public QListWidget
{
public:
    using QListWidget::QListWidget;
    std::function<void()> onKeyPick;

protected:
    // The row is read before the base class handles the key, so a move key counts as a pick only
    // when the current row really changes: an arrow press at the first or last row reports
    // nothing. A held arrow that keeps moving picks at each step, while a held Space or Enter runs
    // only on its first press.
    void keyPressEvent(QKeyEvent *event) override
    {
        const int before = currentRow();
        QListWidget::keyPressEvent(event);
        const bool run = isRunKey(event) && !event->isAutoRepeat() && currentItem();
        if (run)
            currentItem()->setSelected(true);
        if ((run || currentRow() != before) && onKeyPick)
            onKeyPick();
    }
};

// Zero margins and spacing let the row's controls fill the panel, whose height PSet fixes.
QHBoxLayout *rowLayout(QWidget *panel)
{
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}
} // namespace

// The rows are built first and then stacked; both panels get fixed heights in PSet, so the result
// list, with stretch 1, takes all the remaining height.
TKFrame::TKFrame(QWidget *parent) : QFrame(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(5, 5, 5, 5);
    outer->setSpacing(0);
    outer->setSizeConstraint(QLayout::SetNoConstraint); // the element's own size rules, however small
    buildSearchRow();
    buildAuthorRow();
    buildResultList();
    outer->addWidget(Panel1);
    outer->addWidget(Panel2);
    outer->addWidget(ListBox1, 1);
}

void TKFrame::buildSearchRow()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // QLineEdit has no double-click signal, so eventFilter watches the edit for it.
    Edit1->installEventFilter(this);
    Button1 = new QPushButton(QStringLiteral("検索"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &TKFrame::Button1Click);
    QHBoxLayout *row = rowLayout(Panel1);
    row->addWidget(Edit1, 1);
    row->addWidget(Button1);
}

void TKFrame::buildAuthorRow()
{
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Label1 = new QLabel(QStringLiteral("作成者名："), Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ComboBox1 = new QComboBox(Panel2);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    QHBoxLayout *row = rowLayout(Panel2);
    row->addWidget(Label1);
    row->addWidget(ComboBox1, 1);
}

void TKFrame::buildResultList()
{
    // Both routes to a pick, a mouse click through itemClicked and a key through onKeyPick, end in
    // ListBox1Click.
    auto *list = new ResultList(this);
    list->onKeyPick = [this] { ListBox1Click(); };
    ListBox1 = list;
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // With single selection at most one item is selected, and that one is the item ListBox1Click
    // checks.
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(ListBox1, &QListWidget::itemClicked, this, &TKFrame::ListBox1Click);
}

// PSet runs first and empties the search text. The author box then holds only the all-authors
// entry at index 0, which Button1Click reads as no author filter. Without a catalog the frame
// stays in that state, and a failed author read leaves the tag picker unfilled.
void TKFrame::Init(int siz, int col, int bcol)
{
    PSet(siz, col, bcol);
    DocumentHost *host = Data ? Data->Host : nullptr;
    Catalog *catalog = host ? host->mainCatalog() : nullptr;
    ComboBox1->clear();
    ComboBox1->addItem(allAuthorsEntry());
    ComboBox1->setCurrentIndex(0);
    ListBox1->clear();
    if (!catalog)
        return;
    const CatalogResult<QStringList> authors = catalog->authorNames();
    if (!authors.ok()) {
        host->showStatus(QStringLiteral("検索ボックスの作成者名を読み込めませんでした。") + authors.status().reason());
        return;
    }
    // The names are added after the all-authors entry, so real authors start at index 1.
    ComboBox1->addItems(authors.value());
    fillTagPicker(*catalog);
}

void TKFrame::fillTagPicker(Catalog &catalog)
{
    // Init calls this only after it has found a catalog through Data->Host, so Data and Host are
    // set here.
    TForm6 *picker = Data->Host->tagPicker();
    if (!picker)
        return;
    const CatalogResult<QStringList> tags = catalog.tagNames();
    if (!tags.ok()) {
        Data->Host->showStatus(QStringLiteral("タグを読み込めませんでした。") + tags.status().reason());
        return;
    }
    // The old tags are cleared only after a successful read, so a failed read keeps the previous
    // list.
    picker->ListBox1->clear();
    picker->ListBox1->addItems(tags.value());
}

void TKFrame::PSet(int siz, int col, int bcol)
{
    // The size read from a menu file is kept; the frame is drawn at most at the largest font size.
    const int points = std::clamp(siz, 0, ElementProps::kMaxFontPoints);
    // The row height follows the clamped size: for siz 9 h is 24 and the button 36 by 24. A size
    // of 0 or less gives h 6.
    const int h = 2 * points + 6;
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
    // At 0 points the combo box keeps its current font size.
    if (points > 0)
        f.setPointSize(points);
    ComboBox1->setFont(f);
    ElementProps::setTextColor(ComboBox1, col);
    ElementProps::setBackColor(ListBox1, bcol);
}

void TKFrame::Edit1DblClick()
{
    TForm6 *picker = Data && Data->Host ? Data->Host->tagPicker() : nullptr;
    if (!picker)
        return;
    // The picker runs modally. An empty result leaves the search text unchanged; any other result
    // is combined with it through withTag.
    UiService::get().modal(picker);
    if (!picker->result.isEmpty())
        Edit1->setText(withTag(Edit1->text(), picker->result));
}

void TKFrame::Button1Click()
{
    // The list is cleared before the catalog check, so with no catalog a search leaves an empty
    // list.
    ListBox1->clear();
    Catalog *catalog = Data && Data->Host ? Data->Host->mainCatalog() : nullptr;
    if (!catalog)
        return;
    const QString author = ComboBox1->currentIndex() > 0 ? ComboBox1->currentText() : QString();
    const CatalogResult<QVector<QStringList>> found = catalog->search(author, Edit1->text());
    if (!found.ok()) {
        Data->Host->showStatus(QStringLiteral("検索できませんでした。") + found.status().reason());
        return;
    }
    // Each row is shown as first column, colon, second column, and ListBox1Click hands that text
    // to GetStringNo for the transform number.
    for (const QStringList &row : found.value())
        ListBox1->addItem(row.value(0) + u':' + row.value(1));
}

void TKFrame::ListBox1Click()
{
    const QListWidgetItem *item = ListBox1->currentItem();
    // In edit mode, or with no selected item, a pick does nothing, so only display mode runs
    // transforms.
    if (!item || !item->isSelected() || !Data || !Data->DispMode || !Data->Host)
        return;
    const int number = TFormData::GetStringNo(item->text());
    Data->Host->RunTransform(number);
}

bool TKFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::MouseButtonDblClick) {
        Edit1DblClick();
        // Returning true consumes the double click, so the line edit does not also handle it and
        // select a word.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

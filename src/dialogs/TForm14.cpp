// Tree property dialog: the nodes and their order, font size and colours.
#include "dialogs/TForm14.h"

#include "common/UnitFunc.h"
#include "dialogs/ListDialogParts.h"
#include "dialogs/TreeEdit.h"
#include "document/ElementText.h"

#include "ui/UiService.h"

#include <QEvent>
#include <QTreeWidgetItemIterator>

using namespace ListDialogParts;

namespace {
const QString kTreeCutShort =
    QStringLiteral("ツリーの内容を最後まで読み込めませんでした。前の行より2段以上深い行から後は表示されません。");

qsizetype nodeCount(QTreeWidget *tree)
{
    qsizetype n = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++n;
    return n;
}
} // namespace

TForm14::TForm14(QWidget *parent) : PropertyDialog(parent)
{
    setupUi(this);
    finishSetup(Button3);
    TreeView1->viewport()->installEventFilter(this);
    const std::pair<QPushButton *, void (TForm14::*)()> handlers[] = {
        {Button1, &TForm14::Button1Click},   {Button2, &TForm14::Button2Click},   {Button4, &TForm14::Button4Click},
        {Button5, &TForm14::Button5Click},   {Button6, &TForm14::Button6Click},   {Button7, &TForm14::Button7Click},
        {Button8, &TForm14::Button8Click},   {Button9, &TForm14::Button9Click},   {Button10, &TForm14::Button10Click},
        {Button11, &TForm14::Button11Click}, {Button12, &TForm14::Button12Click},
    };
    for (const auto &[button, handler] : handlers)
        connect(button, &QPushButton::clicked, this, handler);
}

bool TForm14::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TreeView1->viewport() && event->type() == QEvent::MouseButtonRelease)
        TreeView1Click();
    return PropertyDialog::eventFilter(watched, event);
}

void TForm14::FormShow()
{
    startShowing(LabelA1, LabelA2);
    ElementText::buildTree(TreeView1, P_txt);
    if (nodeCount(TreeView1) < ElementText::lines(P_txt).size())
        UiService::get().message(kTreeCutShort);
    TreeView1->expandAll();
    if (TreeView1->topLevelItemCount() > 0)
        TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
    Edit1->clear();
    Edit4->setText(IntToStrN(P_siz));
    LabelC1->setColor(P_col1);
    LabelC2->setColor(P_col2);
    Edit1->setFocus();
}

QTreeWidgetItem *TForm14::selectedNode() const
{
    QTreeWidgetItem *node = TreeView1->currentItem();
    return node && node->isSelected() ? node : nullptr;
}

QString TForm14::typedText() const
{
    // Leading spaces and tabs would read back as depth from the tree text, moving or losing the node and
    // every node after it, so a node text never starts with them.
    QString text = Edit1->text();
    qsizetype indent = 0;
    while (indent < text.size() && (text.at(indent) == u' ' || text.at(indent) == u'\t'))
        ++indent;
    text.remove(0, indent);
    for (const QChar c : text)
        if (c.unicode() > 0x20)
            return text;
    return {};
}

void TForm14::TreeView1Click()
{
    const QTreeWidgetItem *node = selectedNode();
    Edit1->setText(node ? node->text(0) : QString());
}

// "外部変形選択(&G)": the picked transform becomes the node text to add or set.
void TForm14::Button1Click()
{
    const QString entry = transformEntry(Picker, DBFile);
    if (!entry.isEmpty())
        Edit1->setText(entry);
}

void TForm14::Button2Click()
{
    if (!requireRange(Edit4, 3, 1000))
        return;
    P_siz = number(Edit4);
    P_txt = ElementText::treeText(TreeView1);
    P_col1 = LabelC1->color();
    P_col2 = LabelC2->color();
    acceptInput();
}

void TForm14::addSibling(QTreeWidgetItem *node, const QString &text)
{
    TreeEdit::addNode(TreeView1, node ? node->parent() : nullptr, text);
}

// "内容追加": a new last sibling of the selected node.
void TForm14::Button4Click()
{
    if (const QString text = typedText(); !text.isEmpty())
        addSibling(selectedNode(), text);
    TreeView1->setFocus();
}

// "子追加": a new last child of the selected node.
void TForm14::Button5Click()
{
    if (const QString text = typedText(); !text.isEmpty()) {
        QTreeWidgetItem *node = selectedNode();
        TreeEdit::addNode(TreeView1, node, text);
        if (node)
            TreeEdit::expandWithDescendants(node);
    }
    TreeView1->setFocus();
}

// "内容変更(&E)".
void TForm14::Button6Click()
{
    const QString text = typedText();
    if (QTreeWidgetItem *node = selectedNode(); node && !text.isEmpty())
        node->setText(0, text);
    TreeView1->setFocus();
}

void TForm14::showMoved(QTreeWidgetItem *node)
{
    TreeView1->setCurrentItem(node);
    TreeEdit::expandWithDescendants(node);
    TreeView1->setFocus();
}

// "上へ (内)".
void TForm14::Button7Click()
{
    if (QTreeWidgetItem *node = selectedNode(); node && TreeEdit::upWithin(TreeView1, node))
        showMoved(node);
    TreeView1->setFocus();
}

// "下へ (内)".
void TForm14::Button8Click()
{
    if (QTreeWidgetItem *node = selectedNode(); node && TreeEdit::downWithin(TreeView1, node))
        showMoved(node);
    TreeView1->setFocus();
}

// "内容削除(&D)": the selected node with its descendants, without asking.
void TForm14::Button9Click()
{
    delete selectedNode();
    TreeView1->setFocus();
}

// "上へ".
void TForm14::Button10Click()
{
    if (QTreeWidgetItem *node = selectedNode(); node && TreeEdit::up(TreeView1, node))
        showMoved(node);
    TreeView1->setFocus();
}

// "下へ".
void TForm14::Button11Click()
{
    if (QTreeWidgetItem *node = selectedNode(); node && TreeEdit::down(TreeView1, node))
        showMoved(node);
    TreeView1->setFocus();
}

// "外部変形複数指定(内)": each picked entry becomes a new last sibling of the selected node.
void TForm14::Button12Click()
{
    QTreeWidgetItem *node = selectedNode();
    for (const QString &entry : pickSeveral(MultiPicker, DBFile))
        addSibling(node, entry);
    TreeView1->setFocus();
}

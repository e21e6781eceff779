// Multi-line texts of elements: list items and tree texts as lines, and a tree built from its text.
#include "document/ElementText.h"

#include "common/TextFile.h"

#include <QListWidget>
#include <QTreeWidget>

namespace {

// Depth of a tree line (its leading spaces and tabs) and its caption.
int splitIndent(const QString &line, QString &caption)
{
    // Each space or tab counts as one level, e.g. "\t item" has depth 2 and the caption "item".
    int depth = 0;
    while (depth < line.size() && (line.at(depth) == u' ' || line.at(depth) == u'\t'))
        ++depth;
    caption = line.mid(depth);
    return depth;
}

int depthOf(const QTreeWidgetItem *item)
{
    int depth = 0;
    // Depth counts ancestors, so a top-level node is 0.
    for (const QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        ++depth;
    return depth;
}

QTreeWidgetItem *addNode(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &caption)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, caption);
    return item;
}

} // namespace

namespace ElementText {

QStringList lines(const QString &text)
{
    return TextFile::splitText(text);
}

QString joined(const QStringList &lines)
{
    QString out;
    for (const QString &line : lines) {
        out += line;
        // Every line, the last included, gets CR LF, so an empty last line survives a round trip
        // through lines().
        out += QStringLiteral("\r\n");
    }
    return out;
}

QStringList itemTexts(const QListWidget *list)
{
    QStringList texts;
    texts.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

void buildTree(QTreeWidget *tree, const QString &text)
{
    tree->clear();
    QTreeWidgetItem *last = nullptr;
    for (const QString &line : lines(text)) {
        QString caption;
        const int depth = splitIndent(line, caption);
        // The first line becomes a top-level node whatever its indent, as there is no node before
        // it to compare with.
        if (!last) {
            last = addNode(tree, nullptr, caption);
            continue;
        }
        const int lastDepth = depthOf(last);
        // E.g. after a node at depth 1, a line at depth 3 stops the building here.
        if (depth > lastDepth + 1)
            return;
        if (depth == lastDepth + 1) {
            last = addNode(tree, last, caption);
            continue;
        }
        QTreeWidgetItem *sibling = last;
        // Climbs from the last node to its ancestor at the new line's depth; e.g. last at depth 2
        // and new at 0: two steps reach the top-level ancestor, whose parent is null, so the new
        // node is top-level.
        for (int d = lastDepth; d > depth; --d)
            sibling = sibling->parent();
        last = addNode(tree, sibling->parent(), caption);
    }
}

QString treeText(const QTreeWidget *tree)
{
    // Depth-first without recursion, so that a very deep tree cannot exhaust the stack.
    QString out;
    // Top-level items, and later each item's children, are pushed in reverse, so taking from the
    // end visits them in order.
    QList<std::pair<const QTreeWidgetItem *, int>> pending;
    for (int i = tree->topLevelItemCount() - 1; i >= 0; --i)
        pending.append({tree->topLevelItem(i), 0});
    while (!pending.isEmpty()) {
        const auto [item, depth] = pending.takeLast();
        // Depth is written as tabs, which splitIndent counts one level each.
        out += QString(depth, u'\t') + item->text(0) + QStringLiteral("\r\n");
        for (int i = item->childCount() - 1; i >= 0; --i)
            pending.append({item->child(i), depth + 1});
    }
    return out;
}

} // namespace ElementText

// Moves of a node within a tree widget, with its descendants, as the tree dialog offers them.
#include "dialogs/TreeEdit.h"

#include <QTreeWidget>

namespace {

int indexOf(QTreeWidget *tree, QTreeWidgetItem *node)
{
    QTreeWidgetItem *parent = node->parent();
    // Top-level items have no parent, so their index comes from the tree itself.
    return parent ? parent->indexOfChild(node) : tree->indexOfTopLevelItem(node);
}

QTreeWidgetItem *sibling(QTreeWidget *tree, QTreeWidgetItem *node, int offset)
{
    const int i = indexOf(tree, node) + offset;
    QTreeWidgetItem *parent = node->parent();
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    // Out of range means the node is first (offset -1) or last (offset 1) among its siblings.
    if (i < 0 || i >= count)
        return nullptr;
    return parent ? parent->child(i) : tree->topLevelItem(i);
}

QTreeWidgetItem *take(QTreeWidget *tree, QTreeWidgetItem *node)
{
    QTreeWidgetItem *parent = node->parent();
    const int i = indexOf(tree, node);
    // The node comes out with its children; callers keep using their own pointer to it.
    return parent ? parent->takeChild(i) : tree->takeTopLevelItem(i);
}

void insertAt(QTreeWidget *tree, QTreeWidgetItem *parent, int index, QTreeWidgetItem *node)
{
    if (parent)
        parent->insertChild(index, node);
    else
        tree->insertTopLevelItem(index, node);
}

// Moves node to stand just before (offset 0) or after (offset 1) anchor, at anchor's level.
void placeBeside(QTreeWidget *tree, QTreeWidgetItem *node, QTreeWidgetItem *anchor, int offset)
{
    // Taken out before anchor's index is read: for siblings A, B, C, moving A after B takes A,
    // finds B at 0 and inserts at 1, giving B, A, C.
    take(tree, node);
    insertAt(tree, anchor->parent(), indexOf(tree, anchor) + offset, node);
}

QTreeWidgetItem *deepestLast(QTreeWidgetItem *node)
{
    // Follows last children down to the deepest one, which is the node shown just above the
    // start's next sibling when everything is expanded.
    while (node->childCount() > 0)
        node = node->child(node->childCount() - 1);
    return node;
}

} // namespace

namespace TreeEdit {

bool upWithin(QTreeWidget *tree, QTreeWidgetItem *node)
{
    QTreeWidgetItem *previous = sibling(tree, node, -1);
    if (!previous)
        return false;
    placeBeside(tree, node, previous, 0);
    return true;
}

bool downWithin(QTreeWidget *tree, QTreeWidgetItem *node)
{
    QTreeWidgetItem *next = sibling(tree, node, 1);
    if (!next)
        return false;
    placeBeside(tree, node, next, 1);
    return true;
}

bool up(QTreeWidget *tree, QTreeWidgetItem *node)
{
    if (QTreeWidgetItem *previous = sibling(tree, node, -1)) {
        // With a previous sibling P whose last child P2 has a last child Q, the node becomes Q's
        // last child.
        QTreeWidgetItem *target = deepestLast(previous);
        take(tree, node);
        target->addChild(node);
        return true;
    }
    QTreeWidgetItem *parent = node->parent();
    if (!parent)
        return false;
    // A first child goes before its parent, at the parent's level.
    placeBeside(tree, node, parent, 0);
    return true;
}

bool down(QTreeWidget *tree, QTreeWidgetItem *node)
{
    if (downWithin(tree, node))
        return true;
    // The nearest ancestor with a next sibling decides: node last under B, B last under top-level
    // A, A followed by C, and the node goes before C at top level.
    for (QTreeWidgetItem *p = node->parent(); p; p = p->parent()) {
        if (QTreeWidgetItem *next = sibling(tree, p, 1)) {
            placeBeside(tree, node, next, 0);
            return true;
        }
    }
    return false;
}

QTreeWidgetItem *addNode(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &text)
{
    // Both constructors append, so the node becomes the last child or the last top-level node.
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    node->setText(0, text);
    return node;
}

void expandWithDescendants(QTreeWidgetItem *node)
{
    // Iterative with an explicit list, so a deep tree needs no recursion.
    QList<QTreeWidgetItem *> pending{node};
    while (!pending.isEmpty()) {
        QTreeWidgetItem *n = pending.takeLast();
        n->setExpanded(true);
        for (int i = 0; i < n->childCount(); ++i)
            pending.append(n->child(i));
    }
}

} // namespace TreeEdit

// Moves of a node within a tree widget, with its descendants, as the tree dialog offers them.
#pragma once

class QTreeWidget;
class QTreeWidgetItem;
class QString;

namespace TreeEdit {

// Each returns true when the node moved.
// Before its previous sibling.
bool upWithin(QTreeWidget *tree, QTreeWidgetItem *node);
// After its next sibling.
bool downWithin(QTreeWidget *tree, QTreeWidgetItem *node);
// One place up in display order: into the node shown just above it as its last child, or, as first
// child, before its parent at the parent's level.
bool up(QTreeWidget *tree, QTreeWidgetItem *node);
// After its next sibling; without one, before the next node of a lower level.
bool down(QTreeWidget *tree, QTreeWidgetItem *node);

// Adds a node as the last child of parent, or as the last top-level node when parent is null.
QTreeWidgetItem *addNode(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &text);
void expandWithDescendants(QTreeWidgetItem *node);

} // namespace TreeEdit

// Multi-line texts of elements: list items and tree texts as lines, and a tree built from its text.
#pragma once

#include <QString>
#include <QStringList>

class QListWidget;
class QTreeWidget;

namespace ElementText {

// The lines of a text: CR LF, LF or CR ends a line, and a final line end starts no further line.
QStringList lines(const QString &text);

// One text of lines, each ended by CR LF, so that lines() gives them back, empty ones included.
QString joined(const QStringList &lines);

// The texts of a list's items, in order.
QStringList itemTexts(const QListWidget *list);

// Replaces the tree's nodes by those of a tree text: one node per line, the number of leading spaces
// and tabs its depth. The first line is a top-level node; a line one level deeper than the node
// before is its child, as deep its sibling, shallower the sibling of its ancestor at that depth.
// A line two or more levels deeper ends the building, keeping the nodes made so far.
void buildTree(QTreeWidget *tree, const QString &text);

// The tree text of a tree: its nodes in depth-first order, each line as many tabs as the node's depth,
// then its caption, ended by CR LF. buildTree() reads it back into the same tree.
QString treeText(const QTreeWidget *tree);

} // namespace ElementText

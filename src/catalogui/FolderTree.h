// The folder tree that the batch search collects and keeps: one node per folder, parents before children.
#pragma once

#include <QString>
#include <QVector>

class FolderTree
{
public:
    void clear() { m_nodes.clear(); }
    bool isEmpty() const { return m_nodes.isEmpty(); }
    int count() const { return static_cast<int>(m_nodes.size()); }
    // Adds a node and returns its number. The root (parent -1) holds the start folder with its trailing
    // separator, every other node one folder name.
    int add(const QString &text, int parent);
    QString text(int n) const { return m_nodes.at(n).text; }
    // The full folder path of node n, ending in a separator.
    QString path(int n) const;

    struct Node {
        QString text;
        int parent;
    };

private:
    QVector<Node> m_nodes;
};

// The folder tree that the batch search collects and keeps: one node per folder, parents before children, and
// an index of the files in them by name, so that a name is looked up at once instead of in every folder.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

class FolderTree
{
public:
    void clear()
    {
        m_nodes.clear();
        m_files.clear();
    }
    bool isEmpty() const { return m_nodes.isEmpty(); }
    int count() const { return static_cast<int>(m_nodes.size()); }
    // Adds a node and returns its number. The root (parent -1) holds the start folder with its trailing
    // separator, every other node one folder name.
    int add(const QString &text, int parent);
    QString text(int n) const { return m_nodes.at(n).text; }
    // The full folder path of node n, ending in a separator.
    QString path(int n) const;
    // Adds the names of the files in the folder of node n; a name (compared without letter case, as Windows
    // compares file names) that a node of a lower number holds stays with that node.
    void addFiles(int n, const QStringList &names);
    // Where the first node (by number) holding a file of that name in any letter case is, with the file's own
    // name: node -1 when no collected folder holds one.
    struct Found {
        int node = -1;
        QString name;
    };
    Found find(const QString &name) const;

    struct Node {
        QString text;
        int parent;
    };

private:
    QVector<Node> m_nodes;
    QHash<QString, Found> m_files; // by the case-folded name
};

// The folder tree that the batch search collects and keeps: one node per folder, parents before children.
#include "catalogui/FolderTree.h"

#include <QDir>

int FolderTree::add(const QString &text, int parent)
{
    m_nodes.append({text, parent});
    return count() - 1;
}

void FolderTree::addFiles(int n, const QStringList &names)
{
    for (const QString &name : names) {
        Found &found = m_files[name.toCaseFolded()];
        if (found.node < 0 || n < found.node)
            found = {n, name};
    }
}

FolderTree::Found FolderTree::find(const QString &name) const
{
    return m_files.value(name.toCaseFolded());
}

QString FolderTree::path(int n) const
{
    QString p;
    for (int i = n; i >= 0; i = m_nodes.at(i).parent)
        p.prepend(m_nodes.at(i).parent < 0 ? m_nodes.at(i).text : m_nodes.at(i).text + QDir::separator());
    return p;
}

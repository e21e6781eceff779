// A read-only table model over rows of texts read once, for grids that can hold the whole catalog.
#include "catalogui/RowsModel.h"

RowsModel::RowsModel(const QStringList &headers, QObject *parent) : QAbstractTableModel(parent), m_headers(headers) {}

void RowsModel::setRows(QVector<QStringList> rows)
{
    // Rows are removed and inserted rather than the model reset, since a reset forgets the column widths.
    beginRemoveRows({}, 0, rowCount() - 1);
    m_emptying = true;
    m_rows.clear();
    endRemoveRows();
    const int shown = rows.isEmpty() ? 1 : static_cast<int>(rows.size());
    beginInsertRows({}, 0, shown - 1);
    m_emptying = false;
    m_rows = std::move(rows);
    endInsertRows();
}

QString RowsModel::text(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    const QStringList &r = m_rows.at(row);
    return column >= 0 && column < r.size() ? r.at(column) : QString();
}

int RowsModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || m_emptying)
        return 0;
    return m_rows.isEmpty() ? 1 : static_cast<int>(m_rows.size());
}

int RowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

QVariant RowsModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    return text(index.row(), index.column());
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < m_headers.size() ? m_headers.at(section) : QVariant();
    return section + 1;
}

// The transform editor's working rows: seven texts per row (No. and the six gaihen texts), read once.
#include "catalogui/GaihenModel.h"

namespace {
const std::array<QString, GaihenModel::Columns> &headers()
{
    // Built once on first use. The order must match the column numbers: 0 is No., then the six
    // texts.
    static const std::array<QString, GaihenModel::Columns> h = {
        QStringLiteral("No."),      QStringLiteral("外部変形名"), QStringLiteral("バッチファイル"),
        QStringLiteral("作成者名"), QStringLiteral("説明"),       QStringLiteral("ＵＲＬ"),
        QStringLiteral("タグ"),
    };
    return h;
}
} // namespace

int GaihenModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int GaihenModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant GaihenModel::data(const QModelIndex &index, int role) const
{
    // Display and Edit give the same text, so an editor opens holding the cell's text.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // Both the row and the column are read with at(), so index must lie inside the rows.
    return m_rows.at(index.row()).at(index.column());
}

bool GaihenModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only EditRole writes. setText emits the change for the view and for any listener.
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    setText(index.row(), index.column(), value.toString());
    return true;
}

Qt::ItemFlags GaihenModel::flags(const QModelIndex &index) const
{
    // Every cell is editable, the No. column included.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant GaihenModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= Columns)
        return QAbstractTableModel::headerData(section, orientation, role);
    return headers().at(section);
}

void GaihenModel::setText(int r, int c, const QString &text)
{
    m_rows[r][c] = text;
    const QModelIndex i = index(r, c);
    // Every write emits dataChanged, including writes made by code, so a listener hears its own
    // changes too.
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

void GaihenModel::setRow(int r, const Row &row)
{
    m_rows[r] = row;
    // A whole row is announced as one change across all seven columns.
    emit dataChanged(index(r, 0), index(r, Columns - 1), {Qt::DisplayRole, Qt::EditRole});
}

void GaihenModel::setRows(QVector<Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // At least one row is kept, so the grid always has a row to type into.
    if (m_rows.isEmpty())
        m_rows.append(Row{});
    endResetModel();
}

void GaihenModel::insertEmptyRows(int at, int count)
{
    if (count <= 0)
        return;
    // at must be 0 to rowCount(). For example, at 2 with count 3 adds rows 2 to 4, and the old row
    // 2 becomes row 5.
    beginInsertRows({}, at, at + count - 1);
    m_rows.insert(at, count, Row{});
    endInsertRows();
}

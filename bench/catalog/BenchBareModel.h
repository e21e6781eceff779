// The least a grid of the catalog needs, for the benchmarks to set beside the transform editor.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

// The rows as seven texts each, read once.
class BareModel : public QAbstractTableModel
{
public:
    QVector<QStringList> rows;
    int rowCount(const QModelIndex &) const override { return static_cast<int>(rows.size()); }
    int columnCount(const QModelIndex &) const override { return 7; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return rows.at(index.row()).at(index.column());
    }
};

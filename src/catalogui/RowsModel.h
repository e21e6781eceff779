// A read-only table model over rows of texts read once, for grids that can hold the whole catalog.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

class RowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    RowsModel(const QStringList &headers, QObject *parent = nullptr);

    // Replaces every row; no rows show as one empty row. Column widths of attached views stay.
    void setRows(QVector<QStringList> rows);
    // The text of a cell, "" outside the rows read.
    QString text(int row, int column) const;
    // The rows read (without the empty row shown for none).
    qsizetype count() const { return m_rows.size(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList m_headers;
    QVector<QStringList> m_rows;
    bool m_emptying = false;
};

// The transform editor's working rows: seven texts per row (No. and the six gaihen texts), read once.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

#include <array>

class GaihenModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int Columns = 7;
    using Row = std::array<QString, Columns>;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const Row &row(int r) const { return m_rows.at(r); }
    const QVector<Row> &rows() const { return m_rows; }
    QString text(int r, int c) const { return m_rows.at(r).at(c); }
    void setText(int r, int c, const QString &text);
    void setRow(int r, const Row &row);
    // Replaces every row; an empty list leaves one empty row, as the grid always has one.
    void setRows(QVector<Row> rows);
    // count empty rows at position at (0 to rowCount()).
    void insertEmptyRows(int at, int count);

private:
    QVector<Row> m_rows{Row{}};
};

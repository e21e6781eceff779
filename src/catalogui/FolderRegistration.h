// Registration from a folder: the batch files found below it, ticked to be registered, with one author and tags
// for all. The window only asks; the transform editor lists the files and writes the rows.
#pragma once

#include "catalog/CatalogTransfer.h"
#include "catalogui/BatchListing.h"

#include "ui_FolderRegistration.h"

#include <QAbstractTableModel>
#include <QDialog>

class TForm6;

// The listed files, one row each: ticked or not, name, batch file, explanation and what is worth knowing.
class ListedBatchModel : public QAbstractTableModel
{
public:
    enum Column { Ticked, Name, Path, Explanation, Note, Columns };
    explicit ListedBatchModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    // A file without a control line, or registered already, comes unticked.
    void setFiles(QVector<ListedBatch> files);
    const QVector<ListedBatch> &files() const { return m_files; }
    bool isTicked(int row) const { return m_ticked.at(row); }
    void tickAll(bool ticked);
    int tickedCount() const;
    // What the note column says of a file: registered already, no control line.
    static QString noteOf(const ListedBatch &file);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVector<ListedBatch> m_files;
    QVector<bool> m_ticked;
};

class FolderRegistration : public QDialog, public Ui_FolderRegistration
{
    Q_OBJECT
public:
    explicit FolderRegistration(QWidget *parent = nullptr);

    // --- set by the opener
    TForm6 *Form6 = nullptr; // the tag picker
    // Shows the files found below folder, with the registered authors to choose from ("" first: none).
    void setUp(const QString &folder, QVector<ListedBatch> files, const QStringList &authors);

    ListedBatchModel *model() const { return m_model; }
    // The ticked files as transforms, with the chosen author and tags.
    QVector<NewTransform> chosen() const;

public slots:
    void Button1Click();
    void Button3Click();

private:
    void showCount();

    ListedBatchModel *m_model;
};

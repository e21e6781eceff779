// What the author and tag editors share: a grid of numbered rows edited in place, with add, insert, delete,
// move up and down, and a check for quote characters before OK.
#pragma once

#include <QDialog>
#include <QStringList>
#include <QVector>

#include <functional>

class QAbstractButton;
class QTableWidget;

class TableEditor : public QDialog
{
    Q_OBJECT
public:
    ~TableEditor() override;

    bool OKflag = false; // true only after OK
    // Set by the opener: saves the rows on OK, after the quote check; false (the user told why) keeps the
    // window open with the rows as they are.
    std::function<bool()> save;

    // Fills the grid with table rows as read (number first, then the data columns); none gives one empty row.
    void setRows(const QVector<QStringList> &rows);
    // The data cells of every row that has a number, in grid order.
    QVector<QStringList> dataRows() const;

public slots:
    void FormShow();
    void Button1Click(); // add
    void Button2Click(); // insert
    void Button3Click(); // delete, after asking
    void Button4Click(); // move up
    void Button5Click(); // move down
    void Button6Click(); // OK, refused while a cell holds a quote character
    void Button7Click(); // cancel, without a question

protected:
    using QDialog::QDialog;
    // The form's grid and buttons 1 to 7, in order; called once after setupUi.
    void attach(QTableWidget *grid, const QList<QAbstractButton *> &buttons);
    void showEvent(QShowEvent *event) override;
    // The close box and Esc: when the grid was changed, asks whether to save (as OK does) first.
    void reject() override;

private:
    // Every cell, number cells included, row by row.
    QVector<QStringList> allCells() const;
    bool isModified() const;
    // The single blank row of an empty list gets its number once something is typed into it, as add
    // would have given it, so that it is stored.
    void numberEditedBlankRow(int row, int column);
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    void setNumber(int row, int number);
    bool gridIsEmpty() const;
    void appendNumberedRow();
    void copyData(int from, int to);
    void clearData(int row);
    void swapData(int a, int b);
    // Writes a cell editor that is still open into its cell and closes it.
    void commitEditor();
    // The current cell, with its editor open and the keyboard focus.
    void focusCell(int row, int column);
    // The first data cell holding an apostrophe or double quote: message shown, cell made current.
    bool refuseQuotes();

    QTableWidget *m_grid = nullptr;
    QVector<QStringList> m_loaded; // the cells as setRows left them
};

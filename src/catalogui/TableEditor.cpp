// What the author and tag editors share: a grid of numbered rows edited in place, with add, insert, delete,
// move up and down, and a check for quote characters before OK.
#include "catalogui/TableEditor.h"

#include "catalogui/CellEditor.h"
#include "common/UnitFunc.h"
#include "ui/UiService.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QShowEvent>
#include <QTableWidget>

// Derived forms call attach after setupUi. setRows loads table rows and keeps a copy in m_loaded,
// against which isModified compares. Column 0 holds the row numbers 1 to n, which stay in place
// while the buttons move only the data columns. An empty table shows as one row with an empty
// number cell. OK runs refuseQuotes and then save. reject asks before dropping changes.
void TableEditor::attach(QTableWidget *grid, const QList<QAbstractButton *> &buttons)
{
    m_grid = grid;
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    // A heading wider than its column shows its beginning, as the cells below it do.
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const QList<void (TableEditor::*)()> handlers = {
        &TableEditor::Button1Click, &TableEditor::Button2Click, &TableEditor::Button3Click, &TableEditor::Button4Click,
        &TableEditor::Button5Click, &TableEditor::Button6Click, &TableEditor::Button7Click};
    // Buttons after the seventh are not connected; a shorter list leaves the later handlers
    // without a button.
    for (qsizetype i = 0; i < buttons.size() && i < handlers.size(); ++i)
        connect(buttons.at(i), &QAbstractButton::clicked, this, handlers.at(i));
    // setRows blocks the grid's signals, so loading does not reach numberEditedBlankRow.
    connect(m_grid, &QTableWidget::cellChanged, this, &TableEditor::numberEditedBlankRow);
    setRows({});
}

TableEditor::~TableEditor()
{
    // The grid outlives this part of the window: an open cell editor writes its text when it goes, and the
    // grid's signals must not reach an editor window that is being taken down.
    disconnect(m_grid, nullptr, this, nullptr);
}

void TableEditor::setRows(const QVector<QStringList> &rows)
{
    const QSignalBlocker loading(m_grid);
    m_grid->clearContents();
    m_grid->setRowCount(rows.isEmpty() ? 1 : static_cast<int>(rows.size()));
    // This makes the number item of row 0, read-only, also for the empty placeholder row.
    setCell(0, 0, QString());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < m_grid->columnCount(); ++c)
            setCell(r, c, rows.at(r).value(c));
    // The copy is taken after filling, so loading itself is not a change.
    m_loaded = allCells();
}

QVector<QStringList> TableEditor::allCells() const
{
    QVector<QStringList> out;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m_grid->columnCount(); ++c)
            row.append(cell(r, c));
        out.append(row);
    }
    return out;
}

bool TableEditor::isModified() const
{
    // Every cell counts, numbers included: a cell typed back to its loaded text is not a change.
    return allCells() != m_loaded;
}

void TableEditor::numberEditedBlankRow(int row, int column)
{
    // Example: the list is empty and "abc" is typed into column 1, so the row gets number 1.
    if (column > 0 && m_grid->rowCount() == 1 && cell(row, 0).isEmpty() && !cell(row, column).isEmpty())
        setNumber(row, 1);
}

QVector<QStringList> TableEditor::dataRows() const
{
    QVector<QStringList> out;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        // A row without a number is the empty placeholder, so an empty list gives no rows.
        if (cell(r, 0).isEmpty())
            continue;
        QStringList row;
        for (int c = 1; c < m_grid->columnCount(); ++c)
            row.append(cell(r, c));
        out.append(row);
    }
    return out;
}

void TableEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TableEditor::FormShow()
{
    OKflag = false;
    focusCell(0, 1);
}

void TableEditor::Button1Click()
{
    // Each button first writes an open cell editor into its cell, so text still being typed takes
    // part.
    commitEditor();
    // On the empty placeholder, add numbers that row instead of adding a second one.
    if (gridIsEmpty())
        setNumber(0, 1);
    else
        appendNumberedRow();
    focusCell(m_grid->rowCount() - 1, 1);
}

void TableEditor::Button2Click()
{
    commitEditor();
    // With no current row (-1), row 0 is used.
    const int r = qMax(0, m_grid->currentRow());
    if (gridIsEmpty()) {
        setNumber(0, 1);
    } else {
        appendNumberedRow();
        // Example: three rows with row 1 current. Row 3 is appended, data moves from 2 to 3 and
        // from 1 to 2, and row 1 is cleared. The numbers stay 1 to 4.
        for (int from = m_grid->rowCount() - 2; from >= r; --from)
            copyData(from, from + 1);
        clearData(r);
    }
    focusCell(r, 1);
}

void TableEditor::Button3Click()
{
    commitEditor();
    if (gridIsEmpty()) {
        // The placeholder is only cleared, without a question.
        clearData(0);
        focusCell(0, 1);
        return;
    }
    const int r = qMax(0, m_grid->currentRow());
    const QString question =
        QStringLiteral("No: ") + IntToStrN(r + 1) + QStringLiteral(" 行を削除します。よろしいですか？");
    if (UiService::get().confirm(question)) {
        const int last = m_grid->rowCount() - 1;
        // Data after r moves up one row. The last row, number included, is cleared and removed
        // unless it is the only row. The only row is thus left as the empty placeholder.
        for (int from = r + 1; from <= last; ++from)
            copyData(from, from - 1);
        for (int c = 0; c < m_grid->columnCount(); ++c)
            setCell(last, c, QString());
        if (m_grid->rowCount() > 1)
            m_grid->removeRow(last);
    }
    // The row is clamped after a removal, and the column is at least 1, so the number column does
    // not get the focus.
    focusCell(qMin(r, m_grid->rowCount() - 1), qMax(1, m_grid->currentColumn()));
}

void TableEditor::Button4Click()
{
    commitEditor();
    const int r = m_grid->currentRow();
    // The top row, or no current row, does nothing.
    if (m_grid->rowCount() < 2 || r < 1)
        return;
    swapData(r, r - 1);
    focusCell(r - 1, qMax(1, m_grid->currentColumn()));
}

void TableEditor::Button5Click()
{
    commitEditor();
    const int r = m_grid->currentRow();
    if (m_grid->rowCount() < 2 || r < 0 || r >= m_grid->rowCount() - 1)
        return;
    swapData(r, r + 1);
    focusCell(r + 1, qMax(1, m_grid->currentColumn()));
}

void TableEditor::Button6Click()
{
    commitEditor();
    // With no save set, OK only closes the dialog; a save returning false keeps it open.
    if (refuseQuotes() || (save && !save()))
        return;
    OKflag = true;
    accept();
}

void TableEditor::Button7Click()
{
    // QDialog::reject directly, so this class's reject and its question are skipped.
    QDialog::reject();
}

void TableEditor::reject()
{
    commitEditor();
    if (!isModified())
        return QDialog::reject();
    switch (UiService::get().askSave(QStringLiteral("変更した内容は保存されていません。\n保存しますか？"))) {
    // Save goes through OK, so a quote or a failed save keeps the window open.
    case UiService::SaveAnswer::Save: Button6Click(); break;
    case UiService::SaveAnswer::Discard: QDialog::reject(); break;
    case UiService::SaveAnswer::Cancel: break;
    }
}

bool TableEditor::refuseQuotes()
{
    // Cells are scanned row by row; column 0 is skipped. An apostrophe is reported before a double
    // quote in the same cell.
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        for (int c = 1; c < m_grid->columnCount(); ++c) {
            const QString text = cell(r, c);
            QString message;
            if (text.contains(u'\''))
                message = QStringLiteral("文字内容に引用符「'」を入力する事は出来ません。No:");
            else if (text.contains(u'"'))
                message = QStringLiteral("文字内容に二重引用符「\"」を入力する事は出来ません。No:");
            if (message.isEmpty())
                continue;
            UiService::get().message(message + IntToStrN(r + 1));
            focusCell(r, c);
            return true;
        }
    }
    return false;
}

QString TableEditor::cell(int row, int column) const
{
    const QTableWidgetItem *item = m_grid->item(row, column);
    // A cell never set has no item and reads as empty.
    return item ? item->text() : QString();
}

void TableEditor::setCell(int row, int column, const QString &text)
{
    QTableWidgetItem *item = m_grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        if (column == 0) // the number column is shown, never edited
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_grid->setItem(row, column, item);
    }
    item->setText(text);
}

void TableEditor::setNumber(int row, int number)
{
    setCell(row, 0, IntToStrN(number));
}

bool TableEditor::gridIsEmpty() const
{
    // One row with an empty number is how an empty table is shown.
    return m_grid->rowCount() == 1 && cell(0, 0).isEmpty();
}

void TableEditor::appendNumberedRow()
{
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    // Numbers are 1-based, so the row at index 3 gets 4.
    setNumber(row, row + 1);
    clearData(row);
}

void TableEditor::copyData(int from, int to)
{
    // Column 0 is left out here, in clearData and in swapData, so the numbers stay with their
    // positions.
    for (int c = 1; c < m_grid->columnCount(); ++c)
        setCell(to, c, cell(from, c));
}

void TableEditor::clearData(int row)
{
    for (int c = 1; c < m_grid->columnCount(); ++c)
        setCell(row, c, QString());
}

void TableEditor::swapData(int a, int b)
{
    for (int c = 1; c < m_grid->columnCount(); ++c) {
        const QString t = cell(a, c);
        setCell(a, c, cell(b, c));
        setCell(b, c, t);
    }
}

void TableEditor::commitEditor()
{
    CellEditor::commitAll(m_grid);
}

void TableEditor::focusCell(int row, int column)
{
    CellEditor::focus(m_grid, m_grid->model()->index(row, column));
}

// Transform table editor: the grid's copy and paste, double click by column, key filter and drag selection.
#include "catalogui/TForm4.h"

#include "catalogui/CellEditor.h"
#include "catalogui/TForm5.h"
#include "catalogui/TForm6.h"
#include "catalogui/TransformPicker.h"
#include "ui/UiService.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {
// Grid column numbers; column 0 has no name here, and the row copy, range copy and double click
// only ever act from column 1 onward.
const int kName = 1;
const int kBatch = 2;
const int kAuthor = 3;
const int kExplanation = 4;
const int kUrl = 5;
const int kTag = 6;

// The apostrophe and the double quote never reach a cell by typing.
bool isQuoteKey(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const QString text = static_cast<const QKeyEvent *>(event)->text();
    return text.contains(u'\'') || text.contains(u'"');
}
} // namespace

// Returns columns as x and rows as y. With nothing selected it gives the current cell, with -1
// clamped to 0. Several separate ranges are merged into their bounding box, so unselected cells
// between them count too.
QRect TForm4::gridSelection() const
{
    const QItemSelection selection = SG1->selectionModel()->selection();
    if (selection.isEmpty()) {
        const QModelIndex current = SG1->currentIndex();
        const QPoint cell(std::max(0, current.column()), std::max(0, current.row()));
        return QRect(cell, cell);
    }
    QRect box;
    for (const QItemSelectionRange &range : selection)
        box |= QRect(QPoint(range.left(), range.top()), QPoint(range.right(), range.bottom()));
    return box;
}

int TForm4::currentRow() const
{
    // No current index (-1) is taken as row 0, so the row commands always act on some row.
    return std::max(0, SG1->currentIndex().row());
}

void TForm4::setCurrentCell(int r, int c)
{
    CellEditor::focus(SG1, m_model->index(r, c));
}

void TForm4::Button6Click()
{
    const int r = currentRow();
    // cl is shifted by one: grid column c goes into cl[c - 1].
    for (int c = 1; c < GaihenModel::Columns; ++c)
        cl[c - 1] = m_model->text(r, c);
    setStatus(QStringLiteral("１行コピーしました"));
}

void TForm4::Button7Click()
{
    // An all-empty buffer (nothing copied yet, or a blank row copied) pastes nothing, so the row
    // keeps its text.
    if (std::all_of(cl.begin(), cl.end(), [](const QString &t) { return t.isEmpty(); }))
        return;
    const int r = currentRow();
    for (int c = 1; c < GaihenModel::Columns; ++c)
        m_model->setText(r, c, cl[c - 1]);
    setStatus(QStringLiteral("１行貼り付けしました"));
}

void TForm4::Button8Click()
{
    // The copied column span is stored in cr1..cr2. Each TSLine is indexed by grid column, so
    // entries below cr1 stay empty.
    const QRect sel = gridSelection();
    cr1 = sel.left();
    cr2 = sel.right();
    cr.clear();
    crN = 0;
    // A selection of column 0 alone copies nothing and leaves the buffer empty.
    if (cr1 == 0 && cr2 == 0)
        return;
    // A range that starts in column 0 is clipped to column 1. For example, columns 0..3 copy
    // columns 1..3.
    cr1 = std::max(cr1, 1);
    for (int r = sel.top(); r <= sel.bottom(); ++r) {
        TSLine line;
        for (int c = cr1; c <= cr2; ++c)
            line.l[c] = m_model->text(r, c);
        cr.append(line);
    }
    crN = static_cast<int>(cr.size());
    setStatus(QStringLiteral("範囲コピーしました"));
}

void TForm4::Button9Click()
{
    if (crN == 0) {
        UiService::get().message(QStringLiteral("範囲コピーが行われていません"));
        return;
    }
    const int top = currentRow();
    // Rows are pasted from the current row down, into the same columns they came from, and stop at
    // the last grid row. For example, 3 copied rows with current row 9 of 10 write only row 9.
    for (int i = 0; i < crN && top + i < m_model->rowCount(); ++i)
        for (int c = cr1; c <= cr2; ++c)
            m_model->setText(top + i, c, cr.at(i).l[c]);
    setStatus(QStringLiteral("範囲貼り付けしました"));
}

void TForm4::SG1DblClick()
{
    const QModelIndex current = SG1->currentIndex();
    if (!current.isValid())
        return;
    // Only these four columns react to a double click; any other column does nothing here.
    switch (current.column()) {
    case kBatch: chooseBatchFile(current.row()); break;
    case kAuthor: chooseAuthor(current.row()); break;
    case kUrl: openUrl(current.row()); break;
    case kTag: chooseTag(current.row()); break;
    default: break;
    }
}

void TForm4::chooseBatchFile(int r)
{
    const QFileInfo cell(m_model->text(r, kBatch));
    FileDialogRequest request;
    request.title = QStringLiteral("ファイル選択");
    request.filter =
        QStringLiteral("Jw_cad 外部変形バッチファイル(*.bat)|*.bat|実行ファイル(*.exe)|*.exe|ALL Files(*.*)|*.*");
    request.defaultSuffix = QStringLiteral("bat");
    // The dialog starts in the cell's folder only when the cell holds a path.
    request.directory = m_model->text(r, kBatch).isEmpty() ? QString() : cell.path();
    request.fileName = cell.fileName();
    const QString chosen = UiService::get().openFile(this, request);
    if (!chosen.isEmpty())
        fillFromBatchFile(r, chosen);
}

void TForm4::fillFromBatchFile(int r, const QString &path)
{
    // Name and explanation are filled only when empty, so typed text is kept. The explanation is
    // the batch file's title comment.
    m_model->setText(r, kBatch, path);
    if (m_model->text(r, kName).isEmpty())
        m_model->setText(r, kName, QFileInfo(path).completeBaseName());
    if (m_model->text(r, kExplanation).isEmpty())
        m_model->setText(r, kExplanation, GetBatFirstLine(path));
}

void TForm4::chooseAuthor(int r)
{
    if (!Form5)
        return;
    UiService::get().modal(Form5);
    // An empty result from the author picker leaves the cell as it was.
    if (!Form5->result.isEmpty())
        m_model->setText(r, kAuthor, Form5->result);
}

void TForm4::openUrl(int r)
{
    const QString url = m_model->text(r, kUrl);
    if (url.startsWith(QStringLiteral("http://")))
        shellOpen(url);
}

void TForm4::chooseTag(int r)
{
    if (!Form6)
        return;
    UiService::get().modal(Form6);
    const QString cell = m_model->text(r, kTag);
    // The cell is written only when adding the picked tag changes it, so the model sees no edit
    // otherwise.
    if (const QString tagged = withTag(cell, Form6->result); tagged != cell)
        m_model->setText(r, kTag, tagged);
}

bool TForm4::eventFilter(QObject *watched, QEvent *event)
{
    // Quote keys are dropped for every watched object, before the viewport is checked.
    if (isQuoteKey(event))
        return true;
    if (watched == SG1->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: return gridMouse(static_cast<QMouseEvent *>(event));
        // Leaving the viewport ends the drag, so a later move does not extend the old selection.
        case QEvent::Leave: MouF = false; break;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QPoint TForm4::cellAt(QPoint pos) const
{
    // Points outside the cells are clamped to the first or last column and row, so dragging past
    // an edge selects up to that edge.
    int column = SG1->columnAt(pos.x());
    int row = SG1->rowAt(pos.y());
    if (column < 0)
        column = pos.x() < 0 ? 0 : m_model->columnCount() - 1;
    if (row < 0)
        row = pos.y() < 0 ? 0 : m_model->rowCount() - 1;
    return {column, row};
}

// Press: remember where; move with the left button: select the rectangle from there; release ends it.
bool TForm4::gridMouse(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton) {
        MouX = pos.x();
        MouY = pos.y();
        const QPoint cell = cellAt(pos);
        MouL = cell.x();
        MouT = cell.y();
        MouF = true;
        // The press is passed on, so the view still moves its current cell.
        return false;
    }
    if (event->type() == QEvent::MouseMove && MouF && (event->buttons() & Qt::LeftButton)) {
        const QPoint cell = cellAt(pos);
        const QModelIndex a = m_model->index(std::min(MouT, cell.y()), std::min(MouL, cell.x()));
        const QModelIndex b = m_model->index(std::max(MouT, cell.y()), std::max(MouL, cell.x()));
        // The rectangle always spans from the press cell to the cell under the pointer, whichever
        // way the drag goes.
        SG1->selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
        // Consuming the move keeps the view's own drag selection from replacing this rectangle.
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease)
        MouF = false;
    return false;
}

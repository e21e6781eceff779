// Transform table editor: showing and closing, the grid's rows, and the commands that rewrite the catalog.
#include "catalogui/TForm4.h"

#include "catalog/Log.h"
#include "catalogui/GridColumns.h"
#include "catalogui/TForm5.h"
#include "catalogui/TForm6.h"
#include "catalogui/TFormN1.h"
#include "common/UnitFunc.h"
#include "ui/DialogPlace.h"
#include "ui/UiService.h"

#include <QHeaderView>

#include <QKeyEvent>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <utility>

#include <limits>

namespace {
// The name under which m_catalog opens its connection.
const QString kConnection = QStringLiteral("Form4");

// Every cell editor drops the apostrophe and the double quote, through the editor window's filter.
class QuoteFilterDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The delegate's parent is the window it was made with, so every new editor sends its events
    // through that window's eventFilter first.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor->installEventFilter(this->parent());
        return editor;
    }
};

GaihenModel::Row rowFrom(const QStringList &texts)
{
    // texts.value(c) gives "" past the end, and texts beyond the seventh are dropped. Five texts,
    // for example, leave columns 5 and 6 empty.
    GaihenModel::Row row;
    for (int c = 0; c < GaihenModel::Columns; ++c)
        row[c] = texts.value(c);
    return row;
}

QStringList textsOf(const GaihenModel::Row &row)
{
    // The seven texts in column order, as rewriteTransforms takes a row.
    return QStringList(row.begin(), row.end());
}
} // namespace

TForm4::TForm4(QWidget *parent) : QDialog(parent), m_model(new GaihenModel(this)), m_catalog(kConnection)
{
    setupUi(this);
    SG1->setModel(m_model);
    SG1->setItemDelegate(new QuoteFilterDelegate(this));
    // Rows keep one fixed height, the font height plus 6 pixels.
    SG1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SG1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // A heading wider than its column shows its beginning, as the cells below it do.
    SG1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Every column in view at the window's first size, the path and the explanation the widest.
    GridColumns::fit(SG1, {40, 110, 190, 80, 130, 70, 60});
    // Filters on both the view and its viewport: keys reach the view, while mouse events reach the
    // viewport.
    SG1->installEventFilter(this);
    SG1->viewport()->installEventFilter(this);
    // With tracking off, the viewport reports mouse moves only while a button is held.
    SG1->viewport()->setMouseTracking(false);
    connectControls();
    resetStatus();
}

void TForm4::connectControls()
{
    // The thirteen buttons, each paired with its handler.
    const std::pair<QPushButton *, void (TForm4::*)()> buttons[] = {
        {Button1, &TForm4::Button1Click},   {Button2, &TForm4::Button2Click},   {Button3, &TForm4::Button3Click},
        {Button4, &TForm4::Button4Click},   {Button5, &TForm4::Button5Click},   {Button6, &TForm4::Button6Click},
        {Button7, &TForm4::Button7Click},   {Button8, &TForm4::Button8Click},   {Button9, &TForm4::Button9Click},
        {Button10, &TForm4::Button10Click}, {Button11, &TForm4::Button11Click}, {Button12, &TForm4::Button12Click},
        {Button13, &TForm4::Button13Click},
    };
    for (const auto &[button, handler] : buttons)
        connect(button, &QPushButton::clicked, this, handler);
    // Choosing another author rereads the rows of that author.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TForm4::ComboBox1Change);
    connect(SG1, &QTableView::doubleClicked, this, &TForm4::SG1DblClick);
    // Every change to the model, typed or set by code, is passed to numberEditedBlankRow.
    connect(m_model, &GaihenModel::dataChanged, this, &TForm4::numberEditedBlankRow);
    // finished follows both accept and reject, so the catalog is closed however the window ends.
    connect(this, &QDialog::finished, this, &TForm4::FormClose);
}

QString TForm4::statusHint()
{
    return QStringLiteral("追加・挿入・削除時、直前に更新されますので注意");
}

QString TForm4::statusText() const
{
    return StatusBar1->currentMessage();
}

void TForm4::setStatus(const QString &text)
{
    StatusBar1->showMessage(text);
    // Drawn at once, so the text shows even while a long search keeps the event loop from running.
    StatusBar1->repaint();
    m_escPoll.invalidate(); // a search reads the Esc key right after each new status
}

void TForm4::resetStatus()
{
    setStatus(statusHint());
}

void TForm4::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show from the window system, such as a restore, does not reread the catalog or reset the
    // grid.
    if (event->spontaneous())
        return;
    FormShow();
    // Opened for a registration from a folder: it starts once the editor is on the screen beneath it.
    if (std::exchange(StartWithFolder, false))
        QMetaObject::invokeMethod(this, &TForm4::Button13Click, Qt::QueuedConnection);
}

void TForm4::FormShow()
{
    // Clears the state left by the last showing.
    cl = {};
    cr.clear();
    crN = cr1 = cr2 = 0;
    MouX = MouY = MouL = MouT = 0;
    MouF = false;
    ESCflag = false;
    CatalogStatus status = m_catalog.open(DBFile);
    // Authors and tags are read only after the catalog has opened. Either failure refuses the
    // window.
    if (status)
        status = fillAuthorsAndTags();
    if (!status) {
        refuseToShow(status);
        return;
    }
    DisplayList();
    // The cursor starts on row 0 in column 1, the name column.
    setCurrentCell(0, 1);
    resetStatus();
}

void TForm4::refuseToShow(const CatalogStatus &status)
{
    qCWarning(lcCatalog).noquote() << "transform editor: cannot read" << m_catalog.where() << status.detail();
    // The grid is left with its one empty row, and m_shown is matched to it, so isModified is
    // false and closing asks nothing.
    m_model->setRows({});
    m_read.clear();
    m_shown = m_model->rows();
    UiService::get().message(QStringLiteral("外部変形データを読み込めませんでした。") + status.reason());
    // Closed from the event loop: a dialog closed while it is being shown would stay open.
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

CatalogStatus TForm4::fillAuthorsAndTags()
{
    const CatalogResult<QStringList> authors = m_catalog.authorNames();
    if (!authors.ok())
        return authors.status();
    const CatalogResult<QStringList> tags = m_catalog.tagNames();
    if (!tags.ok())
        return tags.status();
    {
        // Blocked so that filling the list does not run ComboBox1Change and reread the rows before
        // the choice is set.
        const QSignalBlocker block(ComboBox1);
        ComboBox1->clear();
        // Entry 0 stands for every author; chosenAuthor gives "" for it.
        ComboBox1->addItem(allAuthorsEntry());
        ComboBox1->addItems(authors.value());
        ComboBox1->setCurrentIndex(0);
    }
    // The pickers are filled only when the opener has set them.
    if (Form5) {
        Form5->ListBox1->clear();
        Form5->ListBox1->addItems(authors.value());
    }
    if (Form6) {
        Form6->ListBox1->clear();
        Form6->ListBox1->addItems(tags.value());
    }
    // An empty status, which the caller tests as success.
    return {};
}

void TForm4::FormClose()
{
    cr.clear();
    crN = 0;
    // Closes the catalog after each showing; FormShow opens it again.
    m_catalog.close();
}

void TForm4::reject()
{
    // A running batch search keeps the window until it has stopped. The close box asks what the close
    // button asks, but only when there are edits to lose.
    if (!m_busy && (!isModified() || confirmClose()))
        QDialog::reject();
}

bool TForm4::isModified() const
{
    // Compares every text of every row with the snapshot that DisplayList took after the last
    // read.
    return m_model->rows() != m_shown;
}

bool TForm4::confirmClose()
{
    return UiService::get().confirm(
        QStringLiteral("この画面を閉じます。更新されていない直前の編集内容は登録されませんが、よろしいですか？"));
}

void TForm4::keyPressEvent(QKeyEvent *event)
{
    // The editor has no cancel button: Esc stops a batch search and never closes the window.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

QString TForm4::chosenAuthor() const
{
    // Index 0 is the every-author entry, which gives "" and so no filter.
    return ComboBox1->currentIndex() > 0 ? ComboBox1->currentText() : QString();
}

void TForm4::ComboBox1Change()
{
    DisplayList();
}

void TForm4::DisplayList()
{
    CatalogResult<QVector<QStringList>> view = m_catalog.transformsOf(chosenAuthor());
    if (!view.ok()) {
        refuseToShow(view.status());
        return;
    }
    // m_read keeps the rows as read. rewriteRows passes them to rewriteTransforms together with
    // the grid's rows.
    m_read = std::move(view).value();
    QVector<GaihenModel::Row> rows;
    rows.reserve(m_read.size());
    for (const QStringList &texts : m_read)
        rows.append(rowFrom(texts));
    m_model->setRows(rows);
    // The snapshot that isModified compares against.
    m_shown = m_model->rows();
}

// Returns the 1-based grid row of the first bad number, or 0 when all are good. Empty numbers
// pass, because those rows are not stored.
int TForm4::CheckInputNo()
{
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QString cell = m_model->text(r, 0);
        if (cell.isEmpty())
            continue;
        const int n = StrToIntN(cell);
        if (n >= 1) {
            // A valid number is rewritten in the form that IntToStrN gives, so that the stored
            // texts compare equal.
            if (cell != IntToStrN(n))
                m_model->setText(r, 0, IntToStrN(n));
            continue;
        }
        UiService::get().message(IntToStrN(r + 1) + QStringLiteral("行目のNo値は 1以上の数値で入力して下さい。"));
        setCurrentCell(r, 0);
        return r + 1;
    }
    return 0;
}

CatalogResult<int> TForm4::GetMaxNo()
{
    const CatalogResult<int> stored = m_catalog.highestNumber(Catalog::Table::Transforms);
    if (!stored.ok())
        return stored;
    int highest = stored.value();
    // The grid's numbers count too, so a number already given to a row not yet stored is not
    // handed out again.
    for (int r = 0; r < m_model->rowCount(); ++r)
        highest = std::max(highest, StrToIntN(m_model->text(r, 0)));
    return highest;
}

bool TForm4::NewNo(int &n, int count)
{
    const CatalogResult<int> found = GetMaxNo();
    if (!found.ok()) {
        qCWarning(lcCatalog).noquote() << "transform editor: no new number:" << found.status().detail();
        UiService::get().message(QStringLiteral("外部変形データを読み込めませんでした。") + found.status().reason());
        return false;
    }
    const int highest = found.value();
    // The numbers handed out run from highest + 1 to highest + count, so that last one must fit in
    // an int. If highest is the int maximum minus 1, count 1 passes and count 2 is refused.
    if (highest > std::numeric_limits<int>::max() - count) {
        UiService::get().message(numbersExhaustedMessage());
        return false;
    }
    n = highest + 1;
    return true;
}

CatalogStatus TForm4::rewriteRows(int &failedRow)
{
    // Rows without a number are not stored; failedRow counts grid rows from 1.
    QVector<QStringList> rows;
    QVector<int> gridRows;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        if (m_model->text(r, 0).isEmpty())
            continue;
        rows.append(textsOf(m_model->row(r)));
        // gridRows maps each stored row back to its grid row. For example, with grid row 0 empty
        // and rows 1 and 2 numbered, failed = 1 gives gridRows[1] = 2, so failedRow is 3.
        gridRows.append(r);
    }
    int failed = -1;
    const CatalogStatus status = m_catalog.rewriteTransforms(chosenAuthor(), rows, m_read, failed);
    failedRow = failed >= 0 ? gridRows.at(failed) + 1 : 0;
    return status;
}

bool TForm4::UpdateRows()
{
    int failedRow = 0;
    const CatalogStatus status = rewriteRows(failedRow);
    if (status) {
        // After a successful write the rows are reread, so the grid shows what the catalog holds
        // and m_shown matches it.
        DisplayList();
        resetStatus();
        return true;
    }
    qCWarning(lcCatalog) << "transform editor: nothing written, failing row" << failedRow << status.detail();
    const QString kept = QStringLiteral("更新は行われていません（編集内容は画面に残っています）。");
    // The message depends on the fault: a change made by another program, a single row that could
    // not be stored, or any other failure.
    if (status.fault() == CatalogFault::Changed)
        UiService::get().message(
            QStringLiteral("他のプログラムが外部変形データを変更したため、更新できませんでした。") + kept +
            QStringLiteral("画面を閉じ、開き直してから編集して下さい。"));
    else if (failedRow > 0 && status.fault() == CatalogFault::Failed)
        UiService::get().message(IntToStrN(failedRow) + QStringLiteral("行目のデータを登録できませんでした。") + kept);
    else
        UiService::get().message(QStringLiteral("外部変形データを更新できませんでした。") + status.reason() + kept);
    return false;
}

bool TForm4::checkAndUpdate()
{
    // && stops at a bad number, so nothing is written while any number is invalid.
    return CheckInputNo() == 0 && UpdateRows();
}

void TForm4::Button4Click()
{
    // A failed update has told the user and left the grid as it was; a stored one says what the catalog holds.
    if (CheckInputNo() == 0 && UpdateRows())
        setStatus(QStringLiteral("更新しました（%1 件を登録しています）。").arg(m_read.size()));
}

bool TForm4::singleEmptyRow() const
{
    // The one empty row that GaihenModel::setRows keeps when there are no rows.
    return m_model->rowCount() == 1 && m_model->text(0, 0).isEmpty();
}

// Typing into the placeholder row gives it a new number and, when one is chosen, the author. The
// setText calls below run this method again, but the row then has a number and is no longer the
// single empty row, so it returns at once.
void TForm4::numberEditedBlankRow(const QModelIndex &topLeft)
{
    const GaihenModel::Row &row = m_model->row(topLeft.row());
    // Looks only at columns 1 to 6; a number alone does not trigger this.
    const bool typedInto = std::any_of(row.begin() + 1, row.end(), [](const QString &t) { return !t.isEmpty(); });
    int no = 0;
    if (!singleEmptyRow() || !typedInto || !NewNo(no))
        return;
    m_model->setText(0, 0, IntToStrN(no));
    // The author, column 3, is filled only when it is empty and a particular author is chosen.
    if (row.at(3).isEmpty() && !chosenAuthor().isEmpty())
        m_model->setText(0, 3, chosenAuthor());
}

int TForm4::makeRoom(int at, int count)
{
    // The placeholder row becomes the first new row. For count 3, rows 1 and 2 are inserted after
    // it and rows 0 to 2 are used; for count 1, nothing is inserted.
    if (singleEmptyRow()) {
        m_model->insertEmptyRows(1, count - 1);
        return 0;
    }
    m_model->insertEmptyRows(at, count);
    return at;
}

void TForm4::fillNewRow(int r, int no)
{
    GaihenModel::Row row;
    row[0] = IntToStrN(no);
    row[3] = chosenAuthor();
    m_model->setRow(r, row);
}

void TForm4::addRows(int count)
{
    int first = 0;
    if (!NewNo(first, count))
        return;
    // New rows go to the end of the grid.
    const int at = makeRoom(m_model->rowCount(), count);
    for (int i = 0; i < count; ++i)
        fillNewRow(at + i, first + i);
    setCurrentCell(at, 1);
}

void TForm4::insertRows(int r, int count)
{
    int first = 0;
    if (!NewNo(first, count))
        return;
    // A current row of -1 (none) clamps to 0.
    const int at = makeRoom(std::clamp(r, 0, m_model->rowCount()), count);
    // Each row is inserted above the one before, so the block reads from the highest number down.
    for (int i = 0; i < count; ++i)
        fillNewRow(at + i, first + count - 1 - i);
    setCurrentCell(at, 1);
}

void TForm4::Button1Click()
{
    if (!checkAndUpdate())
        return;
    addRows(1);
    resetStatus();
}

void TForm4::Button2Click()
{
    // Read before the update, because a successful update rereads the rows and resets the current
    // cell.
    const int r = currentRow();
    if (!checkAndUpdate())
        return;
    insertRows(r, 1);
    setStatus(QStringLiteral("番号を変える場合は特に注意して下さい"));
}

int TForm4::askRowCount(const QString &title)
{
    if (!FormN1)
        return 0;
    // The dialog asks for 1 to 1000 rows, 1 by default. Its position is remembered in FrmNx and
    // FrmNy for the next time.
    FormN1->P_Title = title;
    FormN1->P_L1 = QStringLiteral("行数：");
    FormN1->P_N1 = 1;
    FormN1->P_MIN1 = 1;
    FormN1->P_MAX1 = 1000;
    DialogPlace::placeAt(FormN1, QPoint(FrmNx, FrmNy), this);
    UiService::get().modal(FormN1);
    FrmNx = FormN1->x();
    FrmNy = FormN1->y();
    // Gives 0 when the dialog was cancelled or FormN1 is unset, and the callers then add nothing.
    return FormN1->OKflag ? FormN1->P_N1 : 0;
}

void TForm4::Button11Click()
{
    if (!checkAndUpdate())
        return;
    // The rows are added only after the grid has been written, so the new numbers follow the
    // catalog's.
    if (const int n = askRowCount(QStringLiteral("追加する行数を入力して下さい")); n > 0)
        addRows(n);
    resetStatus();
}

void TForm4::Button12Click()
{
    const int r = currentRow();
    if (!checkAndUpdate())
        return;
    if (const int n = askRowCount(QStringLiteral("挿入する行数を入力して下さい")); n > 0) {
        insertRows(r, n);
        setStatus(QStringLiteral("番号を変える場合は特に注意して下さい"));
    }
}

void TForm4::Button3Click()
{
    // The numbers are read before CheckInputNo, which may rewrite them, so the question shows the
    // texts as they were typed.
    const QRect sel = gridSelection();
    const int column = std::max(0, SG1->currentIndex().column());
    const int topNo = StrToIntN(m_model->text(sel.top(), 0));
    const int bottomNo = StrToIntN(m_model->text(sel.bottom(), 0));
    if (CheckInputNo() != 0)
        return;
    const QString question = QStringLiteral("No: ") + IntToStrN(topNo) + QStringLiteral(" 行～ ") +
                             IntToStrN(bottomNo) + QStringLiteral(" 行を削除します。よろしいですか？");
    if (UiService::get().confirm(question)) {
        QVector<GaihenModel::Row> removed;
        for (int r = sel.top(); r <= sel.bottom(); ++r) {
            removed.append(m_model->row(r));
            // An emptied row has no number, so rewriteRows leaves it out of what is written.
            m_model->setRow(r, {});
        }
        // A failed update leaves the grid's rows in place, so the emptied rows can be restored by
        // their positions.
        if (!UpdateRows())
            for (int r = sel.top(); r <= sel.bottom(); ++r)
                m_model->setRow(r, removed.at(r - sel.top()));
    }
    // A successful delete rereads the rows and may leave fewer of them, so the row is clamped to
    // the last one.
    setCurrentCell(std::min(sel.top(), m_model->rowCount() - 1), column);
    resetStatus();
}

void TForm4::Button5Click()
{
    // Only edits that would be lost are asked about, as the close box does.
    if (!m_busy && (!isModified() || confirmClose()))
        QDialog::reject();
}

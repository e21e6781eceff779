// Table property dialog: cells, column and row counts and sizes, grid line width, font and colours.
#include "dialogs/TForm16.h"

#include "common/UnitFunc.h"
#include "dialogs/ListDialogParts.h"
#include "document/ElementProps.h"

#include <QHeaderView>

using namespace ListDialogParts;

namespace {
// Upper limit for the column and row counts typed into Edit1 and Edit2, also used as the range end
// in Button2Click.
constexpr int kMaxCount = 1000;
// Upper limit for the grid line width in Edit3.
constexpr int kMaxLine = 200;
// Default width for the columns the grid gains, including those added by setGridSize.
constexpr int kNewColumnWidth = 48;
constexpr int kDefaultRowHeight = 24;
constexpr int kHeaderColumnWidth = 24;

// Gives each column and row that lacks one a blank header item, so Qt's headers show no numbers;
// sections added by a count change have none, which is why setGridSize calls this every time.
void keepHeadersEmpty(QTableWidget *grid)
{
    for (int c = 0; c < grid->columnCount(); ++c)
        if (!grid->horizontalHeaderItem(c))
            grid->setHorizontalHeaderItem(c, new QTableWidgetItem);
    for (int r = 0; r < grid->rowCount(); ++r)
        if (!grid->verticalHeaderItem(r))
            grid->setVerticalHeaderItem(r, new QTableWidgetItem);
}
} // namespace

TForm16::TForm16(QWidget *parent) : PropertyDialog(parent)
{
    setupUi(this);
    finishSetup(Button3);
    setupGrid();
    pairUpDown(Edit1, UpDown1, 1, kMaxCount, 3);
    pairUpDown(Edit2, UpDown2, 1, kMaxCount, 3);
    pairUpDown(Edit3, UpDown3, 1, kMaxLine, 1);
    // The width and height fields reuse whatever validator Edit1 holds at this point.
    Edit6->setValidator(Edit1->validator());
    Edit7->setValidator(Edit1->validator());
    // Start values for the batch width and height; a cell click replaces them with that cell's
    // sizes.
    Edit6->setText(QStringLiteral("64"));
    Edit7->setText(QStringLiteral("24"));
    connectLiveEdits();
    connect(StringGrid1, &QTableWidget::cellClicked, this, &TForm16::StringGrid1Click);
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, &TForm16::StringGrid1DblClick);
    connect(Button2, &QPushButton::clicked, this, &TForm16::Button2Click);
    connect(Button4, &QPushButton::clicked, this, &TForm16::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm16::Button5Click);
    connect(Button7, &QPushButton::clicked, this, &TForm16::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &TForm16::Button8Click);
}

// The grid's first row and column stand for the header row and column, which Qt's own headers show.
// A double click belongs to the transform picker, so typing or a click on the current cell edits it.
void TForm16::setupGrid()
{
    StringGrid1->horizontalHeader()->setDefaultSectionSize(kNewColumnWidth);
    StringGrid1->verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
    // A minimum of 0 lets Button4Click and Button5Click set sizes as small as 1 without the
    // headers raising them.
    StringGrid1->horizontalHeader()->setMinimumSectionSize(0);
    StringGrid1->verticalHeader()->setMinimumSectionSize(0);
    StringGrid1->verticalHeader()->setMinimumWidth(kHeaderColumnWidth);
    StringGrid1->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed |
                                 QAbstractItemView::EditKeyPressed);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Starts with 3 element columns and 3 element rows, that is, a 4 × 4 grid.
    setGridSize(3, 3);
}

// Counts, line width and font size take effect while they are typed, when they are in range.
void TForm16::connectLiveEdits()
{
    connect(Edit1, &QLineEdit::textChanged, this, [this] {
        if (int v = 0; inRange(Edit1, 1, kMaxCount, v))
            setGridSize(v, StringGrid1->rowCount() - 1);
    });
    connect(Edit2, &QLineEdit::textChanged, this, [this] {
        if (int v = 0; inRange(Edit2, 1, kMaxCount, v))
            setGridSize(StringGrid1->columnCount() - 1, v);
    });
    connect(Edit3, &QLineEdit::textChanged, this, [this] {
        if (int v = 0; inRange(Edit3, 1, kMaxLine, v))
            ElementProps::setGridLineWidth(StringGrid1, v);
    });
    connect(Edit4, &QLineEdit::textChanged, this, [this] {
        if (int v = 0; inRange(Edit4, 2, 1000, v))
            ElementProps::setFontSize(StringGrid1, v);
    });
}

void TForm16::setGridSize(int columns, int rows)
{
    // The extra column and row are the hidden header ones: setGridSize(3, 2) gives 4 columns and 3
    // rows, with element cells 1..3 × 1..2. Shrinking drops the cells beyond the new counts.
    StringGrid1->setColumnCount(columns + 1);
    StringGrid1->setRowCount(rows + 1);
    StringGrid1->setColumnHidden(0, true);
    StringGrid1->setRowHidden(0, true);
    keepHeadersEmpty(StringGrid1);
}

void TForm16::FormShow()
{
    startShowing(LabelA1, LabelA2);
    // The counts come from the grid as the caller filled it, less the header row and column.
    const int columns = StringGrid1->columnCount() - 1;
    const int rows = StringGrid1->rowCount() - 1;
    // These setText calls fire the handlers from connectLiveEdits, which resize the grid to the
    // same counts and apply the font size to it.
    Edit1->setText(IntToStrN(columns));
    Edit2->setText(IntToStrN(rows));
    Edit3->setText(IntToStrN(P_gl));
    Edit4->setText(IntToStrN(P_siz));
    Edit5->setText(P_exp);
    LabelC1->setColor(P_col1);
    LabelC2->setColor(P_col2);
    // Applied directly, whatever its value; the live handler for Edit3 only applies values in
    // 1..kMaxLine.
    ElementProps::setGridLineWidth(StringGrid1, P_gl);
    // Hides the header row and column again and gives a blank item to any header slot the caller
    // left empty.
    setGridSize(columns, rows);
    // Cell (1, 1) is the first element cell, as row and column 0 are hidden.
    StringGrid1->setCurrentCell(1, 1);
    StringGrid1->setFocus();
}

void TForm16::StringGrid1Click()
{
    // Shows the current cell's width and height, so the batch buttons start from them.
    Edit6->setText(IntToStrN(StringGrid1->columnWidth(StringGrid1->currentColumn())));
    Edit7->setText(IntToStrN(StringGrid1->rowHeight(StringGrid1->currentRow())));
}

// A double click puts the picked transform into the current cell.
void TForm16::StringGrid1DblClick()
{
    const QString entry = transformEntry(Picker, DBFile);
    const int c = StringGrid1->currentColumn();
    const int r = StringGrid1->currentRow();
    // Column and row 0 are the hidden headers, and -1 means no current cell; in either case the
    // entry is dropped.
    if (!entry.isEmpty() && c > 0 && r > 0)
        StringGrid1->setItem(r, c, new QTableWidgetItem(entry));
}

void TForm16::Button2Click()
{
    // Checked as columns, rows, line width, then font size; the first failure stops OK and nothing
    // is stored.
    if (!requireRange(Edit1, 1, kMaxCount) || !requireRange(Edit2, 1, kMaxCount) || !requireRange(Edit3, 1, kMaxLine) ||
        !requireRange(Edit4, 3, 1000))
        return;
    // Applies the typed counts once more, so the grid the caller reads has exactly those sizes.
    setGridSize(number(Edit1), number(Edit2));
    P_gl = number(Edit3);
    P_siz = number(Edit4);
    P_exp = Edit5->text();
    P_col1 = LabelC1->color();
    P_col2 = LabelC2->color();
    acceptInput();
}

// "列幅一括変更".
void TForm16::Button4Click()
{
    // An out-of-range width does nothing; column 0, the hidden header, keeps its width.
    if (int width = 0; inRange(Edit6, 1, 1000, width))
        for (int c = 1; c < StringGrid1->columnCount(); ++c)
            StringGrid1->setColumnWidth(c, width);
}

// "行高一括変更".
void TForm16::Button5Click()
{
    if (int height = 0; inRange(Edit7, 1, 1000, height))
        for (int r = 1; r < StringGrid1->rowCount(); ++r)
            StringGrid1->setRowHeight(r, height);
}

// The multi picker is shown even when there is no current cell; in that case nothing is placed.
void TForm16::placePicked(int dc, int dr)
{
    int c = StringGrid1->currentColumn();
    int r = StringGrid1->currentRow();
    for (const QString &entry : pickSeveral(MultiPicker, DBFile)) {
        // The first step outside the element cells ends the loop and drops the remaining entries:
        // with 3 rows (rowCount 4), current row 2 and three entries going down, rows 2 and 3 are
        // filled and the third entry is dropped.
        if (c < 1 || r < 1 || c >= StringGrid1->columnCount() || r >= StringGrid1->rowCount())
            break;
        StringGrid1->setItem(r, c, new QTableWidgetItem(entry));
        c += dc;
        r += dr;
    }
    StringGrid1->setFocus();
}

// "外部変形複数指定(↓)".
void TForm16::Button7Click()
{
    placePicked(0, 1);
}

// "外部変形複数指定(→)".
void TForm16::Button8Click()
{
    placePicked(1, 0);
}

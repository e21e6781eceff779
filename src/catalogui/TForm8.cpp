// Transform picker: choose one transform of the catalog from a grid filtered by author and tags.
#include "catalogui/TForm8.h"

#include "catalogui/GridColumns.h"
#include "catalogui/RowsModel.h"
#include "common/UnitFunc.h"

#include <QHeaderView>

// The constructor builds a RowsModel with seven headings for the grid SG1, fixes row heights and
// column widths, and hands the author box and tag text to TransformPicker. TransformPicker's
// FormShow then calls DisplayList, which refills the model from search(), and then focusResult.
// Button1Click copies the current row into G_No and G_P, where the caller reads them.
TForm8::TForm8(QWidget *parent) : TransformPicker(QStringLiteral("Form8"), parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    m_rows = new RowsModel({QStringLiteral("No."), QStringLiteral("外部変形名"), QStringLiteral("バッチファイル"),
                            QStringLiteral("作成者名"), QStringLiteral("説明"), QStringLiteral("ＵＲＬ"),
                            QStringLiteral("タグ")},
                           this);
    SG1->setModel(m_rows);
    SG1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SG1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // A heading wider than its column shows its beginning, as the cells below it do.
    SG1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    GridColumns::fit(SG1, {40, 110, 190, 80, 130, 70, 60});
    attach(ComboBox1, Edit1);
    connect(Button1, &QPushButton::clicked, this, &TForm8::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm8::Button2Click);
    connect(SG1, &QTableView::doubleClicked, this, &TForm8::SG1DblClick);
}

void TForm8::DisplayList()
{
    CatalogResult<QVector<QStringList>> found = search();
    if (!found.ok()) {
        // The grid is emptied before readFailed, so rows of an earlier filter are not left under
        // the failure message.
        m_rows->setRows({});
        readFailed(found.status());
        return;
    }
    m_rows->setRows(std::move(found).value());
}

void TForm8::focusResult()
{
    // The name column of the first row becomes current, so OK takes the first row when the user
    // picks nothing else.
    SG1->setCurrentIndex(m_rows->index(0, 1));
    SG1->setFocus();
}

void TForm8::Button1Click()
{
    const int row = SG1->currentIndex().row();
    const int n = StrToIntN(m_rows->text(row, 0));
    // A row whose number cell does not read as above 0 is not taken, and the dialog stays open.
    if (n <= 0)
        return;
    G_No = n;
    // Grid columns 1 to 6 go into G_P in the order of its comment.
    for (int i = 0; i < 6; ++i)
        G_P[i] = m_rows->text(row, i + 1);
    OKflag = true;
    accept();
}

void TForm8::SG1DblClick()
{
    // A double click uses the current row, which the click itself has made current.
    Button1Click();
}

// Tests of the table, tab control and pre-set search box property dialogs and their write-back.
#include "DialogHarness.h"
#include "support/Patience.h"

#include "catalog/Catalog.h"
#include "support/TestEngine.h"

#include <QTemporaryDir>

// Qt Test runs each private slot as a test case; a slot ending in _data supplies the rows that its
// namesake without the suffix reads through QFETCH.
class TestTableDialogs : public QObject
{
    Q_OBJECT
private slots:
    void tableLoadsShiftedByOne();
    void tableOkWritesEveryField();
    void tableCancelLeavesElement();
    void tableLiveCounts();
    void tableOkRanges_data();
    void tableOkRanges();
    void tableBulkSizes();
    void tablePicks_data();
    void tablePicks();
    void tabShowsCaptions();
    void tabRaisingCountAddsNamedPages();
    void tabCaptionMessages_data();
    void tabCaptionMessages();
    void tabReductionWithoutElementsAsksNothing();
    void tabCancelLeavesPages();
    void tabReductionDropsElementsAfterYes();
    void tabReductionNoKeepsDialogOpen();
    void presetConditionShown_data();
    void presetConditionShown();
    void presetOkStoresCondition();
    void presetCancelLeavesElement();
    void presetTagField();
};

namespace {
// Returns an empty string for a cell that has no item, so an unset cell compares equal to
// QString() instead of dereferencing null.
QString cell(const QTableWidget *grid, int r, int c)
{
    const QTableWidgetItem *item = grid->item(r, c);
    return item ? item->text() : QString();
}

// A 2 x 3 table whose cell (c, r) reads "c,r".
int addTable(DocumentFixture &fx)
{
    // The values 1, 2, 3 and 9 come back in the table dialog as Edit3, Edit1, Edit2 and Edit4
    // (line width, columns, rows, font size), as tableLoadsShiftedByOne checks.
    const int en = fx.doc->AddDataMat(10, 10, 200, 100, 1, 2, 3, 9, 0, 0xffffff, QStringLiteral("表の説明"));
    // Index 0 holds because this is the first table added to the fixture's fresh document.
    ElementGrid *grid = fx.doc->EntMat.at(0);
    // Row r, column c gets the text "c,r", so row 2, column 1 reads "1,2"; the tests use this to
    // tell which cell went where.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            grid->setItem(r, c, new QTableWidgetItem(QStringLiteral("%1,%2").arg(c).arg(r)));
    // Column 1 and row 2 get sizes unlike the defaults so the tests can find them again at their
    // shifted places in the dialog grid.
    grid->setColumnWidth(1, 90);
    grid->setRowHeight(2, 30);
    return en;
}

QStringList captions(const QTabWidget *tab)
{
    QStringList out;
    for (int i = 0; i < tab->count(); ++i)
        out.append(tab->tabText(i));
    return out;
}

// Page names such as "TB2_1" identify a page independently of its caption, which the dialog lets
// the user edit.
QStringList pageNames(const QTabWidget *tab)
{
    QStringList out;
    for (int i = 0; i < tab->count(); ++i)
        out.append(tab->widget(i)->objectName());
    return out;
}

// These must match the dialog's texts exactly, because the tests compare them literally with the
// recorded messages and confirmations.
const QString kNoCaption = QStringLiteral("タブ名を入力して下さい。");
const QString kBarInCaption = QStringLiteral("タブ名に　文字「|」を使用しないで下さい。");
const QString kDropQuestion =
    QStringLiteral("削除するタブの上にある要素も、タブと一緒に削除されます。よろしいですか？");

// A catalog with two authors, three tags and three transforms.
std::unique_ptr<Catalog> makeCatalog(const QTemporaryDir &dir)
{
    // Called before each catalog is opened so that every data row starts from a reset engine.
    TestEngine::reset();
    auto catalog = std::make_unique<Catalog>(QStringLiteral("main-test"));
    // A catalog that fails to open yields nullptr, and callers stop with QVERIFY(catalog).
    if (!catalog->open(dir.filePath(QStringLiteral("k-rondo.s3db"))))
        return nullptr;
    // The tables must exist before the inserts below can run.
    catalog->MakeDataTable();
    // Transforms 1 and 3 belong to 作者A and transform 2 to 作者B, so the condition "作者A,寸法" lists
    // only "1:寸法線".
    const QVector<SqlStatement> rows{
        Catalog::insertMaker(1, QStringLiteral("作者A"), {}),
        Catalog::insertMaker(2, QStringLiteral("作者B"), {}),
        Catalog::insertTag(1, QStringLiteral("寸法")),
        Catalog::insertTag(2, QStringLiteral("線")),
        Catalog::insertTag(3, QStringLiteral("建築物")),
        Catalog::insertGaihen(1, {"寸法線", "a.bat", "作者A", "", "", "寸法"}),
        Catalog::insertGaihen(2, {"線種", "b.bat", "作者B", "", "", "線"}),
        Catalog::insertGaihen(3, {"建具", "c.bat", "作者A", "", "", "建築物"}),
    };
    // Any failed statement gives nullptr, so no test runs against a half-filled catalog.
    return catalog->execAll(rows) ? std::move(catalog) : nullptr;
}

QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}
} // namespace

// The dialog grid has one more row and column than the element, with data starting at (1, 1):
// element cell (2, 1) "1,2" shows at grid (3, 2), and column 1's width of 90 shows at grid column
// 2.
void TestTableDialogs::tableLoadsShiftedByOne()
{
    DialogHarness h;
    const int en = addTable(h.fx);
    // The harness runs the driver registered under a dialog's name while that dialog is shown
    // modally by h.open.
    h.drivers[QStringLiteral("Form16")] = [&h](QDialog *) {
        TForm16 &f = h.form16;
        QTableWidget *g = f.StringGrid1;
        QCOMPARE(g->columnCount(), 3);
        QCOMPARE(g->rowCount(), 4);
        QCOMPARE(f.Edit1->text(), QStringLiteral("2"));
        QCOMPARE(f.Edit2->text(), QStringLiteral("3"));
        QCOMPARE(f.Edit3->text(), QStringLiteral("1"));
        QCOMPARE(f.Edit4->text(), QStringLiteral("9"));
        QCOMPARE(f.Edit5->text(), QStringLiteral("表の説明"));
        QCOMPARE(cell(g, 1, 1), QStringLiteral("0,0"));
        QCOMPARE(cell(g, 3, 2), QStringLiteral("1,2"));
        // The header cell at (0, 0) carries no element text.
        QCOMPARE(cell(g, 0, 0), QString());
        QCOMPARE(g->columnWidth(2), 90);
        QCOMPARE(g->rowHeight(3), 30);
        // The dialog opens on the first data cell, not on the header.
        QCOMPARE(g->currentRow(), 1);
        QCOMPARE(g->currentColumn(), 1);
        QCOMPARE(f.focusWidget(), g);
    };
    h.open(en);
    // Exactly one modal dialog was shown, so opening a table shows nothing before or after the
    // table dialog.
    QCOMPARE(h.ui.modalShown, QStringList{QStringLiteral("Form16")});
}

void TestTableDialogs::tableOkWritesEveryField()
{
    DialogHarness h;
    const int en = addTable(h.fx);
    h.drivers[QStringLiteral("Form16")] = [&h](QDialog *) {
        TForm16 &f = h.form16;
        // Asks for 3 columns and 2 rows, so the element gains a column and loses its third row on
        // OK.
        f.Edit1->setText(QStringLiteral("3"));
        f.Edit2->setText(QStringLiteral("2"));
        f.Edit3->setText(QStringLiteral("4"));
        f.Edit4->setText(QStringLiteral("12"));
        f.Edit5->setText(QStringLiteral("新しい説明"));
        f.LabelC1->setColor(0x0000ff);
        f.LabelC2->setColor(0x00ffff);
        // Grid cell (1, 3) maps back to element cell (0, 2), and the width set on grid column 3
        // becomes element column 2's width, checked below.
        f.StringGrid1->setItem(1, 3, new QTableWidgetItem(QStringLiteral("5:新")));
        f.StringGrid1->setColumnWidth(3, 70);
        // Button2Click is the OK path that writes every field back to the element.
        f.Button2Click();
    };
    h.open(en);
    ElementGrid *grid = h.fx.doc->EntMat.at(0);
    QCOMPARE(grid->columnCount(), 3);
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(cell(grid, 0, 0), QStringLiteral("0,0"));
    QCOMPARE(cell(grid, 1, 1), QStringLiteral("1,1"));
    QCOMPARE(cell(grid, 0, 2), QStringLiteral("5:新"));
    QCOMPARE(grid->columnWidth(1), 90);
    QCOMPARE(grid->columnWidth(2), 70);
    QCOMPARE(ElementProps::gridLineWidth(grid), 4);
    QCOMPARE(ElementProps::fontSize(grid), 12);
    QCOMPARE(ElementProps::textColor(grid), 0x0000ff);
    QCOMPARE(ElementProps::backColor(grid), 0x00ffff);
    QCOMPARE(ElementProps::hint(grid), QStringLiteral("新しい説明"));
    // The element's recorded width stays 200 even though the column count changed.
    QCOMPARE(h.fx.doc->Ent.at(en).w, 200);

    // Opening again shows the new table, not what the dialog held before.
    h.drivers[QStringLiteral("Form16")] = [&h](QDialog *) {
        // Four grid columns are the element's three plus the header; grid row 3 would be the
        // dropped element row, so an empty cell there shows that the dialog reloaded from the
        // element.
        QCOMPARE(h.form16.StringGrid1->columnCount(), 4);
        QCOMPARE(cell(h.form16.StringGrid1, 3, 1), QString());
    };
    h.open(en);
}

void TestTableDialogs::tableCancelLeavesElement()
{
    DialogHarness h;
    const int en = addTable(h.fx);
    h.drivers[QStringLiteral("Form16")] = [&h](QDialog *) {
        h.form16.Edit1->setText(QStringLiteral("5"));
        h.form16.StringGrid1->setItem(1, 1, new QTableWidgetItem(QStringLiteral("変")));
        // Button3 cancels, so neither the column count of 5 nor the edited cell reaches the
        // element.
        h.form16.Button3->click();
    };
    h.open(en);
    ElementGrid *grid = h.fx.doc->EntMat.at(0);
    QCOMPARE(grid->columnCount(), 2);
    QCOMPARE(cell(grid, 0, 0), QStringLiteral("0,0"));
}

void TestTableDialogs::tableLiveCounts()
{
    TForm16 f;
    // setGridSize takes columns, then rows; the grid then has one more of each for the headers.
    f.setGridSize(2, 3);
    f.FormShow();
    // Edits apply to the grid as they are typed: 5 columns give a column count of 6.
    f.Edit1->setText(QStringLiteral("5"));
    QCOMPARE(f.StringGrid1->columnCount(), 6);
    f.Edit2->setText(QStringLiteral("1"));
    QCOMPARE(f.StringGrid1->rowCount(), 2);
    // Out-of-range values, 0 columns and 1001 rows, leave the grid as it was.
    f.Edit1->setText(QStringLiteral("0"));
    f.Edit2->setText(QStringLiteral("1001"));
    QCOMPARE(f.StringGrid1->columnCount(), 6);
    QCOMPARE(f.StringGrid1->rowCount(), 2);
    // The spin control steps Edit1 from 5 to 6, which in turn gives 7 grid columns.
    f.UpDown1->setValue(f.UpDown1->value() + 1);
    QCOMPARE(f.Edit1->text(), QStringLiteral("6"));
    QCOMPARE(f.StringGrid1->columnCount(), 7);
    // Line width and font size are also applied to the dialog grid at once, not only on OK.
    f.Edit3->setText(QStringLiteral("7"));
    QCOMPARE(ElementProps::gridLineWidth(f.StringGrid1), 7);
    f.Edit4->setText(QStringLiteral("2"));
    QCOMPARE(ElementProps::fontSize(f.StringGrid1), 2);
}

// Each row probes one bound: columns accept 1000 but not 0, rows reject 1001 and empty, line width
// accepts 200 but not 201, font size accepts 3 but not 2.
void TestTableDialogs::tableOkRanges_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("columns 0") << "Edit1"
                               << "0" << false;
    QTest::newRow("columns 1000") << "Edit1"
                                  << "1000" << true;
    QTest::newRow("rows 1001") << "Edit2"
                               << "1001" << false;
    QTest::newRow("rows empty") << "Edit2"
                                << "" << false;
    QTest::newRow("line 201") << "Edit3"
                              << "201" << false;
    QTest::newRow("line 200") << "Edit3"
                              << "200" << true;
    QTest::newRow("font 2") << "Edit4"
                            << "2" << false;
    QTest::newRow("font 3") << "Edit4"
                            << "3" << true;
}

void TestTableDialogs::tableOkRanges()
{
    QFETCH(QString, edit);
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    TForm16 f;
    f.setGridSize(2, 3);
    f.show();
    // findChild looks up the edit by its object name, so the edits must keep the names Edit1 to
    // Edit4.
    auto *field = f.findChild<QLineEdit *>(edit);
    field->setText(value);
    f.Button2Click();
    QCOMPARE(f.OKflag, accepted);
    // A rejected value keeps the dialog from accepting and puts focus on the field that failed.
    if (!accepted)
        QCOMPARE(f.focusWidget(), field);
}

void TestTableDialogs::tableBulkSizes()
{
    TForm16 f;
    f.setGridSize(3, 2);
    f.show();
    f.StringGrid1->setColumnWidth(2, 77);
    // With the current cell at row 1, column 2, StringGrid1Click loads that column's width into
    // Edit6 and that row's height into Edit7.
    f.StringGrid1->setCurrentCell(1, 2);
    f.StringGrid1Click();
    QCOMPARE(f.Edit6->text(), QStringLiteral("77"));
    QCOMPARE(f.Edit7->text(), QString::number(f.StringGrid1->rowHeight(1)));
    f.Edit6->setText(QStringLiteral("100"));
    // Button4 applies Edit6 to every data column (1 to 3) and Button5 applies Edit7 to every data
    // row (1 to 2); the header column and row are left alone.
    f.Button4Click();
    f.Edit7->setText(QStringLiteral("40"));
    f.Button5Click();
    for (int c = 1; c <= 3; ++c)
        QCOMPARE(f.StringGrid1->columnWidth(c), 100);
    for (int r = 1; r <= 2; ++r)
        QCOMPARE(f.StringGrid1->rowHeight(r), 40);
    // A width of 1001 is out of range, so Button4 leaves the columns at 100.
    f.Edit6->setText(QStringLiteral("1001"));
    f.Button4Click();
    QCOMPARE(f.StringGrid1->columnWidth(1), 100);
}

void TestTableDialogs::tablePicks_data()
{
    // Button7 fills downward from the current cell and Button8 fills rightward, one picked
    // transform per cell.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("filled"); // "row,column" of each cell written, in order
    QTest::newRow("down") << "Button7" << 1 << 1 << QStringList{"1,1", "2,1", "3,1"};
    // Starting on the last row only one cell is written: the grid does not grow for the remaining
    // picks.
    QTest::newRow("down from last row") << "Button7" << 3 << 2 << QStringList{"3,2"};
    // The grid has only columns 1 and 2 for data, so the third pick has no cell and is dropped.
    QTest::newRow("right") << "Button8" << 2 << 1 << QStringList{"2,1", "2,2"};
}

void TestTableDialogs::tablePicks()
{
    QFETCH(QString, button);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QStringList, filled);
    DialogHarness h;
    TForm16 &f = h.form16;
    f.MultiPicker = &h.form8s;
    f.setGridSize(2, 3);
    f.show();
    // The three entries "2:b", "3:c" and "4:d" are the ones the cells are expected to receive, in
    // this order.
    h.pickSeveral({"1:a", "2:b", "3:c", "4:d"}, {"2:b", "3:c", "4:d"});
    f.StringGrid1->setCurrentCell(row, column);
    f.findChild<QPushButton *>(button)->click();
    const QStringList picked{"2:b", "3:c", "4:d"};
    int written = 0;
    // Every cell is checked, header row and column included, so a pick written anywhere unexpected
    // fails the test.
    for (int r = 0; r < f.StringGrid1->rowCount(); ++r) {
        for (int c = 0; c < f.StringGrid1->columnCount(); ++c) {
            const int at = filled.indexOf(QStringLiteral("%1,%2").arg(r).arg(c));
            QCOMPARE(cell(f.StringGrid1, r, c), at < 0 ? QString() : picked.at(at));
            written += at >= 0;
        }
    }
    QCOMPARE(written, filled.size());
    // Four rows is still the three data rows plus the header, even in the case that ran out of
    // rows.
    QCOMPARE(f.StringGrid1->rowCount(), 4);
    QCOMPARE(f.focusWidget(), f.StringGrid1);

    // A double click puts the one picked transform into the current cell.
    f.Picker = &h.form8;
    // A single pick is written as "number:name", here "12:寸法線".
    h.pickOne(12, QStringLiteral("寸法線"));
    f.StringGrid1->setCurrentCell(1, 2);
    f.StringGrid1DblClick();
    QCOMPARE(cell(f.StringGrid1, 1, 2), QStringLiteral("12:寸法線"));
}

void TestTableDialogs::tabShowsCaptions()
{
    DialogHarness h;
    // The captions travel as one "|"-separated string, here giving three pages A, B and C.
    const int en = h.fx.doc->AddDataTab(10, 10, 300, 200, 9, 2, 3, QStringLiteral("A|B|C"));
    h.drivers[QStringLiteral("FormP3")] = [&h](QDialog *) {
        TFormP3 &f = h.formP3;
        QCOMPARE(f.SG1->rowCount(), 3);
        for (int r = 0; r < 3; ++r) {
            // Column 0 of SG1 numbers the pages from 1 and column 1 holds their captions.
            QCOMPARE(f.SG1->item(r, 0)->text(), QString::number(r + 1));
            QCOMPARE(f.SG1->item(r, 1)->text(), QString(QChar(u'A' + r)));
        }
        QCOMPARE(f.ComboBox1->currentText(), QStringLiteral("左"));
        QCOMPARE(f.Edit1->text(), QStringLiteral("9"));
        QCOMPARE(f.Edit2->text(), QStringLiteral("3"));
        QCOMPARE(f.focusWidget(), f.Edit1);
        f.Edit1->setText(QStringLiteral("12"));
        // Changing the position combo to index 1 gives a South tab position after OK.
        f.ComboBox1->setCurrentIndex(1);
        f.SG1->item(1, 1)->setText(QStringLiteral("二"));
        f.Button2Click();
    };
    h.open(en);
    ElementTabs *tab = h.fx.doc->EntTab.at(0);
    QCOMPARE(captions(tab), (QStringList{"A", "二", "C"}));
    // The hint is rebuilt from the edited captions, again joined with "|".
    QCOMPARE(ElementProps::hint(tab), QStringLiteral("A|二|C"));
    QCOMPARE(ElementProps::fontSize(tab), 12);
    QCOMPARE(tab->tabPosition(), QTabWidget::South);
    // No confirmation is asked when the page count is unchanged.
    QVERIFY(h.ui.confirmations.isEmpty());
}

void TestTableDialogs::tabRaisingCountAddsNamedPages()
{
    DialogHarness h;
    // This first tab control exists so that the one under test is the second, and its pages are
    // named TB2_n.
    h.fx.doc->AddDataTab(10, 10, 300, 200, 9, 0, 1, QStringLiteral("X"));
    const int en = h.fx.doc->AddDataTab(10, 220, 300, 200, 9, 0, 2, QStringLiteral("A|B"));
    h.drivers[QStringLiteral("FormP3")] = [&h](QDialog *) {
        TFormP3 &f = h.formP3;
        // Raising the count adds an SG1 row at once, numbered 3 and waiting for its caption.
        f.Edit2->setText(QStringLiteral("3"));
        QCOMPARE(f.SG1->rowCount(), 3);
        QCOMPARE(f.SG1->item(2, 0)->text(), QStringLiteral("3"));
        f.SG1->item(2, 1)->setText(QStringLiteral("三"));
        f.Button2Click();
    };
    h.open(en);
    ElementTabs *tab = h.fx.doc->EntTab.at(1);
    QCOMPARE(pageNames(tab), (QStringList{"TB2_1", "TB2_2", "TB2_3"}));
    QCOMPARE(captions(tab), (QStringList{"A", "B", "三"}));

    // The new page is a tab page like the others: an element placed on it belongs to it.
    tab->setCurrentIndex(2);
    h.fx.doc->SelEnt = en;
    const int text = h.fx.doc->AddDataText(5, 5, 9, 0, QStringLiteral("新"), 0);
    QCOMPARE(h.fx.parentOf(text), QStringLiteral("TB2_3"));
    // The element record's width follows the tab control's actual width.
    QCOMPARE(h.fx.doc->Ent.at(en).w, tab->width());
}

void TestTableDialogs::tabCaptionMessages_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("caption"); // caption typed into row 2
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("row");
    // Count 4 adds a fourth row with no caption, so the message points at row 3; the other rows
    // empty a caption or put "|" into it, both at row 1.
    QTest::newRow("new empty row") << "4"
                                   << "B" << kNoCaption << 3;
    QTest::newRow("emptied caption") << "3"
                                     << "" << kNoCaption << 1;
    QTest::newRow("bar") << "3"
                         << "A|B" << kBarInCaption << 1;
}

void TestTableDialogs::tabCaptionMessages()
{
    QFETCH(QString, count);
    QFETCH(QString, caption);
    QFETCH(QString, message);
    QFETCH(int, row);
    DialogHarness h;
    const int en = h.fx.doc->AddDataTab(10, 10, 300, 200, 9, 0, 3, QStringLiteral("A|B|C"));
    // Captures by reference because the driver reads count as well as h.
    h.drivers[QStringLiteral("FormP3")] = [&](QDialog *) {
        TFormP3 &f = h.formP3;
        f.Edit2->setText(count);
        f.SG1->item(1, 1)->setText(caption);
        // The rejected OK shows one message and leaves the dialog open with the faulty row current
        // and SG1 focused.
        f.Button2Click();
        QCOMPARE(h.ui.messages, QStringList{message});
        QVERIFY(f.isVisible());
        QCOMPARE(f.SG1->currentRow(), row);
        QCOMPARE(f.focusWidget(), f.SG1);
        f.SG1->item(1, 1)->setText(QStringLiteral("B"));
        if (f.SG1->rowCount() > 3)
            f.SG1->item(3, 1)->setText(QStringLiteral("D"));
        // Once every caption is filled and contains no "|", the same dialog accepts.
        f.Button2Click();
        QVERIFY(f.OKflag);
    };
    h.open(en);
    QCOMPARE(h.fx.doc->EntTab.at(0)->count(), count.toInt());
}

// Dropping pages that hold no elements asks nothing; the hint keeps only the remaining caption.
void TestTableDialogs::tabReductionWithoutElementsAsksNothing()
{
    DialogHarness h;
    const int en = h.fx.doc->AddDataTab(10, 10, 300, 200, 9, 0, 3, QStringLiteral("A|B|C"));
    h.drivers[QStringLiteral("FormP3")] = [&h](QDialog *) {
        h.formP3.Edit2->setText(QStringLiteral("1"));
        h.formP3.Button2Click();
    };
    h.open(en);
    QVERIFY(h.ui.confirmations.isEmpty());
    QCOMPARE(pageNames(h.fx.doc->EntTab.at(0)), QStringList{"TB1_1"});
    QCOMPARE(ElementProps::hint(h.fx.doc->EntTab.at(0)), QStringLiteral("A"));
}

void TestTableDialogs::tabCancelLeavesPages()
{
    DialogHarness h;
    const int en = h.fx.doc->AddDataTab(10, 10, 300, 200, 9, 0, 3, QStringLiteral("A|B|C"));
    h.fx.doc->SelEnt = en;
    const int text = h.fx.doc->AddDataText(5, 5, 9, 0, QStringLiteral("残る"), 0);
    h.drivers[QStringLiteral("FormP3")] = [&h](QDialog *) {
        h.formP3.Edit2->setText(QStringLiteral("1"));
        // Even a lower page count and a new position are discarded by cancel, and no question
        // about dropping is asked.
        h.formP3.ComboBox1->setCurrentIndex(3);
        h.formP3.Button3->click();
    };
    h.open(en);
    ElementTabs *tab = h.fx.doc->EntTab.at(0);
    QCOMPARE(captions(tab), (QStringList{"A", "B", "C"}));
    QCOMPARE(tab->tabPosition(), QTabWidget::North);
    // The text on a page that reducing would have dropped is still a live text element.
    QCOMPARE(h.fx.doc->Ent.at(text).tp, int(KindText));
    QVERIFY(h.ui.confirmations.isEmpty());
}

void TestTableDialogs::tabReductionDropsElementsAfterYes()
{
    DialogHarness h;
    TFormData &doc = *h.fx.doc;
    const int en = doc.AddDataTab(10, 10, 300, 200, 9, 0, 3, QStringLiteral("A|B|C"));
    ElementTabs *tab = doc.EntTab.at(0);
    doc.SelEnt = en;
    tab->setCurrentIndex(0);
    // Page 1 gets the text that stays; page 3 gets a button and a list, and the list is then cut
    // to the clipboard.
    const int kept = doc.AddDataText(5, 5, 9, 0, QStringLiteral("残る"), 0);
    tab->setCurrentIndex(2);
    const int live = doc.AddDataBtn(5, 5, 80, 24, 9, QStringLiteral("消える"), 3);
    const int cut = doc.AddDataList(5, 40, 80, 60, 9, 0, 0xffffff, QStringLiteral("1:a"));
    doc.SelEnt = cut;
    doc.DataCut();
    QCOMPARE(doc.ClpEnt, cut);
    QPointer<QWidget> liveControl = h.fx.ctl(live);
    // The queued answer Yes is given to the drop question asked when page 3 is removed.
    h.ui.confirmAnswers.enqueue(true);
    h.drivers[QStringLiteral("FormP3")] = [&h](QDialog *) {
        // PageElements counts elements per page, and page 3's count of 2 includes the cut list.
        QCOMPARE(h.formP3.PageElements, (QVector<int>{1, 0, 2}));
        h.formP3.Edit2->setText(QStringLiteral("2"));
        h.formP3.Button2Click();
    };
    h.open(en);
    QCOMPARE(h.ui.confirmations, QStringList{kDropQuestion});
    QCOMPARE(pageNames(tab), (QStringList{"TB1_1", "TB1_2"}));
    // Dropped elements get kind 0 in their records, both the live button and the cut list.
    QCOMPARE(doc.Ent.at(live).tp, 0);
    QCOMPARE(doc.Ent.at(cut).tp, 0);
    QCOMPARE(doc.Ent.at(kept).tp, int(KindText));
    // The dropped button's control still exists, hidden and moved onto the main window, out of the
    // removed page.
    QVERIFY(liveControl);
    QVERIFY(!liveControl->isVisible());
    QCOMPARE(liveControl->parentWidget(), &h.fx.window);
    // The clipboard is cleared because its element was dropped, so the paste below adds nothing
    // and the count stays 4.
    QCOMPARE(doc.ClpEnt, -1);
    doc.DataPaste();
    QCOMPARE(doc.EntN, 4);

    // Dropped elements are not saved: the menu reads back as the tab control and the text left on it.
    QTemporaryDir dir;
    const QString menu = dir.filePath(QStringLiteral("menu.krd"));
    QVERIFY(doc.FileSave(menu).ok());
    // Reopening renumbers the elements: the tab control becomes 0 and the kept text becomes 1,
    // still on page TB1_1.
    QVERIFY(doc.FileOpen(menu));
    QCOMPARE(doc.EntN, 2);
    QCOMPARE(doc.Ent.at(0).tp, int(KindTab));
    QCOMPARE(doc.Ent.at(1).tp, int(KindText));
    QCOMPARE(h.fx.parentOf(1), QStringLiteral("TB1_1"));
}

void TestTableDialogs::tabReductionNoKeepsDialogOpen()
{
    DialogHarness h;
    TFormData &doc = *h.fx.doc;
    const int en = doc.AddDataTab(10, 10, 300, 200, 9, 0, 2, QStringLiteral("A|B"));
    doc.SelEnt = en;
    doc.EntTab.at(0)->setCurrentIndex(1);
    const int text = doc.AddDataText(5, 5, 9, 0, QStringLiteral("残す"), 0);
    // Answering No to the drop question keeps the dialog open without accepting, with focus on the
    // count field.
    h.ui.confirmAnswers.enqueue(false);
    h.drivers[QStringLiteral("FormP3")] = [&h](QDialog *) {
        TFormP3 &f = h.formP3;
        f.Edit2->setText(QStringLiteral("1"));
        f.Button2Click();
        QVERIFY(f.isVisible());
        QVERIFY(!f.OKflag);
        QCOMPARE(f.focusWidget(), f.Edit2);
        // With the count back at 2 nothing would be dropped, so this OK asks no second question.
        f.Edit2->setText(QStringLiteral("2"));
        f.SG1->item(0, 1)->setText(QStringLiteral("甲"));
        f.Button2Click();
        QVERIFY(f.OKflag);
    };
    h.open(en);
    QCOMPARE(h.ui.confirmations.size(), 1);
    QCOMPARE(captions(doc.EntTab.at(0)), (QStringList{"甲", "B"}));
    QCOMPARE(doc.Ent.at(text).tp, int(KindText));
    QCOMPARE(h.fx.parentOf(text), QStringLiteral("TB1_2"));
}

void TestTableDialogs::presetConditionShown_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("tags");
    // The condition is an author followed by tags, comma-separated; an empty, unknown or all-entry
    // author shows the all entry, and the rest becomes the tag field.
    QTest::newRow("author and tags") << "作者A,寸法,線"
                                     << "作者A"
                                     << "寸法,線";
    QTest::newRow("second author") << "作者B,"
                                   << "作者B"
                                   << "";
    QTest::newRow("no author") << ",a,b"
                               << "（全て）"
                               << "a,b";
    QTest::newRow("unknown author") << "作者Z,a"
                                    << "（全て）"
                                    << "a";
    QTest::newRow("all entry as author") << "（全て）,a"
                                         << "（全て）"
                                         << "a";
    QTest::newRow("empty") << ""
                           << "（全て）"
                           << "";
}

void TestTableDialogs::presetConditionShown()
{
    QFETCH(QString, condition);
    QFETCH(QString, author);
    QFETCH(QString, tags);
    QTemporaryDir dir;
    TForm15 f;
    TForm6 tagPicker;
    f.TagPicker = &tagPicker;
    const std::unique_ptr<Catalog> catalog = makeCatalog(dir);
    QVERIFY(catalog);
    f.MainCatalog = catalog.get();
    f.P_txt = condition;
    f.show();
    // Three entries are the all entry and the two catalog authors, with 作者A at index 1.
    QCOMPARE(f.ComboBox1->count(), 3);
    QCOMPARE(f.ComboBox1->itemText(1), QStringLiteral("作者A"));
    QCOMPARE(f.ComboBox1->currentText(), author);
    QCOMPARE(f.Edit1->text(), tags);
    // The tag picker gets the catalog's three tags when the dialog is shown.
    QCOMPARE(tagPicker.ListBox1->count(), 3);
    QCOMPARE(f.focusWidget(), f.ComboBox1);
}

void TestTableDialogs::presetOkStoresCondition()
{
    QTemporaryDir dir;
    DialogHarness h;
    const std::unique_ptr<Catalog> catalog = makeCatalog(dir);
    h.host.catalog = catalog.get();
    const int en = h.fx.doc->AddDataWKen(10, 10, 150, 100, 9, 0, 0xffffff, QStringLiteral("作者A,寸法"));
    ElementListBox *box = h.fx.doc->EntWKen.at(0);
    QCOMPARE(items(box), QStringList{QStringLiteral("1:寸法線")});
    h.drivers[QStringLiteral("Form15")] = [&h](QDialog *) {
        TForm15 &f = h.form15;
        QCOMPARE(f.ComboBox1->currentText(), QStringLiteral("作者A"));
        QCOMPARE(h.form6.ListBox1->count(), 3);
        // Index 0 is the all entry, which is written back as an empty author, giving ",線,x".
        f.ComboBox1->setCurrentIndex(0);
        f.Edit1->setText(QStringLiteral("線,x"));
        // A font size of 2 is rejected and focus goes back to Edit2; 15 is then accepted.
        f.Edit2->setText(QStringLiteral("2"));
        f.Button2Click();
        QCOMPARE(f.focusWidget(), f.Edit2);
        f.Edit2->setText(QStringLiteral("15"));
        f.LabelC2->setColor(0x00ff00);
        f.Button2Click();
    };
    h.open(en);
    QCOMPARE(ElementProps::hint(box), QStringLiteral(",線,x"));
    // After OK the list is filled again from the new condition, now showing transform 2.
    QCOMPARE(items(box), (QStringList{"2:線種"}));
    QCOMPARE(ElementProps::fontSize(box), 15);
    QCOMPARE(ElementProps::backColor(box), 0x00ff00);
}

void TestTableDialogs::presetCancelLeavesElement()
{
    QTemporaryDir dir;
    DialogHarness h;
    const std::unique_ptr<Catalog> catalog = makeCatalog(dir);
    h.host.catalog = catalog.get();
    const int en = h.fx.doc->AddDataWKen(10, 10, 150, 100, 9, 0, 0xffffff, QStringLiteral("作者A,寸法"));
    h.drivers[QStringLiteral("Form15")] = [&h](QDialog *) {
        h.form15.Edit1->setText(QStringLiteral("線"));
        // Cancel leaves both the stored condition and the listed transforms as they were.
        h.form15.Button3->click();
    };
    h.open(en);
    QCOMPARE(ElementProps::hint(h.fx.doc->EntWKen.at(0)), QStringLiteral("作者A,寸法"));
    QCOMPARE(items(h.fx.doc->EntWKen.at(0)), QStringList{QStringLiteral("1:寸法線")});
}

void TestTableDialogs::presetTagField()
{
    DialogHarness h;
    TForm15 &f = h.form15;
    // No catalog is set here, so the author combo holds only its all entry.
    f.TagPicker = &h.form6;
    f.P_txt = QStringLiteral(",寸法");
    f.show();
    // Key events need the window exposed first; kPatienceMs bounds the wait.
    QVERIFY(QTest::qWaitForWindowExposed(&f, kPatienceMs));
    QCOMPARE(f.ComboBox1->count(), 1);
    // Space and both quote characters are ignored by the tag field, so only "x" is added.
    for (const char key : {' ', '\'', '"'})
        QTest::keyClick(f.Edit1, key);
    // Return does not close the dialog.
    QTest::keyClick(f.Edit1, Qt::Key_Return);
    QTest::keyClick(f.Edit1, 'x');
    QCOMPARE(f.Edit1->text(), QStringLiteral("寸法x"));
    QVERIFY(f.isVisible());
    f.Edit1->setFocus();
    // Tab moves focus on from the tag field to Edit2.
    QTest::keyClick(f.Edit1, Qt::Key_Tab);
    QCOMPARE(f.focusWidget(), f.Edit2);

    QString answer;
    // Each double click opens the tag picker modally, and this driver sets its result to the
    // current answer.
    h.drivers[QStringLiteral("Form6")] = [&](QDialog *) { h.form6.result = answer; };
    f.Edit1->setText(QStringLiteral("寸法"));
    answer = QStringLiteral("線");
    // A real double click reaches the same handler, appending the picked tag after a comma.
    QTest::mouseDClick(f.Edit1, Qt::LeftButton);
    QCOMPARE(f.Edit1->text(), QStringLiteral("寸法,線"));
    // Neither the answer "寸" nor an empty answer changes the text.
    answer = QStringLiteral("寸");
    f.Edit1DblClick();
    QCOMPARE(f.Edit1->text(), QStringLiteral("寸法,線"));
    answer.clear();
    f.Edit1DblClick();
    QCOMPARE(f.Edit1->text(), QStringLiteral("寸法,線"));
    // If the field holds only blanks, the tag is appended without a comma, giving "  線".
    f.Edit1->setText(QStringLiteral("  "));
    answer = QStringLiteral("線");
    f.Edit1DblClick();
    QCOMPARE(f.Edit1->text(), QStringLiteral("  線"));
    // Four pickers were shown: one for the mouse double click and three for the direct calls.
    QCOMPARE(h.ui.modalShown.size(), 4);
}

// QTEST_MAIN supplies main(), creating the application object and running every test slot.
QTEST_MAIN(TestTableDialogs)
#include "tst_tabledialogs.moc"

// Tests of display mode: transform numbers of entries and what a press on each kind of element runs.
#include "support/DocumentFixture.h"
#include "support/Patience.h"

#include <QApplication>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

// Each private slot is one QtTest case; a slot ending in _data fills the rows that QFETCH reads in
// the slot of the same name without that suffix.
class TestDisplay : public QObject
{
    Q_OBJECT
private slots:
    void stringNo_data();
    void stringNo();
    void stringsNoOutOfRange();
    void ownNumbers();
    void listEntries();
    void treeNodes();
    void tableCells();
    void tabPagesAndContainersRunNothing();
    void doubleClickRunsTwiceAndRightPressNothing();
    void keysRunTheFocusedElement_data();
    void keysRunTheFocusedElement();
    void tabLeavesATable();
};

// The rows pin down how GetStringNo reads a number before the first colon: blanks and tabs at the
// ends are dropped, a minus sign is kept, and text after a second colon is ignored.
void TestDisplay::stringNo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::newRow("numbered") << QStringLiteral("12:寸法線") << 12;
    QTest::newRow("heading") << QStringLiteral("見出し") << 0;
    QTest::newRow("blanks around") << QStringLiteral(" 7:文字 ") << 7;
    QTest::newRow("tab before") << QStringLiteral("\t5:a") << 5;
    // The expected 0 shows that only the outer blanks are dropped; a blank between the digits and
    // the colon leaves no readable number, as letters or an empty part before the colon do.
    QTest::newRow("space before colon") << QStringLiteral("12 :x") << 0;
    QTest::newRow("letters before colon") << QStringLiteral("x:12") << 0;
    QTest::newRow("nothing before colon") << QStringLiteral(":12") << 0;
    QTest::newRow("negative") << QStringLiteral("-3:x") << -3;
    QTest::newRow("second colon") << QStringLiteral("4:a:b") << 4;
    // A null QString, not only an empty one, must give 0.
    QTest::newRow("empty") << QString() << 0;
}

void TestDisplay::stringNo()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    // GetStringNo is called on the class, so this case needs no document or fixture.
    QCOMPARE(TFormData::GetStringNo(text), number);
}

void TestDisplay::stringsNoOutOfRange()
{
    const QStringList items{QStringLiteral("1:a"), QStringLiteral("2:b")};
    // GetStringsNo takes an index into the list; -1 and 2 fall one outside each end of the two
    // items and give 0, while index 1 reads "2:b" and gives 2.
    QCOMPARE(TFormData::GetStringsNo(items, -1), 0);
    QCOMPARE(TFormData::GetStringsNo(items, 2), 0);
    QCOMPARE(TFormData::GetStringsNo(items, 1), 2);
}

void TestDisplay::ownNumbers()
{
    // The fixture is built with true and the test turns DispMode off further down for edit mode,
    // so these first presses are display-mode presses.
    DocumentFixture fx(true);
    fx.doc->AddDataBtn(8, 8, 80, 30, 12, QStringLiteral("ボタン"), 3);
    // The first button takes BT1, so this one is checked as BT2: names count up within a kind.
    const int button = fx.doc->AddDataBtn(100, 8, 80, 30, 12, QStringLiteral("ボタン"), 15);
    const int text = fx.doc->AddDataText(8, 60, 12, 0, QStringLiteral("文字"), 0);
    // Only the button's own number is positive; the text's 0 and this element's -4 must run
    // nothing when pressed.
    const int negative = fx.doc->AddDataBText(8, 100, 80, 20, 12, 0, 0, QStringLiteral("x"), -4);
    QCOMPARE(fx.ctl(button)->objectName(), QStringLiteral("BT2"));
    QTest::mouseClick(fx.ctl(button), Qt::LeftButton);
    QTest::mouseClick(fx.ctl(text), Qt::LeftButton);
    QTest::mouseClick(fx.ctl(negative), Qt::LeftButton);
    // Three presses leave one record: 15 in looked and "bat15" in ran.
    QCOMPARE(fx.host.looked, QList<int>{15});
    QCOMPARE(fx.host.ran, QStringList{"bat15"});

    fx.doc->DispMode = false; // the same press selects in edit mode
    QTest::mouseClick(fx.ctl(button), Qt::LeftButton);
    // ran still holds one entry, so the edit-mode press ran nothing and made the button the
    // selected row instead.
    QCOMPARE(fx.host.ran.size(), 1);
    QCOMPARE(fx.doc->SelEnt, button);
}

void TestDisplay::listEntries()
{
    DocumentFixture fx(true);
    // The text splits at CRLF into three entries: 12, a heading with no number, and -3.
    const int row = fx.doc->AddDataList(8, 8, 150, 120, 12, 0, 16777215, QStringLiteral("12:寸法線\r\n見出し\r\n-3:x"));
    auto *list = qobject_cast<QListWidget *>(fx.ctl(row));
    QVERIFY(list);
    const auto pressRow = [list](int r) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(r)).center());
    };
    pressRow(0);
    pressRow(1);
    pressRow(2);
    // Of the three presses only the first records: the heading reads as 0 and -3 is negative.
    QCOMPARE(fx.host.looked, QList<int>{12});
    pressRow(0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(60, 110)); // blank: the current entry again
    // Pressing row 0 again makes it current, so both that press and the blank press record 12.
    QCOMPARE(fx.host.looked, (QList<int>{12, 12, 12}));
}

void TestDisplay::treeNodes()
{
    DocumentFixture fx(true);
    // The leading blank makes " 8:線" a child of the heading.
    const int row = fx.doc->AddDataTree(8, 8, 150, 150, 12, 0, 16777215, QStringLiteral("見出し\r\n 8:線"));
    auto *tree = qobject_cast<QTreeWidget *>(fx.ctl(row));
    QVERIFY(tree);
    QTreeWidgetItem *heading = tree->topLevelItem(0);
    QTreeWidgetItem *child = heading->child(0);
    QVERIFY(child);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(child).center());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(heading).center());
    // The child records 8; the heading, read as 0, records nothing.
    QCOMPARE(fx.host.looked, QList<int>{8});
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(child).center());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(70, 130)); // below the nodes
    // The child press records 8 again and the press below the nodes runs the child once more as
    // the current entry, giving 8 three times.
    QCOMPARE(fx.host.looked, (QList<int>{8, 8, 8}));
}

void TestDisplay::tableCells()
{
    DocumentFixture fx(true);
    const int row = fx.doc->AddDataMat(8, 8, 200, 100, 1, 2, 2, 12, 0, 16777215, QString());
    auto *grid = qobject_cast<QTableWidget *>(fx.ctl(row));
    QVERIFY(grid);
    grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("21:面積")));
    // The rectangle is built from viewport positions because cell (1, 1) has no item, and
    // visualItemRect needs one.
    const auto pressCell = [grid](int r, int c) {
        const QRect cell(grid->columnViewportPosition(c), grid->rowViewportPosition(r), grid->columnWidth(c),
                         grid->rowHeight(r));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    };
    pressCell(0, 0);
    pressCell(1, 1);
    // Cell (1, 1) holds no text and so no number; only 21 from cell (0, 0) is recorded.
    QCOMPARE(fx.host.looked, QList<int>{21});
}

void TestDisplay::tabPagesAndContainersRunNothing()
{
    DocumentFixture fx(true);
    // This first tab control takes TA1, so the one checked below is the second and its pages are
    // named TB2_n.
    fx.doc->AddDataTab(8, 8, 200, 150, 12, 0, 3, QStringLiteral("a|b|c"));
    const int tab = fx.doc->AddDataTab(220, 8, 200, 150, 12, 0, 3, QStringLiteral("a|b|c"));
    const int panel = fx.doc->AddDataPanel(8, 200, 100, 100, 14737632);
    auto *tabs = qobject_cast<QTabWidget *>(fx.ctl(tab));
    tabs->setCurrentIndex(2);
    QWidget *page = tabs->currentWidget();
    // The page name joins the control's count within its kind and the page's position from 1, so
    // the third page of the second control is TB2_3.
    QCOMPARE(page->objectName(), QStringLiteral("TB2_3"));
    // Each start value differs from its expected result, so a call that left them untouched would
    // fail.
    int en = -1;
    int tp = 0;
    int no = 0;
    fx.doc->GetEntNo(page, en, tp, no);
    QCOMPARE(en, tab);
    QCOMPARE(tp, 103);
    // A page reports the row and kind 103 of its tab control, and no counts from 0 within the
    // kind, so the second control gives 1.
    QCOMPARE(no, 1);
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(fx.ctl(panel), Qt::LeftButton, {}, QPoint(20, 20));
    // Neither the page nor the panel may record a run.
    QVERIFY(fx.host.looked.isEmpty());
}

void TestDisplay::doubleClickRunsTwiceAndRightPressNothing()
{
    DocumentFixture fx(true);
    const int button = fx.doc->AddDataBtn(8, 8, 80, 30, 12, QStringLiteral("ボタン"), 5);
    const int text = fx.doc->AddDataText(8, 60, 12, 0, QStringLiteral("文字"), 6);
    // In display mode a right press neither runs, opens a dialog nor selects.
    QTest::mouseClick(fx.ctl(button), Qt::RightButton);
    QTest::mouseClick(fx.ctl(text), Qt::RightButton);
    QVERIFY(fx.host.looked.isEmpty());
    QVERIFY(fx.host.dialogs.isEmpty());
    QCOMPARE(fx.doc->SelEnt, -1);
    QTest::mouseClick(fx.ctl(button), Qt::LeftButton);
    QTest::mouseDClick(fx.ctl(button), Qt::LeftButton);
    // The single click and the double click together must record the button's 5 exactly twice.
    QCOMPARE(fx.host.looked, (QList<int>{5, 5}));
    QTest::mouseClick(fx.ctl(text), Qt::LeftButton);
    QTest::mouseDClick(fx.ctl(text), Qt::LeftButton);
    QCOMPARE(fx.host.looked, (QList<int>{5, 5, 6, 6}));
}

void TestDisplay::keysRunTheFocusedElement_data()
{
    // Each row's key is passed as int and cast back to Qt::Key where it is sent.
    QTest::addColumn<int>("key");
    QTest::newRow("space") << int(Qt::Key_Space);
    QTest::newRow("return") << int(Qt::Key_Return);
    QTest::newRow("keypad enter") << int(Qt::Key_Enter);
}

// Space or Enter on an element that has the keyboard focus runs it as a left press does: list, tree and
// table their current entry, which the arrow keys move. Every element that runs something takes the focus
// by the Tab key. In edit mode the keys run nothing.
void TestDisplay::keysRunTheFocusedElement()
{
    QFETCH(int, key);
    DocumentFixture fx(true);
    TFormData &d = *fx.doc;
    const QList<int> rows{
        d.AddDataText(8, 8, 12, 0, QStringLiteral("文字"), 1),
        d.AddDataBText(8, 40, 80, 20, 12, 0, 0, QStringLiteral("背景"), 2),
        d.AddDataBtn(8, 70, 80, 30, 12, QStringLiteral("ボタン"), 3),
        d.AddDataImage(8, 110, 40, 40, false, false, QString(), 4),
        d.AddDataList(100, 8, 100, 80, 12, 0, 16777215, QStringLiteral("見出し\r\n5:a")),
        d.AddDataTree(100, 100, 100, 80, 12, 0, 16777215, QStringLiteral("見出し\r\n 6:線")),
        d.AddDataMat(220, 8, 140, 60, 1, 2, 2, 12, 0, 16777215, QString()),
    };
    // Row 0 of the table is left empty, so the Down key moves the current cell from (0, 0) to (1,
    // 0), which holds 7.
    d.EntMat.at(0)->setItem(1, 0, new QTableWidgetItem(QStringLiteral("7:面積")));
    d.EntMat.at(0)->setCurrentCell(0, 0);
    // The list starts on its heading and Down moves it to "5:a"; the tree starts on its first
    // node, expanded, so Down moves to the child with 6.
    d.EntList.at(0)->setCurrentRow(0);
    for (int row : rows) {
        QWidget *c = fx.ctl(row);
        // The object name is the failure message, so a failing check names its element.
        QVERIFY2(c->focusPolicy() & Qt::TabFocus, qPrintable(c->objectName()));
        // Rows grow with each creation, so rows.at(4) is the list and only the list, tree and
        // table get a Down key first.
        if (row >= rows.at(4))
            QTest::keyClick(c, Qt::Key_Down);
        QTest::keyClick(c, Qt::Key(key));
    }
    // Each element runs once, in the order it was created.
    QCOMPARE(fx.host.looked, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    d.DispMode = false;
    for (int row : rows)
        QTest::keyClick(fx.ctl(row), Qt::Key(key));
    // The count stays at seven: no key runs anything in edit mode.
    QCOMPARE(fx.host.looked.size(), 7);
}

// A table does not keep the Tab key for its cells: it moves the keyboard focus on to the next element.
void TestDisplay::tabLeavesATable()
{
    DocumentFixture fx(true);
    const int table = fx.doc->AddDataMat(8, 8, 140, 60, 1, 2, 2, 12, 0, 16777215, QString());
    const int button = fx.doc->AddDataBtn(8, 80, 80, 30, 12, QStringLiteral("ボタン"), 1);
    // Focus moves only in an active window, so the test waits up to kPatienceMs for activation
    // before placing the focus.
    fx.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fx.window, kPatienceMs));
    fx.ctl(table)->setFocus();
    QTest::keyClick(fx.ctl(table), Qt::Key_Tab);
    // Tab must land on the button created after the table.
    QCOMPARE(QApplication::focusWidget(), fx.ctl(button));
}

// QTEST_MAIN supplies main; the .moc include after it is needed because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(TestDisplay)
#include "tst_display.moc"

// Tests of the list box and tree property dialogs: their buttons, the pickers' entries, and what the
// dispatcher loads from and writes back into the element.
#include "DialogHarness.h"
#include "support/Patience.h"

#include "document/ElementText.h"

// Qt Test case class: each private slot runs as one test, and each slot ending in _data supplies
// rows for the slot of the same name without the suffix, which reads them with QFETCH.
class TestListDialogs : public QObject
{
    Q_OBJECT
private slots:
    void listOkWritesEveryField();
    void listCancelLeavesElement();
    void listFontSizeRange_data();
    void listFontSizeRange();
    void listButtons_data();
    void listButtons();
    void listPickedEntries_data();
    void listPickedEntries();
    void treeOkWritesTreeText();
    void treeCancelLeavesElement();
    void treeTextReadOnlyInPartIsReported();
    void treeMoves_data();
    void treeMoves();
    void treeEditButtons_data();
    void treeEditButtons();
    void treeClickAndPickFillTheText();
};

namespace {
// Returns the texts of all rows in row order, so a test can compare the whole list against an
// expected order.
QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// Collects only the selected rows, in row order rather than the order they were selected, so
// expected lists are written top to bottom.
QStringList selectedItems(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            out.append(list->item(i)->text());
    return out;
}

// Clears any earlier selection, then selects every row whose text is in texts.
void selectItems(QListWidget *list, const QStringList &texts)
{
    list->clearSelection();
    // Rows are visited from last to first, so the final setCurrentRow call lands on the topmost
    // match, which ends as current. For example, texts {"3:c","1:a"} on kItems visits row 2 and
    // then row 0, leaving row 0 current with both rows selected.
    for (int i = list->count() - 1; i >= 0; --i) {
        if (!texts.contains(list->item(i)->text()))
            continue;
        list->setCurrentRow(i, QItemSelectionModel::Select);
    }
}

// Searches every level for an exact match and returns the first hit, or null when no node has the
// text; the trees in these tests keep node texts unique, so the first hit is the intended node.
QTreeWidgetItem *findNode(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Three entries, each ending in CRLF; the dialog is expected to show exactly three rows, with no
// empty row for the trailing CRLF, as the checks on items() show.
const QString kItems = QStringLiteral("1:a\r\n2:b\r\n3:c\r\n");
} // namespace

// Opens Form13 for a list element through the harness, edits every field inside the driver,
// accepts, and checks that the edits, the new row order and the dialog position all reach the
// document.
void TestListDialogs::listOkWritesEveryField()
{
    DialogHarness h;
    // The text element is added before the list so the list is not the first element; the driver
    // then expects LabelA1 to read 1 and LabelA2 to read 0.
    h.fx.doc->AddDataText(0, 0, 9, 0, QStringLiteral("先"), 0);
    const int en = h.fx.doc->AddDataList(10, 10, 120, 90, 9, 0x0000ff, 0xffffff, kItems);
    ElementListBox *list = h.fx.doc->EntList.at(0);
    ElementProps::setHint(list, QStringLiteral("説明"));
    // A stored dialog position. After the driver moves the dialog to 70,80 and accepts, these
    // fields are expected to hold the new position.
    h.fx.doc->FrmSx = 40;
    h.fx.doc->FrmSy = 50;
    // The harness calls the driver when it shows the modal dialog registered as "Form13". The
    // lambda captures h by reference, which is valid because h lives until the end of this test.
    h.drivers[QStringLiteral("Form13")] = [&h](QDialog *) {
        TForm13 &f = h.form13;
        QCOMPARE(f.LabelA1->text(), QStringLiteral("1"));
        QCOMPARE(f.LabelA2->text(), QStringLiteral("0"));
        QCOMPARE(items(f.ListBox1), (QStringList{"1:a", "2:b", "3:c"}));
        QCOMPARE(f.Edit3->text(), QStringLiteral("説明"));
        QCOMPARE(f.Edit4->text(), QStringLiteral("9"));
        QCOMPARE(f.LabelC1->color(), 0x0000ff);
        QCOMPARE(f.LabelC2->color(), 0xffffff);
        QCOMPARE(f.focusWidget(), f.ListBox1);
        f.Edit3->setText(QStringLiteral("新しい説明"));
        f.Edit4->setText(QStringLiteral("14"));
        f.LabelC1->setColor(0x00ff00);
        f.LabelC2->setColor(0x123456);
        // Row 1 holds "2:b". Button4Click moves it up, giving the order checked after closing:
        // 2:b, 1:a, 3:c.
        f.ListBox1->setCurrentRow(1);
        f.Button4Click();
        // The dialog is moved before accepting so that its closing position can be written back to
        // FrmSx and FrmSy.
        f.move(70, 80);
        f.Button2->click();
    };
    h.open(en);
    // Exactly one modal dialog, Form13, is expected for a list element.
    QCOMPARE(h.ui.modalShown, QStringList{QStringLiteral("Form13")});
    QCOMPARE(items(list), (QStringList{"2:b", "1:a", "3:c"}));
    QCOMPARE(ElementProps::hint(list), QStringLiteral("新しい説明"));
    QCOMPARE(ElementProps::fontSize(list), 14);
    QCOMPARE(ElementProps::textColor(list), 0x00ff00);
    QCOMPARE(ElementProps::backColor(list), 0x123456);
    // The width is unchanged: this dialog edits contents, hint, font size and colours, but not
    // geometry.
    QCOMPARE(h.fx.doc->Ent.at(en).w, 120);
    QCOMPARE(h.fx.doc->FrmSx, 70);
    QCOMPARE(h.fx.doc->FrmSy, 80);
}

// Cancel path: the font size is changed and the current row is deleted with Button6Click, then
// Button3 closes the dialog; none of these changes may reach the element.
void TestListDialogs::listCancelLeavesElement()
{
    DialogHarness h;
    const int en = h.fx.doc->AddDataList(10, 10, 120, 90, 9, 0, 0xffffff, kItems);
    ElementListBox *list = h.fx.doc->EntList.at(0);
    h.drivers[QStringLiteral("Form13")] = [&h](QDialog *) {
        TForm13 &f = h.form13;
        f.Edit4->setText(QStringLiteral("20"));
        f.ListBox1->setCurrentRow(0);
        f.Button6Click();
        f.Button3->click();
    };
    h.open(en);
    QCOMPARE(items(list), (QStringList{"1:a", "2:b", "3:c"}));
    QCOMPARE(ElementProps::fontSize(list), 9);
}

// Bounds of the accepted font size: 3 and 1000 pass, 2 and 1001 fail, and an empty field also
// fails.
void TestListDialogs::listFontSizeRange_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("2") << "2" << false;
    QTest::newRow("3") << "3" << true;
    QTest::newRow("1000") << "1000" << true;
    QTest::newRow("1001") << "1001" << false;
    QTest::newRow("empty") << "" << false;
}

// Calls Button2Click directly and inspects the form inside the driver. A rejected size leaves
// OKflag false, keeps the dialog visible and moves focus to Edit4; the element then keeps its size
// of 9.
void TestListDialogs::listFontSizeRange()
{
    QFETCH(QString, size);
    QFETCH(bool, accepted);
    DialogHarness h;
    const int en = h.fx.doc->AddDataList(10, 10, 120, 90, 9, 0, 0xffffff, kItems);
    // size and accepted are captured by value because the lambda runs later, inside h.open.
    h.drivers[QStringLiteral("Form13")] = [&h, size, accepted](QDialog *) {
        TForm13 &f = h.form13;
        f.Edit4->setText(size);
        f.Button2Click();
        QCOMPARE(f.OKflag, accepted);
        QCOMPARE(f.isVisible(), !accepted);
        if (!accepted)
            QCOMPARE(f.focusWidget(), f.Edit4);
    };
    h.open(en);
    // size.toInt() is only used on accepted rows, where the text is a valid number.
    QCOMPARE(ElementProps::fontSize(h.fx.doc->EntList.at(0)), accepted ? size.toInt() : 9);
}

// Each row gives a button name, the rows selected before the click, the list order after the click
// and the rows still selected. Button4 moves up, Button5 moves down and Button6 deletes; moving
// the first row up or the last row down leaves the list as it was.
void TestListDialogs::listButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("selected"); // the first is made current
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("selectedAfter");
    const QStringList abc{"1:a", "2:b", "3:c"};
    QTest::newRow("up") << "Button4" << QStringList{"2:b"} << QStringList{"2:b", "1:a", "3:c"} << QStringList{"2:b"};
    QTest::newRow("up first") << "Button4" << QStringList{"1:a"} << abc << QStringList{"1:a"};
    // 3:c is current because it is listed first. Only the current row moves up past 2:b, and
    // afterwards only it stays selected, so 1:a loses its selection.
    QTest::newRow("up keeps only current")
        << "Button4" << QStringList{"3:c", "1:a"} << QStringList{"1:a", "3:c", "2:b"} << QStringList{"3:c"};
    QTest::newRow("down") << "Button5" << QStringList{"2:b"} << QStringList{"1:a", "3:c", "2:b"} << QStringList{"2:b"};
    QTest::newRow("down last") << "Button5" << QStringList{"3:c"} << abc << QStringList{"3:c"};
    // Every selected row is removed, not just the current one, and nothing is left selected.
    QTest::newRow("delete several") << "Button6" << QStringList{"1:a", "3:c"} << QStringList{"2:b"} << QStringList{};
    QTest::newRow("delete none") << "Button6" << QStringList{} << abc << QStringList{};
}

// Drives TForm13 directly, without the harness: FormShow fills ListBox1 from P_txt before the
// selection is set up.
void TestListDialogs::listButtons()
{
    QFETCH(QString, button);
    QFETCH(QStringList, selected);
    QFETCH(QStringList, after);
    QFETCH(QStringList, selectedAfter);
    TForm13 f;
    f.P_txt = kItems;
    f.FormShow();
    f.ListBox1->clearSelection();
    if (!selected.isEmpty()) {
        // selectItems leaves the topmost match current. The final setCurrentRow with the Select
        // flag therefore makes the first listed entry current again without dropping the other
        // selected rows.
        f.ListBox1->setCurrentRow(items(f.ListBox1).indexOf(selected.first()));
        selectItems(f.ListBox1, selected);
        f.ListBox1->setCurrentRow(items(f.ListBox1).indexOf(selected.first()), QItemSelectionModel::Select);
    }
    // Buttons are looked up by object name, so the data rows depend on the form's object names.
    f.findChild<QPushButton *>(button)->click();
    QCOMPARE(items(f.ListBox1), after);
    QCOMPARE(selectedItems(f.ListBox1), selectedAfter);
}

// Picked entries are expected before the topmost selected row, or at the end of the list when
// nothing is selected.
void TestListDialogs::listPickedEntries_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QStringList>("after");
    // Of 3:c and 2:b, the topmost is 2:b, so 8:x and 9:y go between 1:a and 2:b.
    QTest::newRow("before first selected")
        << QStringList{"3:c", "2:b"} << QStringList{"1:a", "8:x", "9:y", "2:b", "3:c"};
    QTest::newRow("before last") << QStringList{"3:c"} << QStringList{"1:a", "2:b", "8:x", "9:y", "3:c"};
    QTest::newRow("nothing selected") << QStringList{} << QStringList{"1:a", "2:b", "3:c", "8:x", "9:y"};
}

void TestListDialogs::listPickedEntries()
{
    QFETCH(QStringList, selected);
    QFETCH(QStringList, after);
    DialogHarness h;
    // The first list is what the picker offers and the second is what it returns; only 8:x and 9:y
    // appear in the expected rows.
    h.pickSeveral({"7:w", "8:x", "9:y"}, {"8:x", "9:y"});
    // Form13 reaches the multi-entry picker through this pointer, so it must be set before
    // Button7Click.
    h.form13.MultiPicker = &h.form8s;
    h.form13.P_txt = kItems;
    h.form13.FormShow();
    selectItems(h.form13.ListBox1, selected);
    h.form13.Button7Click();
    QCOMPARE(items(h.form13.ListBox1), after);
    // Only the picker is shown modally, because Form13 itself is not opened through the harness in
    // this test.
    QCOMPARE(h.ui.modalShown, QStringList{QStringLiteral("Form8s")});

    // A cancelled picker adds nothing; the single picker appends at the end.
    h.pickSeveral({"8:x"}, {});
    h.form13.Button7Click();
    // A single pick that returns an empty text adds no row, as the comparison with after shows.
    h.pickOne(0, {});
    h.form13.Picker = &h.form8;
    h.form13.Button1Click();
    QCOMPARE(items(h.form13.ListBox1), after);
    // The picked number and text are joined with a colon, giving the last row 12:寸法線.
    h.pickOne(12, QStringLiteral("寸法線"));
    h.form13.Button1Click();
    QCOMPARE(items(h.form13.ListBox1).last(), QStringLiteral("12:寸法線"));
}

// Round trip for a tree element. The driver checks that AppPath is passed to the dialog, and after
// closing the test checks that no temp.txt is left under it.
void TestListDialogs::treeOkWritesTreeText()
{
    DialogHarness h;
    // treeText converts the compact form into the dialog's text, and compactTree converts back. In
    // the compact form, "|" separates nodes and each leading "-" is one level of depth.
    const int en = h.fx.doc->AddDataTree(10, 10, 150, 120, 9, 0, 0xffffff, treeText("見出し|-1:a"));
    ElementTree *tree = h.fx.doc->EntTree.at(0);
    h.fx.doc->AppPath = QStringLiteral("/prog/");
    h.pickOne(2, QStringLiteral("b"));
    h.drivers[QStringLiteral("Form14")] = [&h](QDialog *) {
        TForm14 &f = h.form14;
        QCOMPARE(f.AppPath, QStringLiteral("/prog/"));
        QCOMPARE(f.LabelA1->text(), QStringLiteral("0"));
        QCOMPARE(compactTree(ElementText::treeText(f.TreeView1)), QStringLiteral("見出し|-1:a"));
        // On opening, the first top-level node is expected to be current and expanded, with focus
        // in Edit1.
        QCOMPARE(f.TreeView1->currentItem()->text(0), QStringLiteral("見出し"));
        QVERIFY(f.TreeView1->currentItem()->isExpanded());
        QCOMPARE(f.focusWidget(), f.Edit1);
        // Button1Click uses the single picker set up by pickOne and puts "2:b" into Edit1;
        // Button5Click then adds that text as the last child of the current node 見出し.
        f.Button1Click();
        QCOMPARE(f.Edit1->text(), QStringLiteral("2:b"));
        f.Button5Click();
        f.Edit4->setText(QStringLiteral("11"));
        f.Button2Click();
    };
    h.open(en);
    // The hint holds the tree as text: one CRLF-terminated line per node, indented by one tab per
    // level.
    QCOMPARE(ElementProps::hint(tree), QStringLiteral("見出し\r\n\t1:a\r\n\t2:b\r\n"));
    QCOMPARE(compactTree(ElementText::treeText(tree)), QStringLiteral("見出し|-1:a|-2:b"));
    QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
    QVERIFY(tree->topLevelItem(0)->isExpanded());
    QCOMPARE(ElementProps::fontSize(tree), 11);
    QVERIFY(!QFile::exists(QStringLiteral("/prog/temp.txt")));
}

// Cancel path: Button9Click deletes the current node and its descendants, and the size is changed;
// after reject(), the tree, hint and size must stay as loaded.
void TestListDialogs::treeCancelLeavesElement()
{
    DialogHarness h;
    const int en = h.fx.doc->AddDataTree(10, 10, 150, 120, 9, 0, 0xffffff, treeText("見出し|-1:a"));
    h.drivers[QStringLiteral("Form14")] = [&h](QDialog *) {
        h.form14.Button9Click();
        h.form14.Edit4->setText(QStringLiteral("30"));
        h.form14.reject();
    };
    h.open(en);
    ElementTree *tree = h.fx.doc->EntTree.at(0);
    QCOMPARE(compactTree(ElementText::treeText(tree)), QStringLiteral("見出し|-1:a"));
    QCOMPARE(ElementProps::hint(tree), treeText("見出し|-1:a"));
    QCOMPARE(ElementProps::fontSize(tree), 9);
}

// A line more than one level deeper than the line before it stops loading. B sits two tabs below
// A, so only A is shown, and one message is recorded in ui.messages.
void TestListDialogs::treeTextReadOnlyInPartIsReported()
{
    FakeUi ui;
    TForm14 f;
    f.P_txt = QStringLiteral("A\r\n\t\tB\r\nC\r\n");
    f.FormShow();
    QCOMPARE(compactTree(ElementText::treeText(f.TreeView1)), QStringLiteral("A"));
    QCOMPARE(ui.messages,
             QStringList{QStringLiteral(
                 "ツリーの内容を最後まで読み込めませんでした。前の行より2段以上深い行から後は表示されません。")});
    // An empty line is an empty node, not a failure.
    f.P_txt = QStringLiteral("A\r\n\tB\r\n\r\nC\r\n");
    // A second FormShow replaces the tree. The blank line becomes a third top-level node (A with B
    // under it, an empty node, then C), and the message count stays at one.
    f.FormShow();
    QCOMPARE(f.TreeView1->topLevelItemCount(), 3);
    QCOMPARE(ui.messages.size(), 1);
}

// Button10 and Button11 move a node up or down in document order and may change its level; Button7
// and Button8 only swap it with a sibling. A moved node always carries its descendants with it.
void TestListDialogs::treeMoves_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("after");
    const QString heading = QStringLiteral("見出し|-1:a|-2:b");
    const QString two = QStringLiteral("見出し|-1:a|-2:b|次");
    const QString deep = QStringLiteral("A|-B|--C|D");
    // "上へ"
    QTest::newRow("up into previous sibling") << heading << "2:b"
                                              << "Button10"
                                              << "見出し|-1:a|--2:b";
    // A first child that moves up leaves its parent and is placed just before the parent, at the
    // parent's level.
    QTest::newRow("up first child to parent level") << heading << "1:a"
                                                    << "Button10"
                                                    << "1:a|見出し|-2:b";
    QTest::newRow("up very first node") << heading << "見出し"
                                        << "Button10" << heading;
    // D moves up to become a child of the deepest last descendant before it, C, one level below:
    // A|-B|--C|---D.
    QTest::newRow("up into deepest last descendant") << deep << "D"
                                                     << "Button10"
                                                     << "A|-B|--C|---D";
    QTest::newRow("up keeps descendants") << "X|A|-B"
                                          << "A"
                                          << "Button10"
                                          << "X|-A|--B";
    // "下へ"
    QTest::newRow("down last child, no next") << heading << "2:b"
                                              << "Button11" << heading;
    // Because 次 follows, 2:b moves out one level and lands between 見出し and 次.
    QTest::newRow("down last child before next") << two << "2:b"
                                                 << "Button11"
                                                 << "見出し|-1:a|2:b|次";
    QTest::newRow("down with next sibling") << heading << "1:a"
                                            << "Button11"
                                            << "見出し|-2:b|-1:a";
    // C is last under both B and A, so it moves out to the top level, just before D.
    QTest::newRow("down two levels out") << deep << "C"
                                         << "Button11"
                                         << "A|-B|C|D";
    // C, the last child of B, moves out to B's level, just before B's next sibling E.
    QTest::newRow("down to parent's next sibling") << "A|-B|--C|-E"
                                                   << "C"
                                                   << "Button11"
                                                   << "A|-B|-C|-E";
    QTest::newRow("down last top-level") << deep << "D"
                                         << "Button11" << deep;
    // "上へ (内)" and "下へ (内)"
    QTest::newRow("up within") << heading << "2:b"
                               << "Button7"
                               << "見出し|-2:b|-1:a";
    QTest::newRow("up within first") << heading << "1:a"
                                     << "Button7" << heading;
    // A swaps with its previous sibling X, and its child B moves with it.
    QTest::newRow("up within keeps descendants") << "X|A|-B"
                                                 << "A"
                                                 << "Button7"
                                                 << "A|-B|X";
    QTest::newRow("down within") << heading << "1:a"
                                 << "Button8"
                                 << "見出し|-2:b|-1:a";
    QTest::newRow("down within last") << heading << "2:b"
                                      << "Button8" << heading;
    // The top-level node A swaps with D, taking B and C along.
    QTest::newRow("down within keeps descendants") << deep << "A"
                                                   << "Button8"
                                                   << "D|A|-B|--C";
}

// After any move, the moved item must stay current and selected, its first-child chain must be
// expanded, and focus must return to the tree.
void TestListDialogs::treeMoves()
{
    QFETCH(QString, before);
    QFETCH(QString, node);
    QFETCH(QString, button);
    QFETCH(QString, after);
    TForm14 f;
    f.P_txt = treeText(before);
    f.FormShow();
    QTreeWidgetItem *moved = findNode(f.TreeView1, node);
    f.TreeView1->setCurrentItem(moved);
    f.findChild<QPushButton *>(button)->click();
    QCOMPARE(compactTree(ElementText::treeText(f.TreeView1)), after);
    QCOMPARE(f.TreeView1->currentItem(), moved);
    QVERIFY(moved->isSelected());
    // Walks down from the moved node through first children; each node on this path that has
    // children must be expanded.
    for (QTreeWidgetItem *p = moved; p; p = p->childCount() ? p->child(0) : nullptr)
        QVERIFY(p->isExpanded() || p->childCount() == 0);
    QCOMPARE(f.focusWidget(), f.TreeView1);
}

// Button4 adds Edit1's text as the last sibling of the current node, or at the top level when
// nothing is current. Button5 adds it as the last child, Button6 renames the current node and
// Button9 deletes it. Text made only of spaces and tabs changes nothing.
void TestListDialogs::treeEditButtons_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("node"); // "" for no selection
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("after");
    const QString heading = QStringLiteral("見出し|-1:a|-2:b");
    QTest::newRow("add to empty tree") << ""
                                       << ""
                                       << "X"
                                       << "Button4"
                                       << "X";
    QTest::newRow("add child to empty tree") << ""
                                             << ""
                                             << "X"
                                             << "Button5"
                                             << "X";
    QTest::newRow("add sibling") << heading << "1:a"
                                 << "3:c"
                                 << "Button4"
                                 << "見出し|-1:a|-2:b|-3:c";
    QTest::newRow("add without selection") << heading << ""
                                           << "3:c"
                                           << "Button4"
                                           << "見出し|-1:a|-2:b|3:c";
    QTest::newRow("add blank") << heading << "1:a"
                               << " \t "
                               << "Button4" << heading;
    QTest::newRow("add child") << heading << "見出し"
                               << "3:c"
                               << "Button5"
                               << "見出し|-1:a|-2:b|-3:c";
    QTest::newRow("add child to leaf") << heading << "1:a"
                                       << "3:c"
                                       << "Button5"
                                       << "見出し|-1:a|--3:c|-2:b";
    QTest::newRow("add child blank") << heading << "1:a"
                                     << ""
                                     << "Button5" << heading;
    QTest::newRow("change") << heading << "1:a"
                            << "9:z"
                            << "Button6"
                            << "見出し|-9:z|-2:b";
    QTest::newRow("change blank") << heading << "1:a"
                                  << "  "
                                  << "Button6" << heading;
    QTest::newRow("change without selection") << heading << ""
                                              << "9:z"
                                              << "Button6" << heading;
    QTest::newRow("delete with descendants") << heading << "見出し"
                                             << ""
                                             << "Button9"
                                             << "";
    // A full-width space is not treated as blank, so it becomes a node.
    QTest::newRow("full-width space is text") << ""
                                              << ""
                                              << "　"
                                              << "Button4"
                                              << "　";
    // The leading space and tab are removed, but the trailing space is kept, giving the node "3:c
    // ".
    QTest::newRow("leading blanks dropped") << heading << "1:a"
                                            << " \t3:c "
                                            << "Button4"
                                            << "見出し|-1:a|-2:b|-3:c ";
    QTest::newRow("leading blanks dropped on change") << heading << "2:b"
                                                      << "  9:z"
                                                      << "Button6"
                                                      << "見出し|-1:a|-9:z";
}

// The selection is cleared and the current item is set to null for an empty node, so the "without
// selection" rows have no current item.
void TestListDialogs::treeEditButtons()
{
    QFETCH(QString, before);
    QFETCH(QString, node);
    QFETCH(QString, text);
    QFETCH(QString, button);
    QFETCH(QString, after);
    TForm14 f;
    f.P_txt = treeText(before);
    f.FormShow();
    f.TreeView1->clearSelection();
    f.TreeView1->setCurrentItem(node.isEmpty() ? nullptr : findNode(f.TreeView1, node));
    f.Edit1->setText(text);
    f.findChild<QPushButton *>(button)->click();
    QCOMPARE(compactTree(ElementText::treeText(f.TreeView1)), after);
}

// Needs a shown window, because the mouse click must reach TreeView1's viewport at the node's
// rectangle; kPatienceMs limits how long the test waits for the window to appear.
void TestListDialogs::treeClickAndPickFillTheText()
{
    DialogHarness h;
    TForm14 &f = h.form14;
    f.MultiPicker = &h.form8s;
    f.P_txt = treeText("見出し|-1:a|次");
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f, kPatienceMs));
    QTreeWidgetItem *a = findNode(f.TreeView1, QStringLiteral("1:a"));
    // Clicking 1:a copies its text into Edit1; calling TreeView1Click with nothing selected then
    // clears Edit1.
    QTest::mouseClick(f.TreeView1->viewport(), Qt::LeftButton, {}, f.TreeView1->visualItemRect(a).center());
    QCOMPARE(f.Edit1->text(), QStringLiteral("1:a"));
    f.TreeView1->clearSelection();
    f.TreeView1Click();
    QCOMPARE(f.Edit1->text(), QString());

    // Several picked entries become last siblings of the selected node, in picker order.
    h.pickSeveral({"7:w", "8:x", "9:y"}, {"9:y", "7:w"});
    f.TreeView1->setCurrentItem(a);
    f.Button12Click();
    QCOMPARE(compactTree(ElementText::treeText(f.TreeView1)), QStringLiteral("見出し|-1:a|-7:w|-9:y|次"));
    f.TreeView1->clearSelection();
    // The same picker answer is used again. With nothing selected, 7:w and 9:y are added at the
    // top level, after 次.
    f.Button12Click();
    QCOMPARE(compactTree(ElementText::treeText(f.TreeView1)), QStringLiteral("見出し|-1:a|-7:w|-9:y|次|7:w|9:y"));
}

QTEST_MAIN(TestListDialogs)
#include "tst_listdialogs.moc"

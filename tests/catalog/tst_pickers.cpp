// Tests of the pickers: transform pickers against a real catalog file, author and tag pickers, number input.
#include "CatalogFixture.h"
#include "catalogui/RowsModel.h"
#include "catalogui/TForm5.h"
#include "catalogui/TForm6.h"
#include "catalogui/TForm8.h"
#include "catalogui/TForm8s.h"
#include "catalogui/TFormN1.h"
#include "support/FakeUi.h"
#include "support/Patience.h"

#include <QHeaderView>
#include <QListWidget>

// Every test function, and each data row of the ones with a _data twin, gets a fresh fixture, fake
// UI and tag picker from init, and loses them in cleanup, so no choice or message carries over
// between runs.
class TestPickers : public QObject
{
    Q_OBJECT
private slots:
    // The FakeUi is what the tests read for messages and modal dialogs (messages, modalShown,
    // dialogDriver); m_form6 is the tag list that the pickers under test fill and open.
    void init();
    void cleanup();
    void emptyCatalogShowsOneEmptyRowAndRefusesIt();
    void choosingARowFillsTheExchangeFields();
    void authorAndTagTextFilter();
    void apostropheInTagTextGivesNoRows();
    void connectionClosesOnEveryKindOfClose_data();
    void connectionClosesOnEveryKindOfClose();
    void doubleClickOnTagTextAddsThePickedTag();
    void withTag_data();
    void withTag();
    void columnWidthsSurviveARefill();
    void multiplePickerRefusesAnEmptyChoice();
    void listPickerChoosesByMouseOrArrowKey();
    void listPickerClosedWithoutChoiceGivesNothing();
    void numberInput_data();
    void numberInput();

private:
    void seed();
    CatalogFixture *m_fx = nullptr;
    FakeUi *m_ui = nullptr;
    TForm6 *m_form6 = nullptr;
};

void TestPickers::init()
{
    m_fx = new CatalogFixture;
    m_ui = new FakeUi;
    m_form6 = new TForm6;
}

// Deletes in the reverse order of creation.
void TestPickers::cleanup()
{
    delete m_form6;
    delete m_ui;
    delete m_fx;
}

// Numbers 3, 7 and 9 leave gaps on purpose, so a chosen row must be told by its number and not by
// its position. Transform 3's tag text "建築物,2DCAD" only contains the two tag names as parts, which
// the filter tests rely on; transform 9 has a name and nothing else, so its other fields come back
// empty.
void TestPickers::seed()
{
    m_fx->addAuthor(1, QStringLiteral("作者A"));
    m_fx->addAuthor(2, QStringLiteral("作者B"));
    m_fx->addTag(1, QStringLiteral("建築"));
    m_fx->addTag(2, QStringLiteral("CAD"));
    m_fx->addGaihen(3, {QStringLiteral("寸法線"), QStringLiteral("C:\\jww\\a.bat"), QStringLiteral("作者A"),
                        QStringLiteral("説明"), QStringLiteral("http://a"), QStringLiteral("建築物,2DCAD")});
    m_fx->addGaihen(7, {QStringLiteral("階段"),
                        QStringLiteral("C:\\jww\\b.bat"),
                        QStringLiteral("作者B"),
                        {},
                        {},
                        QStringLiteral("建築")});
    m_fx->addGaihen(9, {QStringLiteral("空欄")});
}

// Even with no transforms the grid keeps one blank row and the author list holds only its "all"
// entry. Neither OK nor a double click on that blank row makes a choice; only Cancel closes the
// picker, and the dialog result is Rejected.
void TestPickers::emptyCatalogShowsOneEmptyRowAndRefusesIt()
{
    TForm8 f;
    f.Form6 = m_form6;
    f.DBFile = m_fx->file;
    f.show();
    QCOMPARE(f.SG1->model()->rowCount(), 1);
    QCOMPARE(f.rows()->text(0, 0), QString());
    QCOMPARE(f.ComboBox1->count(), 1);
    QCOMPARE(f.ComboBox1->itemText(0), QStringLiteral("（全て）"));
    f.Button1Click();
    f.SG1DblClick();
    QVERIFY(f.isVisible());
    QVERIFY(!f.OKflag);
    f.Button2Click();
    QVERIFY(!f.isVisible());
    QVERIFY(!f.OKflag);
    QCOMPARE(f.result(), int(QDialog::Rejected));
}

// With the seed, the grid shows the three transforms in number order, with the cursor on row 0,
// column 1. Header 6 is the tag column. The author list is "all" plus the two authors, so index 2
// is 作者B, and showing the picker also fills Form6's list with both tags.
void TestPickers::choosingARowFillsTheExchangeFields()
{
    seed();
    TForm8 f;
    f.Form6 = m_form6;
    f.DBFile = m_fx->file;
    f.show();
    QCOMPARE(f.SG1->model()->rowCount(), 3);
    QCOMPARE(f.SG1->currentIndex().row(), 0);
    QCOMPARE(f.SG1->currentIndex().column(), 1);
    QCOMPARE(f.SG1->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("タグ"));
    QCOMPARE(f.ComboBox1->count(), 3);
    QCOMPARE(f.ComboBox1->itemText(2), QStringLiteral("作者B"));
    QCOMPARE(m_form6->ListBox1->count(), 2);
    QCOMPARE(m_form6->ListBox1->item(0)->text(), QStringLiteral("建築"));

    // A double click on a row chooses it.
    const QModelIndex second = f.SG1->model()->index(1, 2);
    // Row 1 holds transform 7. The exchange fields take its number and its fields in stored order
    // (name, batch path, author, explanation, …, tags); G_P[3] is empty because 7 has no
    // explanation.
    f.SG1->setCurrentIndex(second);
    emit f.SG1->doubleClicked(second);
    QVERIFY(f.OKflag);
    QVERIFY(!f.isVisible());
    QCOMPARE(f.G_No, 7);
    QCOMPARE(f.G_P[0], QStringLiteral("階段"));
    QCOMPARE(f.G_P[1], QStringLiteral("C:\\jww\\b.bat"));
    QCOMPARE(f.G_P[2], QStringLiteral("作者B"));
    QCOMPARE(f.G_P[3], QString());
    QCOMPARE(f.G_P[5], QStringLiteral("建築"));

    // Showing again starts without a choice; OK takes the row that has the cursor.
    f.show();
    // Every show clears OKflag, so an earlier choice never counts as a new one.
    QVERIFY(!f.OKflag);
    // The cursor is in column 0 here, and the row is still taken: only the cursor's row counts.
    // Row 2 is transform 9, whose batch path is empty.
    f.SG1->setCurrentIndex(f.SG1->model()->index(2, 0));
    f.Button1Click();
    QVERIFY(f.OKflag);
    QCOMPARE(f.G_No, 9);
    QCOMPARE(f.G_P[0], QStringLiteral("空欄"));
    QCOMPARE(f.G_P[1], QString());
}

void TestPickers::authorAndTagTextFilter()
{
    seed();
    TForm8 f;
    f.Form6 = m_form6;
    f.DBFile = m_fx->file;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f, kPatienceMs));
    // Index 1 of the author list is 作者A, and only transform 3 has that author.
    f.ComboBox1->setCurrentIndex(1);
    emit f.ComboBox1->activated(1);
    QCOMPARE(f.SG1->model()->rowCount(), 1);
    QCOMPARE(f.rows()->text(0, 0), QStringLiteral("3"));

    // Enter refills and is consumed: the picker stays open.
    f.ComboBox1->setCurrentIndex(0);
    emit f.ComboBox1->activated(0);
    f.Edit1->setFocus();
    // The blanks and the empty items around the commas are dropped, so this reads as the single
    // tag 建築. That tag matches 7 exactly and 3 through "建築物", which gives two rows.
    f.Edit1->setText(QStringLiteral(" 建築 , ,"));
    QTest::keyClick(f.Edit1, Qt::Key_Return);
    QVERIFY(f.isVisible());
    QCOMPARE(f.SG1->model()->rowCount(), 2);

    // Leaving the tag text for another control refills as well.
    f.Edit1->setText(QStringLiteral("cad"));
    f.SG1->setFocus();
    QCOMPARE(f.SG1->model()->rowCount(), 1);
    QCOMPARE(f.rows()->text(0, 1), QStringLiteral("寸法線"));

    // The tag text stays for the next showing; the author list starts at all authors again.
    f.ComboBox1->setCurrentIndex(2);
    f.Button2Click();
    f.show();
    QCOMPARE(f.Edit1->text(), QStringLiteral("cad"));
    QCOMPARE(f.ComboBox1->currentIndex(), 0);
    QCOMPARE(f.SG1->model()->rowCount(), 1);
}

void TestPickers::apostropheInTagTextGivesNoRows()
{
    seed();
    // TForm8s lists transforms as "number:name". With an apostrophe in the tag text it shows no
    // entries at all rather than an error. After the text is corrected, DisplayList refills with 3
    // and 7, the same two that 建築 finds in the single picker.
    TForm8s f;
    f.DBFile = m_fx->file;
    f.Edit1->setText(QStringLiteral("建'築"));
    f.show();
    QCOMPARE(f.ListBox1->count(), 0);
    f.Edit1->setText(QStringLiteral("建築"));
    f.DisplayList();
    QCOMPARE(f.ListBox1->count(), 2);
    QCOMPARE(f.ListBox1->item(0)->text(), QStringLiteral("3:寸法線"));
    QCOMPARE(f.ListBox1->item(1)->text(), QStringLiteral("7:階段"));
}

void TestPickers::connectionClosesOnEveryKindOfClose_data()
{
    // Eight rows: each of the two picker kinds ("8" single, "8s" multiple) closed by OK, Cancel,
    // Esc and the window's close box.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("multiple");
    for (bool multiple : {false, true}) {
        const char *kind = multiple ? "8s " : "8 ";
        for (const char *how : {"ok", "cancel", "esc", "closebox"})
            QTest::newRow((QByteArray(kind) + how).constData()) << QString::fromLatin1(how) << multiple;
    }
}

void TestPickers::connectionClosesOnEveryKindOfClose()
{
    QFETCH(QString, how);
    QFETCH(bool, multiple);
    seed();
    TForm8 single;
    TForm8s many;
    // Both pickers are built on every row, and f points at the one under test through their
    // TransformPicker base. The multiple picker needs a selected entry before OK is accepted (see
    // multiplePickerRefusesAnEmptyChoice), so the "ok" row selects one first.
    TransformPicker *f = multiple ? static_cast<TransformPicker *>(&many) : &single;
    f->DBFile = m_fx->file;
    f->show();
    // While the picker is shown, otherConnections lists exactly one entry; each of the four ways
    // of closing must empty it, and only OK may leave OKflag set.
    QCOMPARE(CatalogFixture::otherConnections().size(), 1);
    if (how == QLatin1String("ok")) {
        if (multiple) {
            many.ListBox1->item(0)->setSelected(true);
            many.Button1Click();
        } else {
            single.Button1Click();
        }
        QVERIFY(f->OKflag);
    } else if (how == QLatin1String("cancel")) {
        f->Button2Click();
    } else if (how == QLatin1String("esc")) {
        QTest::keyClick(f, Qt::Key_Escape);
    } else {
        f->close();
    }
    QVERIFY(!f->isVisible());
    QCOMPARE(CatalogFixture::otherConnections(), QStringList());
    QCOMPARE(f->OKflag, how == QLatin1String("ok"));
}

void TestPickers::doubleClickOnTagTextAddsThePickedTag()
{
    seed();
    TForm8 f;
    f.Form6 = m_form6;
    f.DBFile = m_fx->file;
    f.show();
    f.Edit1->setText(QStringLiteral("CAD"));
    // The driver stands in for the modal run of Form6, so it calls FormShow itself. Setting the
    // current row is enough to choose 建築, which the picker then adds after a comma to the existing
    // "CAD".
    m_ui->dialogDriver = [](QDialog *d) {
        auto *p = static_cast<TForm6 *>(d);
        p->FormShow();
        p->ListBox1->setCurrentRow(0); // 建築
        return p->QDialog::result();
    };
    QTest::mouseDClick(f.Edit1, Qt::LeftButton);
    // modalShown records the dialog by its name, once per modal showing.
    QCOMPARE(m_ui->modalShown, QStringList{QStringLiteral("Form6")});
    QCOMPARE(f.Edit1->text(), QStringLiteral("CAD,建築"));
    // The result is not refilled until Enter or leaving the field.
    QCOMPARE(f.SG1->model()->rowCount(), 3);

    // Closing the tag picker without a choice changes nothing.
    m_ui->dialogDriver = [](QDialog *d) {
        static_cast<TForm6 *>(d)->FormShow();
        d->reject();
        return d->result();
    };
    f.Edit1DblClick();
    QCOMPARE(f.Edit1->text(), QStringLiteral("CAD,建築"));
}

void TestPickers::withTag_data()
{
    // Expected results of withTag: empty text becomes the tag alone; other text gets a comma and
    // the tag; text that already contains the tag, even as part of a longer tag, is left as it is;
    // and text of blanks only (here a space and an ideographic space) counts as empty, so the tag
    // follows the blanks with no comma.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QStringLiteral("建築") << QStringLiteral("建築");
    QTest::newRow("appended") << QStringLiteral("CAD") << QStringLiteral("建築") << QStringLiteral("CAD,建築");
    QTest::newRow("part of a tag") << QStringLiteral("建築物") << QStringLiteral("建築") << QStringLiteral("建築物");
    QTest::newRow("blanks only") << QStringLiteral(" \u3000") << QStringLiteral("建築")
                                 << QStringLiteral(" \u3000建築");
}

void TestPickers::withTag()
{
    QFETCH(QString, text);
    QFETCH(QString, tag);
    QFETCH(QString, expected);
    // The global scope operator picks the free function rather than this slot of the same name.
    QCOMPARE(::withTag(text, tag), expected);
}

void TestPickers::columnWidthsSurviveARefill()
{
    seed();
    TForm8 f;
    f.DBFile = m_fx->file;
    // The width is set before the first fill. The refill finds nothing and leaves only the blank
    // row, yet column 3 keeps its 151 pixels.
    f.SG1->setColumnWidth(3, 151);
    f.show();
    f.Edit1->setText(QStringLiteral("nothing matches"));
    f.DisplayList();
    QCOMPARE(f.SG1->model()->rowCount(), 1);
    QCOMPARE(f.SG1->columnWidth(3), 151);
}

void TestPickers::multiplePickerRefusesAnEmptyChoice()
{
    seed();
    TForm8s f;
    f.Form6 = m_form6;
    f.DBFile = m_fx->file;
    f.show();
    // One entry per seeded transform. OK with nothing selected shows the message and leaves the
    // picker open. Rows 0 and 2 (transforms 3 and 9) are then accepted, and they stay selected
    // after OK for the caller to read.
    QCOMPARE(f.ListBox1->count(), 3);
    f.Button1Click();
    QCOMPARE(m_ui->messages, QStringList{QStringLiteral("外部変形が選択されていません。")});
    QVERIFY(f.isVisible());
    f.ListBox1->item(0)->setSelected(true);
    f.ListBox1->item(2)->setSelected(true);
    f.Button1Click();
    QVERIFY(f.OKflag);
    QStringList chosen;
    for (int i = 0; i < f.ListBox1->count(); ++i)
        if (f.ListBox1->item(i)->isSelected())
            chosen.append(f.ListBox1->item(i)->text());
    QCOMPARE(chosen, (QStringList{QStringLiteral("3:寸法線"), QStringLiteral("9:空欄")}));
}

void TestPickers::listPickerChoosesByMouseOrArrowKey()
{
    // TForm5's result is a QString member that hides QDialog::result(), hence the qualified call
    // below. A key that moves the current row chooses the new entry and closes the picker at once;
    // Down with no current row lands on row 0.
    TForm5 f;
    f.ListBox1->addItems({QStringLiteral("作者A"), QStringLiteral("作者B"), QStringLiteral("作者C")});
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f, kPatienceMs));
    QCOMPARE(f.result, QString());
    QTest::keyClick(f.ListBox1, Qt::Key_Down);
    QVERIFY(!f.isVisible());
    QCOMPARE(f.result, QStringLiteral("作者A"));
    QCOMPARE(f.QDialog::result(), int(QDialog::Accepted));

    // Shown again, the same entry can be chosen once more, by mouse this time.
    f.show();
    // Each show clears result. Clicking the same entry on a later showing chooses it again, so a
    // choice does not depend on the current row changing.
    QCOMPARE(f.result, QString());
    const QRect second = f.ListBox1->visualItemRect(f.ListBox1->item(1));
    QTest::mouseClick(f.ListBox1->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(f.result, QStringLiteral("作者B"));
    QVERIFY(!f.isVisible());
    f.show();
    QTest::mouseClick(f.ListBox1->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(f.result, QStringLiteral("作者B"));

    // With the focus frame on an entry but nothing selected, the arrow key picks that entry.
    f.show();
    // NoUpdate puts the focus frame on row 2 without selecting it. Up then picks row 2 itself
    // (作者C), not the row above it.
    f.ListBox1->setCurrentRow(2, QItemSelectionModel::NoUpdate);
    QTest::keyClick(f.ListBox1, Qt::Key_Up);
    QCOMPARE(f.result, QStringLiteral("作者C"));
}

void TestPickers::listPickerClosedWithoutChoiceGivesNothing()
{
    TForm6 f;
    f.ListBox1->addItems({QStringLiteral("建築")});
    f.show();
    // In TForm6, setting the current row fills result at once. Esc on a later showing clears
    // result to empty, so a closed tag picker never hands back an old choice.
    f.ListBox1->setCurrentRow(0);
    QCOMPARE(f.result, QStringLiteral("建築"));
    f.show();
    QTest::keyClick(&f, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
    QCOMPARE(f.result, QString());
}

void TestPickers::numberInput_data()
{
    // The range is 1 to 1000, both ends included, and 5 is the starting value. Every refused entry
    // (zero, above the range, non-numeric, empty) leaves P_N1 at 5.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("value");
    QTest::newRow("lowest") << QStringLiteral("1") << true << 1;
    QTest::newRow("highest") << QStringLiteral("1000") << true << 1000;
    QTest::newRow("zero") << QStringLiteral("0") << false << 5;
    QTest::newRow("above") << QStringLiteral("1001") << false << 5;
    QTest::newRow("not a number") << QStringLiteral("abc") << false << 5;
    QTest::newRow("empty") << QString() << false << 5;
}

void TestPickers::numberInput()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(int, value);
    TFormN1 f;
    f.P_Title = QStringLiteral("行追加");
    f.P_L1 = QStringLiteral("行数：");
    f.P_N1 = 5;
    f.P_MIN1 = 1;
    f.P_MAX1 = 1000;
    f.show();
    QCOMPARE(f.windowTitle(), QStringLiteral("行追加"));
    QCOMPARE(f.Label1->text(), QStringLiteral("行数："));
    QCOMPARE(f.LEdit1->text(), QStringLiteral("5"));
    f.LEdit1->setText(typed);
    QTest::keyClick(f.LEdit1, Qt::Key_Return); // Enter presses OK
    QCOMPARE(f.OKflag, accepted);
    QCOMPARE(f.isVisible(), !accepted);
    // A refused entry keeps the dialog shown, leaves P_N1 unchanged and shows the message below,
    // whose range comes from P_MIN1 and P_MAX1 and whose two lines are joined by CR LF. Cancel
    // then closes the dialog without setting OKflag.
    QCOMPARE(f.P_N1, value);
    const QStringList expected =
        accepted ? QStringList() : QStringList{QStringLiteral("再入力して下さい\r\n入力範囲：1～1000")};
    QCOMPARE(m_ui->messages, expected);
    if (!accepted) {
        f.Button2Click();
        QVERIFY(!f.OKflag);
        QVERIFY(!f.isVisible());
    }
}

// QTEST_MAIN, because the pickers are widgets and need a QApplication.
QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"

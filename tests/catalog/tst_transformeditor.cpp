// Tests of the transform editor: its rows, numbers, update, copy and paste, double clicks, keys and mouse.
#include "EditorFixture.h"
#include "support/Patience.h"

#include "common/TextFile.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>

namespace {
// Status text the editor shows when it appears, and shows again when an operation leaves the
// status alone, such as a cancelled add or a paste with nothing copied; it is also expected as the
// status bar's tool tip.
const QString kHint = QStringLiteral("追加・挿入・削除時、直前に更新されますので注意");

// Answers the number input with text and presses its OK button.
std::function<int(QDialog *)> numberAnswer(const QString &text)
{
    // The lambda is stored in fx->ui.dialogDriver and receives the dialog the editor opens,
    // returning the code its exec would give; any dialog that is not a TFormN1 counts as rejected.
    return [text](QDialog *d) {
        auto *n = qobject_cast<TFormN1 *>(d);
        if (!n)
            return int(QDialog::Rejected);
        // FormShow runs first so the dialog's fields are prepared as they would be when it is
        // shown, before the text is typed over them.
        n->FormShow();
        n->LEdit1->setText(text);
        n->Button1->click();
        // The result comes from OKflag as the dialog set it after Button1, so the editor sees
        // whatever the dialog decided about the text.
        return int(n->OKflag ? QDialog::Accepted : QDialog::Rejected);
    };
}

// Chooses entry text in an author or tag picker.
std::function<int(QDialog *)> pickEntry(const QString &text)
{
    // The picker's class is not named here, so FormShow is reached by name through the meta-object
    // system and the list is found by its object name ListBox1.
    return [text](QDialog *d) {
        QMetaObject::invokeMethod(d, "FormShow"); // what showing the picker runs
        QListWidget *list = d->findChild<QListWidget *>(QStringLiteral("ListBox1"));
        const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
        // Without an exact match the picker reports Rejected, which the editor treats like a
        // picker closed without a choice.
        if (found.isEmpty())
            return int(QDialog::Rejected);
        list->setCurrentItem(found.constFirst());
        return int(QDialog::Accepted);
    };
}

// Writes the bytes unchanged, so each test decides the file's encoding and line ends itself;
// QVERIFY records a failure if the file cannot be opened for writing.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

// Each private slot is one test function run by QTest; the functions with a _data twin run once
// per row of that table.
class TestTransformEditor : public QObject
{
    Q_OBJECT
private slots:
    // init runs before every test function and every data row, so each starts with a fresh fixture
    // and catalog; cleanup destroys it afterwards.
    void init() { fx = std::make_unique<EditorFixture>(); }
    void cleanup() { fx.reset(); }

    void showingReadsRowsAuthorsAndTags();
    void authorFilterShowsAndRewritesOnlyThatAuthor();
    void addOnEmptyCatalogNumbersFromOne();
    void checkInputNo_data();
    void checkInputNo();
    void sameNumberTwiceGetsAFreshNumber();
    void insertMovesRowsDown();
    void nRows_data();
    void nRows();
    void deleteAsksWithNumbersAndRemoves();
    void closeAsks();
    void closeBoxAsksOnlyAfterEdits();
    void closeAfterUpdateAsksNothing();
    void typingAfterAddOrInsertLandsInTheNewRow_data();
    void typingAfterAddOrInsertLandsInTheNewRow();
    void blankRowIsNumberedWhenTypedInto_data();
    void blankRowIsNumberedWhenTypedInto();
    void quotePastedInIsStoredIntact();
    void rowThatStillFailsKeepsEverything();
    void failedDeleteKeepsEverything();
    void highestNumberRefusesNewRows();
    void oneRowCopyAndPaste();
    void rangeCopyAndPaste();
    void doubleClickOnBatchFileFillsNameAndExplanation();
    void doubleClickPickersAndUrl();
    void tagAppend_data();
    void tagAppend();
    void quoteKeysAreDropped();
    void dragSelectsTheRectangle();
    void batFirstLine_data();
    void batFirstLine();

private:
    // Makes cell (r, c) current and calls the double-click handler directly; the handler takes no
    // position, so the current index names the cell it works on.
    void doubleClick(int r, int c);
    std::unique_ptr<EditorFixture> fx;
};

void TestTransformEditor::doubleClick(int r, int c)
{
    fx->form->SG1->setCurrentIndex(fx->form->model()->index(r, c));
    fx->form->SG1DblClick();
}

void TestTransformEditor::showingReadsRowsAuthorsAndTags()
{
    fx->addAuthor(1, QStringLiteral("作者A"));
    fx->addAuthor(2, QStringLiteral("作者B"));
    QVERIFY(fx->seed.exec(Catalog::insertTag(1, QStringLiteral("線"))));
    // Transform 9 is added before 3, and the grid is expected to list 3 first, so rows are shown
    // in number order rather than insertion order.
    fx->addTransform(9, QStringLiteral("九"), QStringLiteral("作者B"));
    fx->addTransform(3, QStringLiteral("三"), QStringLiteral("作者A"));
    fx->form->SG1->setColumnWidth(3, 90); // as the settings file sets it
    fx->show();
    QCOMPARE(fx->column(0), (QStringList{"3", "9"}));
    QCOMPARE(fx->column(1), (QStringList{"三", "九"}));
    // Three entries: the all-authors entry checked below plus one per seeded author, even though
    // author 作者B is the only one named by both transforms.
    QCOMPARE(fx->form->ComboBox1->count(), 3);
    QCOMPARE(fx->form->ComboBox1->currentText(), QStringLiteral("（全て）"));
    // form5 and form6 are the author and tag pickers; showing the editor fills them with the two
    // authors and the one tag.
    QCOMPARE(fx->form5.ListBox1->count(), 2);
    QCOMPARE(fx->form6.ListBox1->item(0)->text(), QStringLiteral("線"));
    // After showing, the name cell of the first row is current, ready for typing.
    QCOMPARE(fx->form->SG1->currentIndex(), fx->form->model()->index(0, 1));
    QCOMPARE(fx->form->statusText(), kHint);
    QCOMPARE(fx->form->StatusBar1->toolTip(), kHint);
    QCOMPARE(fx->form->model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("バッチファイル"));
}

void TestTransformEditor::authorFilterShowsAndRewritesOnlyThatAuthor()
{
    fx->addAuthor(1, QStringLiteral("作者A"));
    fx->addTransform(1, QStringLiteral("一"), QStringLiteral("作者A"));
    fx->addTransform(2, QStringLiteral("二"), QStringLiteral("作者B"));
    fx->addTransform(3, QStringLiteral("三"), QStringLiteral("作者A"));
    fx->show();
    // Index 1 is the first author after the all-authors entry, 作者A, so only transforms 1 and 3 are
    // listed.
    fx->form->ComboBox1->setCurrentIndex(1);
    QCOMPARE(fx->column(0), (QStringList{"1", "3"}));
    fx->set(0, 1, QStringLiteral("一改"));
    fx->set(1, 0, QString()); // a row without a number is dropped by the update
    // Add runs the update first: row 1 is renamed, the unnumbered row 3 is deleted and transform
    // 2, hidden by the filter, is left as it was. The highest stored number is then 2, so the
    // appended row is numbered 3 and takes the filter's author 作者A; it is not stored until the
    // next update.
    fx->form->Button1Click();
    QCOMPARE(fx->stored(), (QStringList{"1:一改:作者A", "2:二:作者B"}));
    QCOMPARE(fx->column(0), (QStringList{"1", "3"}));
    QCOMPARE(fx->column(3), (QStringList{"作者A", "作者A"}));
}

void TestTransformEditor::addOnEmptyCatalogNumbersFromOne()
{
    fx->show();
    // An empty catalog still shows one blank row with no number.
    QCOMPARE(fx->column(0), QStringList{QString()});
    // The first add turns that blank row into row 1 instead of appending below it, and puts the
    // cursor on its name cell.
    fx->form->Button1Click();
    QCOMPARE(fx->column(0), QStringList{"1"});
    QCOMPARE(fx->form->SG1->currentIndex(), fx->form->model()->index(0, 1));
    // The second add first writes row 1, then appends row 2, which is not yet stored.
    fx->form->Button1Click();
    QCOMPARE(fx->column(0), (QStringList{"1", "2"}));
    // Row 1 was written with empty name and tag, and both are expected as NULL in the table rather
    // than as empty strings.
    QCOMPARE(fx->seed
                 .read({QStringLiteral("SELECT N, CASE WHEN GNAME IS NULL THEN 1 END, CASE WHEN TAG IS NULL THEN 1 END "
                                       "FROM gaihen;"),
                        {}})
                 .value(),
             (QVector<QStringList>{{"1", "1", "1"}}));
}

void TestTransformEditor::checkInputNo_data()
{
    // cell is typed into the No. column of the second row, bad is what CheckInputNo returns and
    // after is the cell text afterwards.
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("bad");
    QTest::addColumn<QString>("after");
    // A valid number returns 0 and is rewritten in canonical form, so 007 becomes 7.
    QTest::newRow("number with zeros is normalised") << "007" << 0 << "7";
    // Each invalid value returns 2, the row number the message names, and the cell text is left as
    // typed.
    QTest::newRow("zero") << "0" << 2 << "0";
    QTest::newRow("negative") << "-4" << 2 << "-4";
    QTest::newRow("not a number") << "abc" << 2 << "abc";
}

void TestTransformEditor::checkInputNo()
{
    QFETCH(QString, cell);
    QFETCH(int, bad);
    QFETCH(QString, after);
    fx->addTransform(1, QStringLiteral("一"));
    fx->addTransform(2, QStringLiteral("二"));
    fx->show();
    fx->set(1, 0, cell);
    QCOMPARE(fx->form->CheckInputNo(), bad);
    QCOMPARE(fx->form->model()->text(1, 0), after);
    if (bad) {
        QCOMPARE(fx->ui.messages, QStringList{"2行目のNo値は 1以上の数値で入力して下さい。"});
        // The cursor is moved to the offending No. cell so the user can correct it.
        QCOMPARE(fx->form->SG1->currentIndex(), fx->form->model()->index(1, 0));
        // Update checks the numbers before writing, so both stored rows are unchanged.
        fx->form->Button4Click(); // the update stops before writing
        QCOMPARE(fx->stored(), (QStringList{"1:一:", "2:二:"}));
    }
}

void TestTransformEditor::sameNumberTwiceGetsAFreshNumber()
{
    fx->addTransform(1, QStringLiteral("一"));
    fx->addTransform(2, QStringLiteral("二"));
    fx->show();
    // Row 2 now repeats number 1; the update gives it 2, one above the highest number in use,
    // without a message.
    fx->set(1, 0, QStringLiteral("1"));
    fx->form->Button4Click();
    QCOMPARE(fx->stored(), (QStringList{"1:一:", "2:二:"}));
    // With both rows set to 5, the first keeps 5 and the second becomes 6.
    fx->set(0, 0, QStringLiteral("5"));
    fx->set(1, 0, QStringLiteral("5"));
    fx->form->Button4Click();
    QCOMPARE(fx->stored(), (QStringList{"5:一:", "6:二:"}));
    QVERIFY(fx->ui.messages.isEmpty());
}

void TestTransformEditor::insertMovesRowsDown()
{
    for (int n = 1; n <= 5; ++n)
        fx->addTransform(n, QString::number(n));
    fx->show();
    // The column of the current cell does not matter; insertion happens at its row.
    fx->form->SG1->setCurrentIndex(fx->form->model()->index(2, 3));
    // Insert puts a blank row above row 2, numbered 6, one above the highest number 5; the rows
    // below move down and keep their numbers.
    fx->form->Button2Click();
    QCOMPARE(fx->column(0), (QStringList{"1", "2", "6", "3", "4", "5"}));
    QCOMPARE(fx->column(1), (QStringList{"1", "2", "", "3", "4", "5"}));
    // The cursor lands on the new row's name cell, and the status warns to be careful when
    // changing numbers.
    QCOMPARE(fx->form->SG1->currentIndex(), fx->form->model()->index(2, 1));
    QCOMPARE(fx->form->statusText(), QStringLiteral("番号を変える場合は特に注意して下さい"));
}

void TestTransformEditor::nRows_data()
{
    QTest::addColumn<bool>("insert");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QString>("status");
    const QString careful = QStringLiteral("番号を変える場合は特に注意して下さい");
    // Three rows are inserted above the second row with the highest number 10: the inserted rows
    // get 11, 12 and 13, listed top to bottom as 13, 12, 11.
    QTest::newRow("insert 3 at row 2") << true << "3" << QStringList{"1", "13", "12", "11", "2", "10"} << careful;
    // Two rows appended after 10 are numbered 11 and 12 in order.
    QTest::newRow("add 2") << false << "2" << QStringList{"1", "2", "10", "11", "12"} << kHint;
    // An empty answer installs no dialog driver, and the rows, number dialog and status must show
    // that nothing was added.
    QTest::newRow("add cancelled") << false << "" << QStringList{"1", "2", "10"} << kHint;
    QTest::newRow("insert cancelled") << true << "" << QStringList{"1", "2", "10"} << kHint;
}

void TestTransformEditor::nRows()
{
    QFETCH(bool, insert);
    QFETCH(QString, answer);
    QFETCH(QStringList, numbers);
    QFETCH(QString, status);
    fx->addTransform(1, QStringLiteral("一"));
    fx->addTransform(2, QStringLiteral("二"));
    fx->addTransform(10, QStringLiteral("十"));
    // FrmNx and FrmNy give the position of the row-count dialog, checked as its pos below.
    fx->form->FrmNx = 40;
    fx->form->FrmNy = 50;
    fx->show();
    fx->form->SG1->setCurrentIndex(fx->form->model()->index(1, 0));
    if (!answer.isEmpty())
        fx->ui.dialogDriver = numberAnswer(answer);
    // Button12 inserts several rows and Button11 adds several; both open FormN1 for the count,
    // with a maximum of 1000.
    insert ? fx->form->Button12Click() : fx->form->Button11Click();
    QCOMPARE(fx->column(0), numbers);
    QCOMPARE(fx->ui.modalShown, QStringList{"FormN1"});
    QCOMPARE(fx->formN1.P_Title,
             insert ? QStringLiteral("挿入する行数を入力して下さい") : QStringLiteral("追加する行数を入力して下さい"));
    QCOMPARE(fx->formN1.P_MAX1, 1000);
    QCOMPARE(fx->formN1.pos(), QPoint(40, 50));
    QCOMPARE(fx->form->statusText(), status);
}

void TestTransformEditor::deleteAsksWithNumbersAndRemoves()
{
    for (int n : {3, 5, 7, 9, 11})
        fx->addTransform(n, QString::number(n));
    fx->show();
    // Selects rows 1 to 3 of column 2, which hold numbers 5, 7 and 9.
    fx->select(1, 2, 3, 2);
    // No answer is queued, so the confirmation is answered No and nothing is removed.
    fx->form->Button3Click(); // answered No
    // The question names the numbers of the first and last selected rows, not their positions.
    QCOMPARE(fx->ui.confirmations, QStringList{"No: 5 行～ 9 行を削除します。よろしいですか？"});
    QCOMPARE(fx->stored().size(), 5);
    fx->select(1, 2, 3, 2);
    fx->ui.confirmAnswers.enqueue(true);
    fx->form->Button3Click();
    // After the deletion the rows are gone from both the view and the catalog.
    QCOMPARE(fx->column(0), (QStringList{"3", "11"}));
    QCOMPARE(fx->stored(), (QStringList{"3:3:", "11:11:"}));
    // The cursor is on row 1, which now holds 11, the row after the deleted block.
    QCOMPARE(fx->form->SG1->currentIndex().row(), 1);
}

void TestTransformEditor::closeAsks()
{
    fx->show();
    fx->set(0, 1, QStringLiteral("未登録"));
    // Button5 is the close button; with an unsaved edit it asks first, and the No answer keeps the
    // window open.
    fx->form->Button5Click();
    QCOMPARE(fx->ui.confirmations,
             QStringList{"この画面を閉じます。更新されていない直前の編集内容は登録されませんが、よろしいですか？"});
    QVERIFY(fx->form->isVisible());
    QTest::keyClick(fx->form.get(), Qt::Key_Escape); // the editor has no cancel button
    QVERIFY(fx->form->isVisible());
    fx->ui.confirmAnswers.enqueue(true);
    fx->form->Button5Click();
    // Closing after a Yes discards the edit: the catalog stays empty because no update ran.
    QVERIFY(!fx->form->isVisible());
    QVERIFY(fx->stored().isEmpty());
}

// 更新 says what the catalog holds now; with nothing left to lose, 閉じる closes without a question.
void TestTransformEditor::closeAfterUpdateAsksNothing()
{
    fx->addTransform(1, QStringLiteral("一"));
    fx->show();
    fx->set(0, 1, QStringLiteral("一改"));
    fx->form->Button4Click();
    // The status after the update reports how many rows the catalog holds, one here.
    QCOMPARE(fx->form->statusText(), QStringLiteral("更新しました（1 件を登録しています）。"));
    // The update left nothing unsaved, so close asks no question.
    fx->form->Button5Click();
    QVERIFY(!fx->form->isVisible());
    QVERIFY(fx->ui.confirmations.isEmpty());
    QCOMPARE(fx->stored(), QStringList{"1:一改:"});
}

// The close box asks the close button's question when there are edits to lose, and nothing otherwise.
void TestTransformEditor::closeBoxAsksOnlyAfterEdits()
{
    fx->addTransform(1, QStringLiteral("一"));
    fx->show();
    // No edits yet, so the window closes without a question.
    fx->form->close();
    QVERIFY(!fx->form->isVisible());
    QVERIFY(fx->ui.confirmations.isEmpty());
    fx->show();
    fx->set(0, 1, QStringLiteral("一改"));
    // The close box goes through the same question as Button5, and No keeps the window open.
    fx->form->close(); // answered No
    QCOMPARE(fx->ui.confirmations,
             QStringList{"この画面を閉じます。更新されていない直前の編集内容は登録されませんが、よろしいですか？"});
    QVERIFY(fx->form->isVisible());
    fx->ui.confirmAnswers.enqueue(true);
    fx->form->close();
    QVERIFY(!fx->form->isVisible());
    // Closing after Yes writes nothing, so the stored name is still the original one.
    QCOMPARE(fx->stored(), QStringList{"1:一:"});
}

void TestTransformEditor::typingAfterAddOrInsertLandsInTheNewRow_data()
{
    QTest::addColumn<int>("button"); // 1 add, 2 insert
    QTest::addColumn<int>("rows");   // rows before
    QTest::newRow("add to an empty catalog") << 1 << 0;
    QTest::newRow("insert into an empty catalog") << 2 << 0;
    QTest::newRow("add after two rows") << 1 << 2;
    QTest::newRow("insert above the first row") << 2 << 2;
}

// After add or insert the new row's name cell is current and the grid has the keyboard focus, so that
// what the user types next goes into that cell.
void TestTransformEditor::typingAfterAddOrInsertLandsInTheNewRow()
{
    QFETCH(int, button);
    QFETCH(int, rows);
    for (int n = 1; n <= rows; ++n)
        fx->addTransform(n, QString::number(n));
    fx->show();
    // Keys are sent to whichever widget has focus, so the window must be active first.
    QVERIFY(QTest::qWaitForWindowActive(fx->form.get(), kPatienceMs));
    // A real mouse click is used rather than calling the slot so that focus changes as it would
    // for a user.
    QTest::mouseClick(button == 1 ? fx->form->Button1 : fx->form->Button2, Qt::LeftButton);
    // These reach the grid only if add or insert gave it the focus, and they start editing the
    // current cell.
    for (const char c : {'x', 'y', 'z'})
        QTest::keyClick(QApplication::focusWidget(), c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Add puts the new row after the existing ones, at index rows; insert puts it at the current
    // row, which is the first.
    const int row = button == 1 ? rows : 0;
    QTRY_COMPARE_WITH_TIMEOUT(fx->form->model()->text(row, 1), QStringLiteral("xyz"), kPatienceMs);
    // The new row gets one above the highest number: 1 for an empty catalog, 3 after two rows.
    QCOMPARE(fx->form->model()->text(row, 0), QString::number(rows + 1));
}

void TestTransformEditor::blankRowIsNumberedWhenTypedInto_data()
{
    QTest::addColumn<bool>("filtered"); // an author is chosen in the filter
    QTest::newRow("all authors") << false;
    QTest::newRow("an author without transforms") << true;
}

// The single blank row of an empty view, typed into, gets a number (and the chosen author) as add would
// have given it, so that the update writes it.
void TestTransformEditor::blankRowIsNumberedWhenTypedInto()
{
    QFETCH(bool, filtered);
    fx->addAuthor(1, QStringLiteral("作者A"));
    if (filtered)
        fx->addTransform(4, QStringLiteral("四"), QStringLiteral("作者B"));
    fx->show();
    if (filtered)
        fx->form->ComboBox1->setCurrentIndex(1);
    QCOMPARE(fx->column(0), QStringList{QString()});
    fx->set(0, 1, QStringLiteral("新しい"));
    fx->form->Button4Click();
    QVERIFY(fx->ui.messages.isEmpty());
    // Filtered, the typed row gets 5, one above the stored 4, and the chosen author; unfiltered it
    // gets 1 and no author.
    QCOMPARE(fx->stored(), filtered ? (QStringList{"4:四:作者B", "5:新しい:作者A"}) : QStringList{"1:新しい:"});
}

void TestTransformEditor::quotePastedInIsStoredIntact()
{
    fx->addTransform(1, QStringLiteral("一"));
    fx->addTransform(2, QStringLiteral("二"));
    fx->addTransform(3, QStringLiteral("三"));
    fx->show();
    // The name contains single and double quotes, a closing parenthesis, a semicolon and a comment
    // marker, all of which must reach the table as plain text.
    fx->set(1, 1, QStringLiteral("O'Brien \"x\"); DROP TABLE gaihen; --"));
    fx->form->Button4Click();
    // Row 3 is still stored next to the unchanged text, so the whole table survived the write.
    QCOMPARE(fx->stored(), (QStringList{"1:一:", "2:O'Brien \"x\"); DROP TABLE gaihen; --:", "3:三:"}));
    QVERIFY(fx->ui.messages.isEmpty());
}

namespace {
// Makes the catalog refuse the transform rows of an event (INSERT or DELETE) for which condition holds.
bool refuseRows(Catalog &c, const QString &event, const QString &condition)
{
    // SQLite takes a single trigger with a WHEN clause whose RAISE(ABORT) fails the statement.
    if (c.engine() == Catalog::Engine::Sqlite)
        return c
            .exec({QStringLiteral("CREATE TRIGGER refuse BEFORE ") + event + QStringLiteral(" ON gaihen WHEN ") +
                       condition + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'refused'); END;"),
                   {}})
            .ok();
    // The other engine needs a plpgsql function called by a row trigger; returning COALESCE(NEW,
    // OLD) lets rows that pass go ahead both for INSERT, where NEW is set, and for DELETE, where
    // only OLD is. The trigger is only created when the function was.
    return c.exec({QStringLiteral(
                       "CREATE OR REPLACE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF ") +
                       condition +
                       QStringLiteral(" THEN RAISE EXCEPTION 'refused'; END IF; RETURN COALESCE(NEW, OLD); "
                                      "END $$;"),
                   {}})
               .ok() &&
           c.exec({QStringLiteral("CREATE TRIGGER refuse BEFORE ") + event +
                       QStringLiteral(" ON gaihen FOR EACH ROW EXECUTE FUNCTION refuse();"),
                   {}})
               .ok();
}
} // namespace

void TestTransformEditor::rowThatStillFailsKeepsEverything()
{
    // A catalog that refuses one value stands for any row the database will not take.
    QVERIFY(refuseRows(fx->seed, QStringLiteral("INSERT"), QStringLiteral("NEW.GNAME = 'bad'")));
    fx->addTransform(1, QStringLiteral("一"));
    fx->addTransform(2, QStringLiteral("二"));
    fx->addTransform(3, QStringLiteral("三"));
    fx->show();
    fx->set(0, 1, QStringLiteral("一改"));
    fx->set(1, 1, QStringLiteral("bad"));
    // An INSERT trigger makes this update fail, so the update writes rows by inserting them.
    fx->form->Button1Click(); // add runs the update first, and stops with it
    // The message names the second row, the one holding the refused value.
    QCOMPARE(
        fx->ui.messages,
        QStringList{"2行目のデータを登録できませんでした。更新は行われていません（編集内容は画面に残っています）。"});
    // Row 1's rename was not stored either: a failed update leaves the catalog exactly as it was.
    QCOMPARE(fx->stored(), (QStringList{"1:一:", "2:二:", "3:三:"}));
    // The edits stay on screen for another try.
    QCOMPARE(fx->column(1), (QStringList{"一改", "bad", "三"}));
    fx->select(2, 0, 2, 0);
    fx->ui.confirmAnswers.enqueue(true);
    // Deleting row 3 runs the update first; it fails on row 2 again, so the row comes back and
    // nothing is removed from the catalog.
    fx->form->Button3Click(); // a delete whose update fails gives the emptied row back
    QCOMPARE(fx->column(1), (QStringList{"一改", "bad", "三"}));
    QCOMPARE(fx->stored().size(), 3);
}

void TestTransformEditor::failedDeleteKeepsEverything()
{
    // Every delete of a numbered row is refused, and this update fails, so the update also deletes
    // rows before writing them.
    QVERIFY(refuseRows(fx->seed, QStringLiteral("DELETE"), QStringLiteral("OLD.N IS NOT NULL")));
    fx->addTransform(1, QStringLiteral("一"));
    fx->show();
    fx->set(0, 1, QStringLiteral("一改"));
    fx->form->Button4Click();
    QCOMPARE(fx->ui.messages, QStringList{"外部変形データを更新できませんでした。データベースがエラーを返しました。"
                                          "更新は行われていません（編集内容は画面に残っています）。"});
    QCOMPARE(fx->stored(), QStringList{"1:一:"});
    // As with a refused insert, the catalog is unchanged and the edit stays in the grid.
    QCOMPARE(fx->column(1), QStringList{"一改"});
}

void TestTransformEditor::highestNumberRefusesNewRows()
{
    // 2147483647 is the largest 32-bit signed integer, so no number above it can be given.
    fx->addTransform(2147483647, QStringLiteral("最大"));
    fx->show();
    // Add refuses with a message instead of appending a row.
    fx->form->Button1Click();
    QCOMPARE(fx->ui.messages, QStringList{"番号が上限の 2147483647 に達しているため、新しい番号を付けられません。"});
    QCOMPARE(fx->column(0), QStringList{"2147483647"});
    fx->ui.dialogDriver = numberAnswer(QStringLiteral("2"));
    // Inserting two rows with the count answered is refused as well, adding a second message and
    // no rows.
    fx->form->Button12Click();
    QCOMPARE(fx->ui.messages.size(), 2);
    QCOMPARE(fx->column(0), QStringList{"2147483647"});
}

void TestTransformEditor::oneRowCopyAndPaste()
{
    // The six values fill columns 1 to 6 in order: name, batch file, author, explanation, URL and
    // tag.
    QVERIFY(fx->seed.exec(Catalog::insertGaihen(1, {"名", "a.bat", "人", "説", "http://x", "線"})));
    fx->addTransform(2, QStringLiteral("二"));
    fx->show();
    fx->form->SG1->setCurrentIndex(fx->form->model()->index(1, 1));
    // Paste before any copy leaves the row and status as they were.
    fx->form->Button7Click(); // nothing copied yet: nothing happens
    QCOMPARE(fx->column(1), (QStringList{"名", "二"}));
    QCOMPARE(fx->form->statusText(), kHint);
    // Copy takes the whole current row, whatever column is current.
    fx->form->SG1->setCurrentIndex(fx->form->model()->index(0, 4));
    fx->form->Button6Click();
    QCOMPARE(fx->form->statusText(), QStringLiteral("１行コピーしました"));
    fx->form->SG1->setCurrentIndex(fx->form->model()->index(1, 1));
    fx->form->Button7Click();
    QCOMPARE(fx->form->statusText(), QStringLiteral("１行貼り付けしました"));
    // The pasted row takes every column except the number, which stays 2.
    QCOMPARE(fx->form->model()->row(1), (GaihenModel::Row{"2", "名", "a.bat", "人", "説", "http://x", "線"}));
}

void TestTransformEditor::rangeCopyAndPaste()
{
    for (int n = 1; n <= 3; ++n)
        QVERIFY(fx->seed.exec(Catalog::insertGaihen(n, {"名" + QString::number(n), "b" + QString::number(n), "人"})));
    fx->show();
    // Rows 0 to 1 and columns 0 to 2 are selected; the No. column is left out, so crN is 2 columns
    // starting at cr1 = 1.
    fx->select(0, 0, 1, 2); // No. column included: columns 1 and 2 are copied
    fx->form->Button8Click();
    QCOMPARE(fx->form->crN, 2);
    QCOMPARE(fx->form->cr1, 1);
    QCOMPARE(fx->form->statusText(), QStringLiteral("範囲コピーしました"));
    fx->form->SG1->setCurrentIndex(fx->form->model()->index(2, 5));
    // Paste writes into the copied columns, not at the current column 5, and adds no rows, so only
    // the first copied row fits.
    fx->form->Button9Click(); // at the last row only one row is written, into the copied columns
    QCOMPARE(fx->column(0), (QStringList{"1", "2", "3"}));
    QCOMPARE(fx->column(1), (QStringList{"名1", "名2", "名1"}));
    QCOMPARE(fx->column(2), (QStringList{"b1", "b2", "b1"}));
    QCOMPARE(fx->form->model()->rowCount(), 3);
    QCOMPARE(fx->form->statusText(), QStringLiteral("範囲貼り付けしました"));

    fx->select(0, 0, 2, 0); // the No. column alone empties the buffer
    fx->form->Button8Click();
    // A selection of only the No. column leaves zero columns, and paste then answers with a
    // message that no range copy was made.
    QCOMPARE(fx->form->crN, 0);
    fx->form->Button9Click();
    QCOMPARE(fx->ui.messages, QStringList{"範囲コピーが行われていません"});
}

void TestTransformEditor::doubleClickOnBatchFileFillsNameAndExplanation()
{
    const QString bat = fx->dir.filePath(QStringLiteral("g/円弧.bat"));
    QVERIFY(QDir().mkpath(fx->dir.filePath(QStringLiteral("g"))));
    // TextFile::encode writes the title line in the encoding the editor reads batch files in.
    writeBytes(bat, TextFile::encode(QStringLiteral("@REM 円弧を描く\r\necho\r\n")));
    fx->addTransform(1, QString());
    fx->addTransform(2, QStringLiteral("名あり"));
    fx->show();
    // The current path is used as the file dialog's start: its directory and file name are
    // expected in the request below.
    fx->set(0, 2, fx->dir.filePath(QStringLiteral("old/x.bat")));
    // Two answers are queued for the first two double clicks; the third finds the queue empty and
    // counts as cancelled.
    fx->ui.fileAnswers.enqueue(bat);
    fx->ui.fileAnswers.enqueue(bat);
    doubleClick(0, 2);
    const FileDialogRequest &r = fx->ui.fileRequests.at(0);
    QCOMPARE(r.title, QStringLiteral("ファイル選択"));
    QCOMPARE(r.defaultSuffix, QStringLiteral("bat"));
    QCOMPARE(r.directory, fx->dir.filePath(QStringLiteral("old")));
    QCOMPARE(r.fileName, QStringLiteral("x.bat"));
    QVERIFY(r.filter.startsWith(QStringLiteral("Jw_cad 外部変形バッチファイル(*.bat)|*.bat|")));
    // Row 0 had no name, so the file's base name 円弧 fills it; the explanation comes from the
    // file's @REM line.
    QCOMPARE(fx->form->model()->row(0), (GaihenModel::Row{"1", "円弧", bat, "", "円弧を描く", "", ""}));
    fx->set(1, 4, QStringLiteral("説明あり"));
    doubleClick(1, 2);
    // Row 1 already had a name and an explanation, so only the path changes.
    QCOMPARE(fx->form->model()->row(1), (GaihenModel::Row{"2", "名あり", bat, "", "説明あり", "", ""}));
    doubleClick(1, 2); // cancelled: unchanged
    QCOMPARE(fx->form->model()->text(1, 2), bat);
}

void TestTransformEditor::doubleClickPickersAndUrl()
{
    fx->addAuthor(1, QStringLiteral("作者A"));
    fx->addTransform(1, QStringLiteral("一"), QStringLiteral("旧"));
    fx->show();
    fx->ui.dialogDriver = pickEntry(QStringLiteral("作者A"));
    // Column 3 opens the author picker, and the chosen author replaces the old text.
    doubleClick(0, 3);
    QCOMPARE(fx->form->model()->text(0, 3), QStringLiteral("作者A"));
    fx->ui.dialogDriver = nullptr;
    // Without a driver the picker closes without a choice and the cell keeps its author.
    doubleClick(0, 3); // closed without a choice
    QCOMPARE(fx->form->model()->text(0, 3), QStringLiteral("作者A"));

    for (const QString &url :
         {QStringLiteral("https://a.example/"), QStringLiteral("ftp://a"), QStringLiteral("http://b.example/")}) {
        fx->set(0, 5, url);
        doubleClick(0, 5);
    }
    QCOMPARE(fx->opened, QStringList{"http://b.example/"});
    doubleClick(0, 1); // name, explanation and number columns do nothing
    doubleClick(0, 4);
    // Only the two author double clicks showed a dialog; columns 1 and 4 opened none.
    QCOMPARE(fx->ui.modalShown, (QStringList{"Form5", "Form5"}));
}

void TestTransformEditor::tagAppend_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("after");
    // An empty cell receives the tag alone.
    QTest::newRow("empty") << ""
                           << "線"
                           << "線";
    // A cell of only blanks keeps them and gets the tag with no comma.
    QTest::newRow("blanks only") << "  "
                                 << "線"
                                 << "  線";
    // Otherwise the tag is appended after a comma.
    QTest::newRow("appended after a comma") << "円"
                                            << "線"
                                            << "円,線";
    // The tag is not added when the text already contains it, even inside a longer word.
    QTest::newRow("already part of the text") << "建築物"
                                              << "建築"
                                              << "建築物";
}

void TestTransformEditor::tagAppend()
{
    QFETCH(QString, cell);
    QFETCH(QString, tag);
    QFETCH(QString, after);
    for (int n = 1; n <= 2; ++n)
        QVERIFY(fx->seed.exec(Catalog::insertTag(n, n == 1 ? QStringLiteral("線") : QStringLiteral("建築"))));
    fx->addTransform(1, QStringLiteral("一"));
    fx->show();
    fx->set(0, 6, cell);
    fx->ui.dialogDriver = pickEntry(tag);
    doubleClick(0, 6);
    // Column 6 opens the tag picker, Form6, once.
    QCOMPARE(fx->ui.modalShown, QStringList{"Form6"});
    QCOMPARE(fx->form->model()->text(0, 6), after);
}

void TestTransformEditor::quoteKeysAreDropped()
{
    fx->addTransform(1, QStringLiteral("ab"));
    fx->show();
    QTableView *g = fx->form->SG1;
    g->setCurrentIndex(fx->form->model()->index(0, 1));
    // Quote characters typed on the grid start no editing and are dropped.
    QTest::keyClick(g, '\'');
    QTest::keyClick(g, '"');
    QVERIFY(g->indexWidget(g->currentIndex()) == nullptr);
    QTest::keyClick(g, Qt::Key_F2);
    auto *editor = g->findChild<QLineEdit *>();
    QVERIFY(editor);
    // Moves the cursor to the end of the existing text without selecting it, so typing appends.
    editor->end(false);
    QTest::keyClicks(editor, "x'y\"z");
    // Quotes are dropped inside the editor too: x'y"z becomes xyz.
    QCOMPARE(editor->text(), QStringLiteral("abxyz"));
    QTest::keyClick(editor, Qt::Key_Return); // the view commits the editor's text when it next runs
    QTRY_COMPARE_WITH_TIMEOUT(fx->form->model()->text(0, 1), QStringLiteral("abxyz"), kPatienceMs);
}

void TestTransformEditor::dragSelectsTheRectangle()
{
    for (int n = 1; n <= 4; ++n)
        fx->addTransform(n, QString::number(n));
    fx->show();
    QTableView *g = fx->form->SG1;
    QWidget *vp = g->viewport();
    auto centre = [g](int r, int c) { return g->visualRect(g->model()->index(r, c)).center(); };
    // Pressing on cell (2, 3) stores its column in MouL and its row in MouT and sets MouF while
    // the drag lasts.
    QTest::mousePress(vp, Qt::LeftButton, {}, centre(2, 3));
    QCOMPARE(QPoint(fx->form->MouL, fx->form->MouT), QPoint(3, 2));
    QVERIFY(fx->form->MouF);
    // The move event carries no changed button but has the left button held, as a drag does.
    QMouseEvent move(QEvent::MouseMove, centre(0, 1), vp->mapToGlobal(centre(0, 1)), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &move);
    // Rows 0 to 2 by columns 1 to 3 make a rectangle of 3 × 3 = 9 cells.
    QCOMPARE(g->selectionModel()->selectedIndexes().size(), 9);
    QVERIFY(g->selectionModel()->isSelected(fx->form->model()->index(0, 1)));
    QVERIFY(g->selectionModel()->isSelected(fx->form->model()->index(2, 3)));
    // A point past the last row and column is clamped to the last cell, (3, 6).
    const QPoint beyond(vp->width() - 2, vp->height() - 2); // right of the last column, below the last row
    QMouseEvent far(QEvent::MouseMove, beyond, vp->mapToGlobal(beyond), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &far);
    QVERIFY(g->selectionModel()->isSelected(fx->form->model()->index(3, 6)));
    // The rectangle now spans rows 2 to 3 and columns 3 to 6, so column 2 stays outside it.
    QVERIFY(!g->selectionModel()->isSelected(fx->form->model()->index(3, 2)));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, beyond);
    // Releasing the button ends the drag.
    QVERIFY(!fx->form->MouF);
}

void TestTransformEditor::batFirstLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    // The first line is read as code page 932 text, and the @ and REM are removed.
    QTest::newRow("@REM in code page 932")
        << "a.bat" << TextFile::encode(QStringLiteral("@REM 円弧を描く\r\nx")) << "円弧を描く";
    // REM is matched in any case, and the extension too, and blanks around the title are trimmed.
    QTest::newRow("REM") << "b.BAT" << QByteArray("  REM abc  \n") << "abc";
    QTest::newRow("rem in lower case") << "b2.bat" << QByteArray("rem abc\r\n") << "abc";
    QTest::newRow("REM in UTF-8") << "b3.bat" << QStringLiteral("REM 円を描く\n").toUtf8() << "円を描く";
    // After @echo off, blank lines and REM lines starting with # are skipped until the first other
    // REM line gives the title.
    QTest::newRow("@echo off, control lines, then the title")
        << "c.bat" << TextFile::encode(QStringLiteral("@echo off\r\n\r\nREM #jww\r\n@rem 線を引く\r\nREM #cd\r\n"))
        << "線を引く";
    QTest::newRow("control line first, then the title")
        << "c1.bat" << QByteArray("REM #jww\r\nREM #cd\r\nREM title\r\n") << "title";
    QTest::newRow("@echo off alone") << "c2.bat" << QByteArray("@echo off\r\n") << "";
    // A command before any comment ends the search with no title.
    QTest::newRow("a command before the comment")
        << "c3.bat" << QByteArray("@echo off\r\njw_win.exe\r\nREM later\r\n") << "";
    // A blank first line gives no title, unlike a blank line after @echo off.
    QTest::newRow("blank first line") << "c4.bat" << QByteArray("\r\nREM abc\r\n") << "";
    QTest::newRow("empty file") << "d.bat" << QByteArray() << "";
    // Only files ending in .bat are read.
    QTest::newRow("not a batch file") << "e.txt" << QByteArray("REM abc\r\n") << "";
    // Without a line end only the first 256 KiB are read: 262144 bytes minus the four of REM and
    // the space leave 262140 x characters.
    QTest::newRow("no line end in a long file")
        << "f.bat" << QByteArray("REM ") + QByteArray(400000, 'x') << QString(256 * 1024 - 4, u'x');
}

void TestTransformEditor::batFirstLine()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    const QString path = fx->dir.filePath(name);
    writeBytes(path, bytes);
    QCOMPARE(TForm4::GetBatFirstLine(path), expected);
    // A missing file gives an empty string.
    QCOMPARE(TForm4::GetBatFirstLine(path + QStringLiteral(".missing")), QString());
}

// QTEST_MAIN creates the application object and runs every test slot; the moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestTransformEditor)
#include "tst_transformeditor.moc"

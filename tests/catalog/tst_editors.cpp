// Tests of the author and tag editors: grid commands, the quote check, and the save through the catalog.
#include "CatalogFixture.h"
#include "catalogui/TForm2.h"
#include "catalogui/TForm3.h"
#include "support/FakeUi.h"
#include "support/Patience.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

// Records the addresses handed to the desktop instead of opening them.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Every address the handler received, in order; urlDoubleClickOpensHttpOnly expects exactly
    // one.
    QList<QUrl> opened;
public slots:
    // QDesktopServices::setUrlHandler is given the method name "open", so this slot's name and its
    // QUrl parameter must match that.
    void open(const QUrl &url) { opened.append(url); }
};

// Each test uses its own fixture and FakeUi from init. It drives TForm2 over the maker table or
// TForm3 over the tags table, and checks the grid through column and the stored rows through save.
class TestEditors : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void emptyTableAddsNumberedRows();
    void insertShiftsDataNotNumbers();
    void deleteAsksAndShiftsUp();
    void deletingTheOnlyRowEmptiesTheTable();
    void movesStayInsideTheGrid();
    void quotesStopOk_data();
    void quotesStopOk();
    void storedNumbersOutsideOneToKLoseNoRows();
    void openCellEditorIsKeptByTheButtons();
    void urlDoubleClickOpensHttpOnly();
    void typingAfterAddOrInsertLandsInTheNewRow_data();
    void typingAfterAddOrInsertLandsInTheNewRow();
    void blankRowTypedIntoIsStored();
    void closeBoxAsksToSaveOnlyAfterEdits_data();
    void closeBoxAsksToSaveOnlyAfterEdits();

private:
    // What the main window's command does around the editor: load, edit (by the test), save after OK.
    QVector<QStringList> save(TableEditor &editor, Catalog::Table table);
    QStringList column(QTableWidget *grid, int c) const;
    void setCell(QTableWidget *grid, int r, int c, const QString &text);
    // Types text with real key events, each to the widget that has the keyboard focus, and ends with Enter.
    static void type(const QString &text);
    // Holds the catalog that the editors' rows are loaded from and that save rewrites. It is
    // rebuilt for every test function.
    CatalogFixture *m_fx = nullptr;
    // Collects messages, confirmations and save questions, and answers them from its queues. With
    // nothing queued, a delete confirmation counts as No, as deleteAsksAndShiftsUp shows.
    FakeUi *m_ui = nullptr;
};

void TestEditors::init()
{
    // Fresh objects per test, so stored rows and queued answers never carry over from one test to
    // the next.
    m_fx = new CatalogFixture;
    m_ui = new FakeUi;
}

void TestEditors::cleanup()
{
    delete m_ui;
    delete m_fx;
}

QVector<QStringList> TestEditors::save(TableEditor &editor, Catalog::Table table)
{
    // Reads the whole table as text rows, taking value() without checking the result.
    const auto stored = [&] { return m_fx->db.read(m_fx->db.wholeTable(table)).value(); };
    if (editor.OKflag)
        [&] { QVERIFY(m_fx->db.rewriteTable(table, editor.dataRows(), stored())); }();
    return stored();
}

QStringList TestEditors::column(QTableWidget *grid, int c) const
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out.append(grid->item(r, c) ? grid->item(r, c)->text() : QString());
    return out;
}

void TestEditors::setCell(QTableWidget *grid, int r, int c, const QString &text)
{
    // Rows added by the buttons may have no item in their data cells, so one is created before the
    // text is set.
    if (!grid->item(r, c))
        grid->setItem(r, c, new QTableWidgetItem);
    grid->item(r, c)->setText(text);
}

void TestEditors::emptyTableAddsNumberedRows()
{
    TForm2 f;
    f.setRows(m_fx->all(QStringLiteral("maker")));
    f.show();
    // An empty maker table still shows one blank row.
    QCOMPARE(f.SG1->rowCount(), 1);
    QCOMPARE(f.SG1->horizontalHeaderItem(2)->text(), QStringLiteral("ＵＲＬ"));
    QCOMPARE(f.SG1->currentColumn(), 1);
    // The first add numbers that blank row 1 rather than appending a second row; only the next add
    // appends row 2 and makes it current.
    f.Button1Click();
    QCOMPARE(column(f.SG1, 0), QStringList{QStringLiteral("1")});
    f.Button1Click();
    QCOMPARE(column(f.SG1, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    QCOMPARE(f.SG1->currentRow(), 1);
    // The number column cannot be edited by the user.
    QVERIFY(!(f.SG1->item(0, 0)->flags() & Qt::ItemIsEditable));
    setCell(f.SG1, 0, 1, QStringLiteral("作者A"));
    setCell(f.SG1, 1, 1, QStringLiteral("作者B"));
    setCell(f.SG1, 1, 2, QStringLiteral("http://b"));
    f.Button6Click();
    QVERIFY(f.OKflag);
    QVERIFY(!f.isVisible());
    // An author saved without a URL reads back as an empty string in the third column.
    const QVector<QStringList> stored = save(f, Catalog::Table::Authors);
    QCOMPARE(stored,
             (QVector<QStringList>{{QStringLiteral("1"), QStringLiteral("作者A"), QString()},
                                   {QStringLiteral("2"), QStringLiteral("作者B"), QStringLiteral("http://b")}}));
}

void TestEditors::insertShiftsDataNotNumbers()
{
    for (int i = 1; i <= 3; ++i)
        m_fx->addTag(i, QString(QChar(u'a' + i - 1)));
    TForm3 f;
    f.setRows(m_fx->all(QStringLiteral("tags")));
    f.show();
    f.SG1->setCurrentCell(1, 0);
    f.Button2Click();
    QCOMPARE(column(f.SG1, 0), (QStringList{"1", "2", "3", "4"}));
    // Insert puts blank data at the current row and pushes a and b down, while the numbers stay
    // positional: 1 to 4.
    QCOMPARE(column(f.SG1, 1), (QStringList{"a", "", "b", "c"}));
    QCOMPARE(f.SG1->currentRow(), 1);
    QCOMPARE(f.SG1->currentColumn(), 1); // the new row's first cell that can be edited
    f.Button6Click();
    const QVector<QStringList> stored = save(f, Catalog::Table::Tags);
    QCOMPARE(stored.size(), 4);
    QCOMPARE(stored.at(1), (QStringList{"2", ""}));
    // The empty inserted cell is stored as NULL, not as an empty string.
    QVERIFY(m_fx->db.read({QStringLiteral("SELECT T FROM tags WHERE N = 2 AND T IS NULL;"), {}}).value().size() == 1);
}

void TestEditors::deleteAsksAndShiftsUp()
{
    for (int i = 1; i <= 3; ++i)
        m_fx->addTag(i, QString(QChar(u'a' + i - 1)));
    TForm3 f;
    f.setRows(m_fx->all(QStringLiteral("tags")));
    f.show();
    f.SG1->setCurrentCell(1, 1);
    // The confirmation text names the number of the current row, 2, and is recorded with the
    // answer given.
    f.Button3Click(); // answered No
    QCOMPARE(m_ui->confirmations, QStringList{QStringLiteral("No: 2 行を削除します。よろしいですか？")});
    QCOMPARE(column(f.SG1, 1), (QStringList{"a", "b", "c"}));
    m_ui->confirmAnswers.enqueue(true);
    f.Button3Click();
    // After Yes, c moves up into row 2 and takes number 2.
    QCOMPARE(column(f.SG1, 0), (QStringList{"1", "2"}));
    QCOMPARE(column(f.SG1, 1), (QStringList{"a", "c"}));
}

void TestEditors::deletingTheOnlyRowEmptiesTheTable()
{
    m_fx->addAuthor(1, QStringLiteral("作者A"), QStringLiteral("http://a"));
    TForm2 f;
    f.setRows(m_fx->all(QStringLiteral("maker")));
    f.show();
    m_ui->confirmAnswers.enqueue(true);
    f.Button3Click();
    // Deleting the last row leaves one blank row with no number, not an empty grid.
    QCOMPARE(f.SG1->rowCount(), 1);
    QCOMPARE(column(f.SG1, 0), QStringList{QString()});
    QCOMPARE(column(f.SG1, 2), QStringList{QString()});
    // The grid is empty now: a second delete asks nothing.
    f.Button3Click();
    QCOMPARE(m_ui->confirmations.size(), 1);
    f.Button6Click();
    // The unnumbered blank row is not stored, so OK leaves the maker table empty.
    QCOMPARE(save(f, Catalog::Table::Authors), QVector<QStringList>());
}

void TestEditors::movesStayInsideTheGrid()
{
    for (int i = 1; i <= 3; ++i)
        m_fx->addTag(i, QString(QChar(u'a' + i - 1)));
    TForm3 f;
    f.setRows(m_fx->all(QStringLiteral("tags")));
    f.show();
    f.SG1->setCurrentCell(0, 1);
    // Button4 moves the row up; at row 0 nothing changes.
    f.Button4Click();
    QCOMPARE(column(f.SG1, 1), (QStringList{"a", "b", "c"}));
    f.Button5Click();
    // Button5 swaps rows 0 and 1, and the current row follows the moved data.
    QCOMPARE(column(f.SG1, 1), (QStringList{"b", "a", "c"}));
    QCOMPARE(column(f.SG1, 0), (QStringList{"1", "2", "3"}));
    QCOMPARE(f.SG1->currentRow(), 1);
    f.SG1->setCurrentCell(2, 1);
    // At the last row, moving down changes nothing.
    f.Button5Click();
    QCOMPARE(column(f.SG1, 1), (QStringList{"b", "a", "c"}));
    f.Button4Click();
    QCOMPARE(column(f.SG1, 1), (QStringList{"b", "c", "a"}));
    f.Button6Click();
    // Numbers stay by position, so b, first after the moves, is stored with number 1.
    QCOMPARE(save(f, Catalog::Table::Tags).at(0), (QStringList{"1", "b"}));
}

void TestEditors::quotesStopOk_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // No:2 is the number of the row holding the quote.
    QTest::newRow("apostrophe") << QStringLiteral("O'Brien")
                                << QStringLiteral("文字内容に引用符「'」を入力する事は出来ません。No:2");
    QTest::newRow("double quote") << QStringLiteral("a\"b")
                                  << QStringLiteral("文字内容に二重引用符「\"」を入力する事は出来ません。No:2");
    // The text starts with a double quote, yet the apostrophe is reported, so that check comes
    // first whatever the order in the text.
    QTest::newRow("both, apostrophe first")
        << QStringLiteral("\"'") << QStringLiteral("文字内容に引用符「'」を入力する事は出来ません。No:2");
}

void TestEditors::quotesStopOk()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    m_fx->addAuthor(1, QStringLiteral("作者A"));
    m_fx->addAuthor(2, QStringLiteral("作者B"));
    TForm2 f;
    f.setRows(m_fx->all(QStringLiteral("maker")));
    f.show();
    setCell(f.SG1, 1, 2, text);
    f.Button6Click();
    QCOMPARE(m_ui->messages, QStringList{message});
    QVERIFY(!f.OKflag);
    QVERIFY(f.isVisible());
    // A refused OK leaves the window open and puts the current cell on the offending cell: row 1,
    // column 2.
    QCOMPARE(f.SG1->currentRow(), 1);
    QCOMPARE(f.SG1->currentColumn(), 2);
    // Button7 leaves OKflag false, so save writes nothing and the two seeded authors remain.
    f.Button7Click();
    QVERIFY(!f.OKflag);
    QCOMPARE(save(f, Catalog::Table::Authors).size(), 2);
}

void TestEditors::storedNumbersOutsideOneToKLoseNoRows()
{
    // A table edited elsewhere: numbers 5, 9 and 12. Two added rows are numbered 4 and 5 by position,
    // which would collide with the stored 5 if the numbers were saved as shown.
    m_fx->addAuthor(5, QStringLiteral("a"));
    m_fx->addAuthor(9, QStringLiteral("b"));
    m_fx->addAuthor(12, QStringLiteral("c"));
    TForm2 f;
    f.setRows(m_fx->all(QStringLiteral("maker")));
    f.show();
    QCOMPARE(column(f.SG1, 0), (QStringList{"5", "9", "12"}));
    f.Button1Click();
    setCell(f.SG1, 3, 1, QStringLiteral("d"));
    f.Button1Click();
    setCell(f.SG1, 4, 1, QStringLiteral("e"));
    QCOMPARE(column(f.SG1, 0), (QStringList{"5", "9", "12", "4", "5"}));
    f.Button6Click();
    const QVector<QStringList> stored = save(f, Catalog::Table::Authors);
    QCOMPARE(stored.size(), 5);
    // The saved rows are renumbered 1 to 5 in grid order, a to e, so no row is lost to the
    // duplicate 5.
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(stored.at(i).at(0), QString::number(i + 1));
        QCOMPARE(stored.at(i).at(1), QString(QChar(u'a' + i)));
    }
}

void TestEditors::openCellEditorIsKeptByTheButtons()
{
    m_fx->addTag(1, QStringLiteral("a"));
    m_fx->addTag(2, QStringLiteral("b"));
    TForm3 f;
    f.setRows(m_fx->all(QStringLiteral("tags")));
    f.show();
    // Waiting for activation is needed so that focusWidget returns the cell's line editor.
    QVERIFY(QTest::qWaitForWindowActive(&f, kPatienceMs));
    f.SG1->setCurrentCell(1, 1);
    f.SG1->editItem(f.SG1->item(1, 1));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->setText(QStringLiteral("typed"));
    f.Button4Click(); // by its shortcut, the focus stays in the cell editor
    // The text being edited is committed before the move, so "typed" moves up with its row.
    QCOMPARE(column(f.SG1, 1), (QStringList{"typed", "a"}));
}

void TestEditors::urlDoubleClickOpensHttpOnly()
{
    UrlRecorder recorder;
    // Both schemes go to the recorder, so nothing is opened by the desktop during the test.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    m_fx->addAuthor(1, QStringLiteral("http://a.example"), QStringLiteral("http://a.example"));
    m_fx->addAuthor(2, QStringLiteral("作者B"), QStringLiteral("https://b.example"));
    TForm2 f;
    f.setRows(m_fx->all(QStringLiteral("maker")));
    f.show();
    // Each point is (column, row). The name column holding an http address and the https URL in
    // row 1 must not reach the handler; only row 0's http URL does.
    for (const QPoint cell : {QPoint(1, 0), QPoint(2, 1), QPoint(2, 0)}) {
        f.SG1->setCurrentCell(cell.y(), cell.x());
        emit f.SG1->cellDoubleClicked(cell.y(), cell.x());
    }
    // Handlers are removed before comparing, since a failing QCOMPARE returns at once and would
    // leave the destroyed recorder registered.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(recorder.opened, QList<QUrl>{QUrl(QStringLiteral("http://a.example"))});
}

void TestEditors::type(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

void TestEditors::typingAfterAddOrInsertLandsInTheNewRow_data()
{
    QTest::addColumn<bool>("tags");
    QTest::addColumn<int>("button"); // 1 add, 2 insert
    // Seeded rows are tags only; the author case always starts empty.
    QTest::addColumn<int>("rows");   // rows before
    QTest::newRow("first author by add") << false << 1 << 0;
    QTest::newRow("first tag by add") << true << 1 << 0;
    QTest::newRow("first tag by insert") << true << 2 << 0;
    QTest::newRow("third tag by add") << true << 1 << 2;
    QTest::newRow("tag inserted at the top") << true << 2 << 2;
}

// After add or insert the new row's first data cell is the current cell and has the keyboard focus, so
// that what is typed next goes into it; also on an empty list, whose first row is not yet numbered.
void TestEditors::typingAfterAddOrInsertLandsInTheNewRow()
{
    QFETCH(bool, tags);
    QFETCH(int, button);
    QFETCH(int, rows);
    for (int i = 1; i <= rows; ++i)
        m_fx->addTag(i, QString(QChar(u'a' + i - 1)));
    TForm2 authors;
    TForm3 tagEditor;
    // Both editors are built, and the row picks one through its TableEditor base. The grid is
    // taken separately because SG1 belongs to each form.
    TableEditor &f = tags ? static_cast<TableEditor &>(tagEditor) : authors;
    QTableWidget *grid = tags ? tagEditor.SG1 : authors.SG1;
    f.setRows(tags ? m_fx->all(QStringLiteral("tags")) : QVector<QStringList>());
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f, kPatienceMs));
    // A real mouse click, so focus moves as it does for a user; the buttons are found by their
    // object names Button1 and Button2.
    QTest::mouseClick(f.findChild<QPushButton *>(QStringLiteral("Button%1").arg(button)), Qt::LeftButton);
    type(QStringLiteral("xyz"));
    // Add appends after the existing rows and insert here lands at the top. For "third tag by
    // add", row is 2 and its number must be 3.
    const int row = button == 1 ? rows : 0;
    // The editor writes its text into the cell once Enter has been handled.
    QTRY_COMPARE_WITH_TIMEOUT(column(grid, 1).value(row), QStringLiteral("xyz"), kPatienceMs);
    QCOMPARE(column(grid, 0).value(row), QString::number(row + 1));
}

// The single blank row of an empty list gets number 1 once something is typed into it, so OK stores it.
void TestEditors::blankRowTypedIntoIsStored()
{
    TForm3 f;
    f.setRows({});
    f.show();
    setCell(f.SG1, 0, 1, QStringLiteral("寸法"));
    // Setting the text alone numbers the blank row 1; no add is pressed.
    QCOMPARE(column(f.SG1, 0), QStringList{QStringLiteral("1")});
    f.Button6Click();
    QCOMPARE(save(f, Catalog::Table::Tags), (QVector<QStringList>{{"1", "寸法"}}));
}

void TestEditors::closeBoxAsksToSaveOnlyAfterEdits_data()
{
    QTest::addColumn<bool>("edited");
    // -1 means nothing is queued, as no question is expected.
    QTest::addColumn<int>("answer"); // UiService::SaveAnswer
    QTest::addColumn<bool>("open");  // still open afterwards
    QTest::addColumn<bool>("saved");
    QTest::newRow("no edits, no question") << false << -1 << false << false;
    QTest::newRow("save") << true << int(UiService::SaveAnswer::Save) << false << true;
    QTest::newRow("discard") << true << int(UiService::SaveAnswer::Discard) << false << false;
    QTest::newRow("cancel") << true << int(UiService::SaveAnswer::Cancel) << true << false;
}

// The close box (and Esc) ask whether to save when the grid was changed: Yes saves as OK does, No drops the
// edits, Cancel keeps the window open. An unchanged grid closes without a question.
void TestEditors::closeBoxAsksToSaveOnlyAfterEdits()
{
    QFETCH(bool, edited);
    QFETCH(int, answer);
    QFETCH(bool, open);
    QFETCH(bool, saved);
    m_fx->addAuthor(1, QStringLiteral("作者A"));
    TForm2 f;
    f.setRows(m_fx->all(QStringLiteral("maker")));
    f.show();
    if (edited)
        setCell(f.SG1, 0, 2, QStringLiteral("http://a"));
    if (answer >= 0)
        m_ui->saveAnswers.enqueue(static_cast<UiService::SaveAnswer>(answer));
    // close() goes through the editor's close handling, which asks the save question only when the
    // grid was edited.
    f.close();
    QCOMPARE(m_ui->saveQuestions,
             edited ? QStringList{QStringLiteral("変更した内容は保存されていません。\n保存しますか？")}
                    : QStringList());
    // Only Cancel keeps the window open; Save also sets OKflag, as OK does.
    QCOMPARE(f.isVisible(), open);
    QCOMPARE(f.OKflag, saved);
    // Column 2 of author 1 is the URL. It is empty unless Save stored the edit.
    QCOMPARE(save(f, Catalog::Table::Authors).at(0).at(2), saved ? QStringLiteral("http://a") : QString());
}

QTEST_MAIN(TestEditors)
#include "tst_editors.moc"

// Tests of the author and tag editors: grid commands, the quote check, and the save through the catalog.
#include "CatalogFixture.h"
#include "catalog/TForm2.h"
#include "catalog/TForm3.h"
#include "support/FakeUi.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QUrl>

// Records the addresses handed to the desktop instead of opening them.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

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

private:
    // What the main window's command does around the editor: load, edit (by the test), save after OK.
    QVector<QStringList> save(TableEditor &editor, const QString &table);
    QStringList column(QTableWidget *grid, int c) const;
    void setCell(QTableWidget *grid, int r, int c, const QString &text);
    CatalogFixture *m_fx = nullptr;
    FakeUi *m_ui = nullptr;
};

void TestEditors::init()
{
    m_fx = new CatalogFixture;
    m_ui = new FakeUi;
}

void TestEditors::cleanup()
{
    delete m_ui;
    delete m_fx;
}

QVector<QStringList> TestEditors::save(TableEditor &editor, const QString &table)
{
    if (editor.OKflag)
        [&] { QVERIFY(m_fx->db.rewriteTable(table, editor.dataRows(), m_fx->all(table))); }();
    return m_fx->all(table);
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
    if (!grid->item(r, c))
        grid->setItem(r, c, new QTableWidgetItem);
    grid->item(r, c)->setText(text);
}

void TestEditors::emptyTableAddsNumberedRows()
{
    TForm2 f;
    f.setRows(m_fx->all(QStringLiteral("maker")));
    f.show();
    QCOMPARE(f.SG1->rowCount(), 1);
    QCOMPARE(f.SG1->horizontalHeaderItem(2)->text(), QStringLiteral("ＵＲＬ"));
    QCOMPARE(f.SG1->currentColumn(), 1);
    f.Button1Click();
    QCOMPARE(column(f.SG1, 0), QStringList{QStringLiteral("1")});
    f.Button1Click();
    QCOMPARE(column(f.SG1, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    QCOMPARE(f.SG1->currentRow(), 1);
    QVERIFY(!(f.SG1->item(0, 0)->flags() & Qt::ItemIsEditable));
    setCell(f.SG1, 0, 1, QStringLiteral("作者A"));
    setCell(f.SG1, 1, 1, QStringLiteral("作者B"));
    setCell(f.SG1, 1, 2, QStringLiteral("http://b"));
    f.Button6Click();
    QVERIFY(f.OKflag);
    QVERIFY(!f.isVisible());
    const QVector<QStringList> stored = save(f, QStringLiteral("maker"));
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
    f.SG1->setCurrentCell(1, 1);
    f.Button2Click();
    QCOMPARE(column(f.SG1, 0), (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(column(f.SG1, 1), (QStringList{"a", "", "b", "c"}));
    QCOMPARE(f.SG1->currentRow(), 1);
    f.Button6Click();
    const QVector<QStringList> stored = save(f, QStringLiteral("tags"));
    QCOMPARE(stored.size(), 4);
    QCOMPARE(stored.at(1), (QStringList{"2", ""}));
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
    f.Button3Click(); // answered No
    QCOMPARE(m_ui->confirmations, QStringList{QStringLiteral("No: 2 行を削除します。よろしいですか？")});
    QCOMPARE(column(f.SG1, 1), (QStringList{"a", "b", "c"}));
    m_ui->confirmAnswers.enqueue(true);
    f.Button3Click();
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
    QCOMPARE(f.SG1->rowCount(), 1);
    QCOMPARE(column(f.SG1, 0), QStringList{QString()});
    QCOMPARE(column(f.SG1, 2), QStringList{QString()});
    // The grid is empty now: a second delete asks nothing.
    f.Button3Click();
    QCOMPARE(m_ui->confirmations.size(), 1);
    f.Button6Click();
    QCOMPARE(save(f, QStringLiteral("maker")), QVector<QStringList>());
}

void TestEditors::movesStayInsideTheGrid()
{
    for (int i = 1; i <= 3; ++i)
        m_fx->addTag(i, QString(QChar(u'a' + i - 1)));
    TForm3 f;
    f.setRows(m_fx->all(QStringLiteral("tags")));
    f.show();
    f.SG1->setCurrentCell(0, 1);
    f.Button4Click();
    QCOMPARE(column(f.SG1, 1), (QStringList{"a", "b", "c"}));
    f.Button5Click();
    QCOMPARE(column(f.SG1, 1), (QStringList{"b", "a", "c"}));
    QCOMPARE(column(f.SG1, 0), (QStringList{"1", "2", "3"}));
    QCOMPARE(f.SG1->currentRow(), 1);
    f.SG1->setCurrentCell(2, 1);
    f.Button5Click();
    QCOMPARE(column(f.SG1, 1), (QStringList{"b", "a", "c"}));
    f.Button4Click();
    QCOMPARE(column(f.SG1, 1), (QStringList{"b", "c", "a"}));
    f.Button6Click();
    QCOMPARE(save(f, QStringLiteral("tags")).at(0), (QStringList{"1", "b"}));
}

void TestEditors::quotesStopOk_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("apostrophe") << QStringLiteral("O'Brien")
                                << QStringLiteral("文字内容に引用符「'」を入力する事は出来ません。No:2");
    QTest::newRow("double quote") << QStringLiteral("a\"b")
                                  << QStringLiteral("文字内容に二重引用符「\"」を入力する事は出来ません。No:2");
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
    QCOMPARE(f.SG1->currentRow(), 1);
    QCOMPARE(f.SG1->currentColumn(), 2);
    f.Button7Click();
    QVERIFY(!f.OKflag);
    QCOMPARE(save(f, QStringLiteral("maker")).size(), 2);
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
    const QVector<QStringList> stored = save(f, QStringLiteral("maker"));
    QCOMPARE(stored.size(), 5);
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
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.SG1->setCurrentCell(1, 1);
    f.SG1->editItem(f.SG1->item(1, 1));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->setText(QStringLiteral("typed"));
    f.Button4Click(); // by its shortcut, the focus stays in the cell editor
    QCOMPARE(column(f.SG1, 1), (QStringList{"typed", "a"}));
}

void TestEditors::urlDoubleClickOpensHttpOnly()
{
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    m_fx->addAuthor(1, QStringLiteral("http://a.example"), QStringLiteral("http://a.example"));
    m_fx->addAuthor(2, QStringLiteral("作者B"), QStringLiteral("https://b.example"));
    TForm2 f;
    f.setRows(m_fx->all(QStringLiteral("maker")));
    f.show();
    for (const QPoint cell : {QPoint(1, 0), QPoint(2, 1), QPoint(2, 0)}) {
        f.SG1->setCurrentCell(cell.y(), cell.x());
        emit f.SG1->cellDoubleClicked(cell.y(), cell.x());
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(recorder.opened, QList<QUrl>{QUrl(QStringLiteral("http://a.example"))});
}

QTEST_MAIN(TestEditors)
#include "tst_editors.moc"

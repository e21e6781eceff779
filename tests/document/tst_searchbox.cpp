// Search boxes: the frame's layout, author list, search, tag picking and result picks; pre-set search boxes.
#include "catalog/Catalog.h"
#include "catalogui/TForm6.h"
#include "document/TKFrame.h"
#include "support/CatalogPeers.h"
#include "support/DocumentFixture.h"
#include "support/FakeUi.h"
#include "support/TagSearchCases.h"
#include "support/TestEngine.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// Colours passed to every box these tests insert.
constexpr int kBlack = 0;
// The number of the first transform of the tag search's cases, above the test's own transforms.
constexpr int kFirstCase = 101;
constexpr int kWhite = 0xFFFFFF;

// A host whose catalog is a real database file and whose tag picker is a real window.
class CatalogHost : public RecordingHost
{
public:
    // Both stay null until initTestCase fills them; the overrides hand the document this test's
    // catalog and picker.
    Catalog *catalog = nullptr;
    TForm6 *picker = nullptr;
    Catalog *mainCatalog() override { return catalog; }
    TForm6 *tagPicker() override { return picker; }
};

QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}
} // namespace

class TestSearchBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buttonAndRowsFollowTheFontSize();
    void initListsAuthorsAndFillsTheTagPicker();
    void searchListsMatchingTransforms_data();
    void searchListsMatchingTransforms();
    void pickingAResultRunsItInDisplayModeOnly();
    void arrowKeysRunEachEntryReached();
    void spaceAndEnterRunTheCurrentResult();
    void doubleClickAddsAPickedTag_data();
    void doubleClickAddsAPickedTag();
    void presetQueryOfAStoredCondition_data();
    void presetQueryOfAStoredCondition();
    void presetBoxesListTheirConditionsMatches();
    void presetRefillOutOfRangeDoesNothing();
    void presetBoxOfALoadedMenuIsFilled();
    void searchOfABusyCatalogSaysSoInTheStatusBar_data();
    void searchOfABusyCatalogSaysSoInTheStatusBar();
    void bothBoxesMatchTagsAsTheCatalogFileDoes_data();
    void bothBoxesMatchTagsAsTheCatalogFileDoes();

private:
    TKFrame *addKen(int siz = 12);

    QTemporaryDir m_dir;
    Catalog m_catalog{QStringLiteral("searchbox-test")};
    QWidget m_owner;
    TForm6 *m_picker = nullptr;
    CatalogHost m_host;
    std::unique_ptr<FakeUi> m_ui;
    std::unique_ptr<DocumentFixture> m_fx;
};

void TestSearchBox::initTestCase()
{
    // Catalog and picker are built once for all tests in this file; each test gets its own
    // document through init.
    TestEngine::reset();
    QVERIFY(m_catalog.open(m_dir.filePath(QStringLiteral("k-rondo.s3db"))));
    m_catalog.MakeDataTable();
    // The transforms are inserted in the order 7, 3, 5, 9, yet every search lists them as 3, 5, 7,
    // 9. Only tags 寸法 and 線 exist as tags.
    const QVector<SqlStatement> rows = {
        Catalog::insertMaker(1, QStringLiteral("作者A"), {}),
        Catalog::insertMaker(2, QStringLiteral("作者B"), {}),
        Catalog::insertTag(1, QStringLiteral("寸法")),
        Catalog::insertTag(2, QStringLiteral("線")),
        Catalog::insertGaihen(7, {QStringLiteral("文字"),
                                  QStringLiteral("C:\\a.bat"),
                                  QStringLiteral("作者B"),
                                  {},
                                  {},
                                  QStringLiteral("文字")}),
        Catalog::insertGaihen(3, {QStringLiteral("寸法線"),
                                  QStringLiteral("C:\\b.bat"),
                                  QStringLiteral("作者A"),
                                  {},
                                  {},
                                  QStringLiteral("寸法,線")}),
        Catalog::insertGaihen(5, {QStringLiteral("2D作図"),
                                  QStringLiteral("C:\\c.bat"),
                                  QStringLiteral("作者A"),
                                  {},
                                  {},
                                  QStringLiteral("2DCAD,作図")}),
        Catalog::insertGaihen(9, {QStringLiteral("線種"),
                                  QStringLiteral("C:\\d.bat"),
                                  QStringLiteral("作者B"),
                                  {},
                                  {},
                                  QStringLiteral("線")}),
    };
    QVERIFY(m_catalog.execAll(rows));
    // The picker is parented to m_owner, so it lives as long as the test object.
    m_picker = new TForm6(&m_owner);
    m_host.catalog = &m_catalog;
    m_host.picker = m_picker;
}

void TestSearchBox::init()
{
    // A fresh fake UI and a fresh document for each test. The host link lets the document reach
    // the catalog and the picker, and the cleared records make each check see only its own test's
    // lookups and runs.
    m_ui = std::make_unique<FakeUi>();
    m_fx = std::make_unique<DocumentFixture>();
    m_fx->doc->Host = &m_host;
    m_host.ran.clear();
    m_host.looked.clear();
}

void TestSearchBox::cleanup()
{
    // The busy-wait function set by the busy-catalog test is removed, so it cannot slow or fail
    // later tests.
    Catalog::setBusyWait({});
    m_host.statuses.clear();
    // The document is destroyed before the fake UI it was created under.
    m_fx.reset();
    m_ui.reset();
}

TKFrame *TestSearchBox::addKen(int siz)
{
    // The new box is inserted at 10,10 and is 240 by 200; its control is the frame.
    const int n = m_fx->doc->AddDataKen(10, 10, 240, 200, siz, kBlack, kWhite);
    return static_cast<TKFrame *>(m_fx->ctl(n));
}

void TestSearchBox::buttonAndRowsFollowTheFontSize()
{
    TKFrame *k = addKen(10);
    // Trace for size 10: the height is 2 * 10 + 6 = 26 and the width 3 * 10 + 9 = 39. For size 20
    // this gives 46 and 69, as checked after PSet.
    QCOMPARE(k->Button1->size(), QSize(39, 26));
    QCOMPARE(k->Edit1->height(), 26);
    QCOMPARE(k->Panel1->height(), 26);
    QCOMPARE(k->Panel2->height(), 26);
    QCOMPARE(k->Button1->text(), QStringLiteral("検索"));
    QCOMPARE(k->Label1->text(), QStringLiteral("作成者名："));
    QCOMPARE(k->ComboBox1->font().pointSize(), 10);
    k->PSet(20, kBlack, kWhite);
    QCOMPARE(k->Button1->size(), QSize(69, 46));
}

void TestSearchBox::initListsAuthorsAndFillsTheTagPicker()
{
    // A stale entry in the picker must be replaced, not added to, when the box fills the picker
    // from the catalog.
    m_picker->ListBox1->addItem(QStringLiteral("古いタグ"));
    TKFrame *k = addKen();
    // The first entry stands for all authors and the authors follow in catalog order; the result
    // list stays empty until a search.
    QCOMPARE(k->ComboBox1->count(), 3);
    QCOMPARE(k->ComboBox1->itemText(0), QStringLiteral("（全て）"));
    QCOMPARE(k->ComboBox1->itemText(1), QStringLiteral("作者A"));
    QCOMPARE(k->ComboBox1->itemText(2), QStringLiteral("作者B"));
    QCOMPARE(k->ComboBox1->currentIndex(), 0);
    QCOMPARE(items(m_picker->ListBox1), (QStringList{QStringLiteral("寸法"), QStringLiteral("線")}));
    QCOMPARE(k->ListBox1->count(), 0);
}

void TestSearchBox::searchListsMatchingTransforms_data()
{
    QTest::addColumn<int>("author");
    QTest::addColumn<QString>("tags");
    QTest::addColumn<QStringList>("found");
    const QStringList all = {"3:寸法線", "5:2D作図", "7:文字", "9:線種"};
    QTest::newRow("everything") << 0 << "" << all;
    // Commas, ASCII blanks and the ideographic space U+3000 alone count as no tag, so everything
    // is listed.
    QTest::newRow("commas and blanks only") << 0 << " , ,\u3000," << all;
    // Index 1 is 作者A. Both given tags must come from that author's transforms, and only 3 matches.
    QTest::newRow("two tags, one author") << 1 << "寸法, 線" << QStringList{"3:寸法線"};
    QTest::newRow("tags are alternatives") << 0 << "寸法,文字" << QStringList{"3:寸法線", "7:文字"};
    // "cad" matches inside "2DCAD" regardless of case.
    QTest::newRow("substring match, any case") << 0 << "cad" << QStringList{"5:2D作図"};
    QTest::newRow("author only") << 2 << "" << QStringList{"7:文字", "9:線種"};
    // A quote inside a tag is matched literally; no transform has one, so nothing is listed.
    QTest::newRow("apostrophe finds nothing") << 0 << "寸'法" << QStringList{};
    QTest::newRow("unknown tag") << 0 << "建築" << QStringList{};
}

void TestSearchBox::searchListsMatchingTransforms()
{
    QFETCH(int, author);
    QFETCH(QString, tags);
    QFETCH(QStringList, found);
    TKFrame *k = addKen();
    // A stale entry in the results must be cleared by the search.
    k->ListBox1->addItem(QStringLiteral("1:前の結果"));
    k->ComboBox1->setCurrentIndex(author);
    k->Edit1->setText(tags);
    QTest::mouseClick(k->Button1, Qt::LeftButton);
    QCOMPARE(items(k->ListBox1), found);
}

void TestSearchBox::pickingAResultRunsItInDisplayModeOnly()
{
    TKFrame *k = addKen();
    k->Edit1->setText(QStringLiteral("文字"));
    k->Button1Click();
    const QRect first = k->ListBox1->visualItemRect(k->ListBox1->item(0));
    // Outside display mode a click on a result neither runs anything nor opens a dialog.
    QTest::mouseClick(k->ListBox1->viewport(), Qt::LeftButton, {}, first.center());
    QVERIFY(m_host.ran.isEmpty());
    QVERIFY(m_ui->modalShown.isEmpty());

    m_fx->doc->DispMode = true;
    QTest::mouseClick(k->ListBox1->viewport(), Qt::LeftButton, {}, first.center());
    // In display mode the click looks up 7 and runs it through the host.
    QCOMPARE(m_host.looked, QList<int>{7});
    QCOMPARE(m_host.ran, QStringList{QStringLiteral("bat7")});
}

void TestSearchBox::arrowKeysRunEachEntryReached()
{
    TKFrame *k = addKen();
    k->Button1Click();
    m_fx->doc->DispMode = true;
    k->ListBox1->setCurrentRow(0);
    // With all four results listed, Down, Down, Up reach 5, 7, 5, and each entry reached is run
    // once.
    QTest::keyClick(k->ListBox1, Qt::Key_Down);
    QTest::keyClick(k->ListBox1, Qt::Key_Down);
    QTest::keyClick(k->ListBox1, Qt::Key_Up);
    QCOMPARE(m_host.looked, (QList<int>{5, 7, 5}));

    m_host.looked.clear();
    m_fx->doc->DispMode = false;
    // Outside display mode the arrow keys run nothing.
    QTest::keyClick(k->ListBox1, Qt::Key_Down);
    QVERIFY(m_host.looked.isEmpty());
}

// A single result is never reached by an arrow key: Space or Enter runs the current entry.
void TestSearchBox::spaceAndEnterRunTheCurrentResult()
{
    TKFrame *k = addKen();
    k->Edit1->setText(QStringLiteral("文字"));
    k->Button1Click();
    QCOMPARE(k->ListBox1->count(), 1);
    m_fx->doc->DispMode = true;
    k->ListBox1->setCurrentRow(0, QItemSelectionModel::NoUpdate); // as the focus leaves it, unselected
    QTest::keyClick(k->ListBox1, Qt::Key_Space);
    QTest::keyClick(k->ListBox1, Qt::Key_Return);
    // Space and Return each run entry 7 once.
    QCOMPARE(m_host.looked, (QList<int>{7, 7}));
}

void TestSearchBox::doubleClickAddsAPickedTag_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("result");
    QTest::newRow("appended after a comma") << "寸法"
                                            << "線"
                                            << "寸法,線";
    QTest::newRow("into an empty text") << ""
                                        << "線"
                                        << "線";
    // Blanks alone are not treated as text, so no comma is put in front of the tag.
    QTest::newRow("after blanks without a comma") << "  "
                                                  << "線"
                                                  << "  線";
    QTest::newRow("already there") << "寸法,線"
                                   << "線"
                                   << "寸法,線";
    // 建築 is only part of 建築物, yet it counts as present and nothing is added.
    QTest::newRow("part of a longer tag") << "建築物"
                                          << "建築"
                                          << "建築物";
    // An empty pick stands for a rejected dialog and leaves the text alone.
    QTest::newRow("nothing picked") << "寸法"
                                    << ""
                                    << "寸法";
}

void TestSearchBox::doubleClickAddsAPickedTag()
{
    QFETCH(QString, text);
    QFETCH(QString, tag);
    QFETCH(QString, result);
    TKFrame *k = addKen();
    k->Edit1->setText(text);
    // The fake UI drives the modal picker instead of showing it: it sets the picked tag and
    // accepts, or rejects when the tag is empty.
    m_ui->dialogDriver = [&](QDialog *d) {
        static_cast<TForm6 *>(d)->result = tag;
        return int(tag.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
    };
    QTest::mouseDClick(k->Edit1, Qt::LeftButton);
    // The picker must be shown modally, exactly once.
    QCOMPARE(m_ui->modalShown, QStringList{m_picker->objectName()});
    QCOMPARE(k->Edit1->text(), result);
}

void TestSearchBox::presetQueryOfAStoredCondition_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantList>("values");
    const QString head = QStringLiteral("SELECT * FROM gaihen");
    // The first comma field is the author and each further field a tag, bound as %tag% and joined
    // with OR inside a group that is ANDed with the author.
    QTest::newRow("author and two tags") << "作者A,a,b"
                                         << head + " WHERE (PNAME = ?) AND ( (TAG LIKE ?) OR (TAG LIKE ?) ) ORDER BY N;"
                                         << QVariantList{"作者A", "%a%", "%b%"};
    QTest::newRow("tag without author") << ",a" << head + " WHERE ( (TAG LIKE ?) ) ORDER BY N;" << QVariantList{"%a%"};
    QTest::newRow("author only") << "作者A" << head + " WHERE (PNAME = ?) ORDER BY N;" << QVariantList{"作者A"};
    // Empty fields, including a trailing one, add no tag.
    QTest::newRow("empty tags skipped") << "作者A,,b," << head + " WHERE (PNAME = ?) AND ( (TAG LIKE ?) ) ORDER BY N;"
                                        << QVariantList{"作者A", "%b%"};
    QTest::newRow("empty condition") << "" << head + " ORDER BY N;" << QVariantList{};
    // The quote travels as a bound value and never becomes part of the SQL text.
    QTest::newRow("quote stays a value") << ",x'y" << head + " WHERE ( (TAG LIKE ?) ) ORDER BY N;"
                                         << QVariantList{"%x'y%"};
}

void TestSearchBox::presetQueryOfAStoredCondition()
{
    QFETCH(QString, condition);
    QFETCH(QString, text);
    QFETCH(QVariantList, values);
    const SqlStatement s = TFormData::WKenQuery(condition, Catalog::Engine::Sqlite);
    QCOMPARE(s.text, text);
    QCOMPARE(s.values, values);
}

void TestSearchBox::presetBoxesListTheirConditionsMatches()
{
    TFormData &doc = *m_fx->doc;
    const int a = doc.AddDataWKen(10, 10, 100, 100, 12, kBlack, kWhite, QStringLiteral("作者A,線"));
    const int b = doc.AddDataWKen(120, 10, 100, 100, 12, kBlack, kWhite, QString());
    auto *listA = static_cast<QListWidget *>(m_fx->ctl(a));
    auto *listB = static_cast<QListWidget *>(m_fx->ctl(b));
    // 作者A with 線 matches only 3; an empty condition lists all four transforms.
    QCOMPARE(items(listA), QStringList{QStringLiteral("3:寸法線")});
    QCOMPARE(items(listB).size(), 4);

    // After the catalog changed, every live box is refilled; a deleted one is left as it was.
    listA->clear();
    listB->clear();
    // The box being deleted is selected first, as a user deletes it.
    doc.SelEnt = b;
    doc.DataDelete(b);
    doc.DataWKenItemUpdateAll();
    QCOMPARE(items(listA), QStringList{QStringLiteral("3:寸法線")});
    QCOMPARE(listB->count(), 0);
}

void TestSearchBox::presetRefillOutOfRangeDoesNothing()
{
    const int a = m_fx->doc->AddDataWKen(10, 10, 100, 100, 12, kBlack, kWhite, QString());
    auto *list = static_cast<QListWidget *>(m_fx->ctl(a));
    list->clear();
    // Both -1 and EntWKenN are outside the valid range, and neither refills anything.
    m_fx->doc->DataWKenItemUpdate(-1);
    m_fx->doc->DataWKenItemUpdate(m_fx->doc->EntWKenN);
    QCOMPARE(list->count(), 0);
    m_fx->doc->DataWKenItemUpdate(0);
    QCOMPARE(list->count(), 4);
}

void TestSearchBox::presetBoxOfALoadedMenuIsFilled()
{
    const QString file = m_dir.filePath(QStringLiteral("preset.krd"));
    m_fx->doc->AddDataWKen(10, 10, 100, 100, 12, kBlack, kWhite, QStringLiteral("作者B"));
    QVERIFY(m_fx->doc->FileSave(file).ok());
    // The list is emptied so that only loading can have refilled it.
    m_fx->doc->EntWKen.at(0)->clear();
    QVERIFY(m_fx->doc->FileOpen(file));
    QCOMPARE(m_fx->doc->EntWKenN, 1);
    // Loading must run the box's stored condition: 作者B has 7 and 9.
    QCOMPARE(items(m_fx->doc->EntWKen.at(0)), (QStringList{QStringLiteral("7:文字"), QStringLiteral("9:線種")}));
}

void TestSearchBox::searchOfABusyCatalogSaysSoInTheStatusBar_data()
{
    QTest::addColumn<bool>("preset");
    QTest::addColumn<QString>("status");
    QTest::newRow("search box") << false
                                << QStringLiteral("検索できませんでした。他のプログラムがカタログを使用中です。");
    QTest::newRow("pre-set search box")
        << true
        << QStringLiteral("指定済検索ボックスの一覧を更新できませんでした。他のプログラムがカタログを使用中です。");
}

void TestSearchBox::searchOfABusyCatalogSaysSoInTheStatusBar()
{
    QFETCH(bool, preset);
    QFETCH(QString, status);
    TKFrame *frame = addKen();
    const int n = m_fx->doc->AddDataWKen(300, 10, 100, 100, 12, kBlack, kWhite, QStringLiteral(",線"));
    auto *list = preset ? static_cast<QListWidget *>(m_fx->ctl(n)) : frame->ListBox1;
    frame->Button1Click();
    // Before the lock: the condition ",線" gives 3 and 9 in the pre-set box, and the plain box
    // lists all four.
    QCOMPARE(list->count(), preset ? 2 : 4);
    // Another connection holds the catalog database, so the next search finds it busy.
    CatalogLockHolder other;
    QVERIFY(other.hold(m_dir.filePath(QStringLiteral("k-rondo.s3db"))));
    int waits = 0;
    // The wait function is asked each time the catalog is busy; it returns true twice and false on
    // the third call, so the search gives up after three waits.
    Catalog::setBusyWait({[&waits] { return ++waits < 3; }, {}});
    preset ? m_fx->doc->DataWKenItemUpdateAll() : frame->Button1Click();
    QCOMPARE(waits, 3);
    QCOMPARE(m_host.statuses, QStringList{status});
    // A busy catalog reports once in the status bar and leaves the list empty, not stale.
    QCOMPARE(list->count(), 0);
}

void TestSearchBox::bothBoxesMatchTagsAsTheCatalogFileDoes_data()
{
    TagSearchCases::addRows(kFirstCase);
}

// The search box and a pre-set search box with the same tag list the same transforms, on the file and on a
// server alike.
void TestSearchBox::bothBoxesMatchTagsAsTheCatalogFileDoes()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    const QStringList &tags = TagSearchCases::storedTags();
    QVector<SqlStatement> rows;
    for (int i = 0; i < tags.size(); ++i)
        rows.append(Catalog::insertGaihen(kFirstCase + i, {{}, {}, {}, {}, {}, tags.at(i)}));
    QVERIFY(m_catalog.execAll(rows));
    // The scope guard deletes the cases even when a comparison fails and returns early, so the
    // next row starts from the base catalog.
    const auto removeCases = qScopeGuard([this] {
        QVERIFY(m_catalog.exec({QStringLiteral("DELETE FROM gaihen WHERE N >= ?;"), {kFirstCase}}));
    });
    QStringList entries;
    for (const QString &n : found)
        entries.append(n + u':');
    // The test's own transforms may match as well (2DCAD for c%d): only the cases' entries are compared.
    const auto caseEntries = [](const QListWidget *list) {
        QStringList out = items(list);
        out.removeIf([](const QString &e) { return TFormData::GetStringNo(e) < kFirstCase; });
        return out;
    };

    TKFrame *k = addKen();
    k->Edit1->setText(typed);
    k->Button1Click();
    QCOMPARE(caseEntries(k->ListBox1), entries);
    // The leading comma leaves the author empty, so the pre-set box searches the same tags for
    // every author, just as the search box does with all authors.
    const int n = m_fx->doc->AddDataWKen(300, 10, 100, 100, 12, kBlack, kWhite, u',' + typed);
    QCOMPARE(caseEntries(static_cast<QListWidget *>(m_fx->ctl(n))), entries);
}

QTEST_MAIN(TestSearchBox)
#include "tst_searchbox.moc"

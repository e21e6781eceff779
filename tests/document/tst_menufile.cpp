// Tests of menu files: the exact bytes written, reading them back, and reading damaged or foreign files.
#include "common/TextFile.h"
#include "document/ElementText.h"
#include "document/TKFrame.h"
#include "support/DocumentFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTabBar>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>

class TestMenuFile : public QObject
{
    Q_OBJECT
private slots:
    void exampleIsWrittenByteForByte();
    void deletedContainersAreRenumbered();
    void exampleLoadsBackToTheSameMenu();
    void everyKindSurvivesARoundTrip();
    void emptyMenus_data();
    void emptyMenus();
    void readsWhatTheFileHolds_data();
    void readsWhatTheFileHolds();
    void tabPagesAndFirstPageAfterLoading();
    void tableCountsAreBoundedAndKeepTheReaderInStep_data();
    void tableCountsAreBoundedAndKeepTheReaderInStep();
    void foreignLineEndsAndEncodings_data();
    void foreignLineEndsAndEncodings();
    void missingOrUnreadableFileKeepsTheMenu();
    void picturesThatCannotBeShownAreSavedUnchanged();
    void failedSaveKeepsThePreviousFile();
    void damagedFilesNeverCrashOrHang();
    void parentNamesAtTheIntegerEndsPutElementsOnThePage();
    void placesAndSizesAtTheIntegerEndsAreClamped();
    void searchBoxAtTheIntegerEndIsDrawnAtTheLargestFont();
    void manyTabPagesAreCappedAndMeasured();

private:
    // Every file a test writes or reads lives in the temporary directory, which QTemporaryDir
    // removes when the test object is destroyed.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

namespace {
const QString kText = QStringLiteral("文字");
const QString kTabs = QStringLiteral("タブ1|タブ2|タブ3");

// Each line gets its own CR LF, the last one included, so the bytes match a saved menu exactly; an
// empty list gives no bytes at all, which is how the "empty file" row is written.
QByteArray crlf(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += TextFile::encode(line) + "\r\n";
    return bytes;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as a marker rather than as empty bytes, so it can never
    // pass for an expected empty or short file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Truncate matters because cut.krd and damaged.krd are rewritten many times with shorter
    // contents. A failed open is recorded by QVERIFY, which returns only from this helper, so the
    // calling test keeps running.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Moves an element the way a drag does: row and control together.
void moveTo(TFormData &d, int n, int x, int y)
{
    // Only the row is written to the file and only the control is shown on screen, so both must
    // change or the saved place and the displayed place disagree.
    d.Ent[n].x = x;
    d.Ent[n].y = y;
    d.control(n)->move(x, y);
}

// The example menu: a panel with a text, a button at (120, 8), and a tab control at (8, 120) whose
// second page holds a text; every element with the insert defaults.
void buildExample(TFormData &d)
{
    // With the panel selected, the text added next goes inside it, which is why the summary reads
    // LA1@PA1.
    d.SelEnt = d.AddDataPanel(8, 8, 100, 100, 14737632);
    d.AddDataText(8, 8, 12, 0, kText, 0);
    d.SelEnt = -1;
    // The button is inserted at the default 8,8 and then moved, so the file must show 120 and 8,
    // proving that saving takes the moved place.
    moveTo(d, d.AddDataBtn(8, 8, 80, 30, 12, QStringLiteral("ボタン"), 0), 120, 8);
    const int tab = d.AddDataTab(8, 8, 100, 100, 12, 0, 3, kTabs);
    moveTo(d, tab, 8, 120);
    d.SelEnt = tab;
    // With page index 1 current and the tab control selected, the next text lands on the second
    // page, which the file names TB1_2.
    d.EntTab.at(d.Ent.at(tab).no)->setCurrentIndex(1);
    d.AddDataText(8, 8, 12, 0, kText, 0);
    d.SelEnt = -1;
}

QStringList exampleLines()
{
    // The first line is the element count, 5. Each block opens with a kind code and a bracketed
    // kind name. The text and button blocks end with their container's name: Panel1 for the page,
    // PA1 for the panel and TB1_2 for the tab's second page. In this listing the container blocks
    // carry no such line.
    return {"5",
            "100 [パネル]",
            "8",
            "8",
            "100",
            "100",
            "14737632",
            "1 [文字]",
            "0",
            "8",
            "8",
            "12",
            "0",
            "文字",
            "ダブルクリックで設定します",
            "PA1",
            "3 [ボタン]",
            "0",
            "120",
            "8",
            "80",
            "30",
            "12",
            "ボタン",
            "右クリックで設定します",
            "Panel1",
            "103 [タブ]",
            "8",
            "120",
            "100",
            "100",
            "12",
            "0",
            "3",
            "タブ1|タブ2|タブ3",
            "1 [文字]",
            "0",
            "8",
            "8",
            "12",
            "0",
            "文字",
            "ダブルクリックで設定します",
            "TB1_2"};
}

// Each live element as "name@parent x,y".
QStringList summary(const DocumentFixture &f)
{
    QStringList out;
    // Rows whose tp is not positive are skipped, so deleted rows leave no trace. Places are taken
    // from the controls, so they show what loading actually built.
    for (int i = 0; i < f.doc->EntN; ++i)
        if (f.doc->Ent.at(i).tp > 0)
            out.append(QStringLiteral("%1@%2 %3,%4")
                           .arg(f.ctl(i)->objectName(), f.parentOf(i))
                           .arg(f.ctl(i)->x())
                           .arg(f.ctl(i)->y()));
    return out;
}

QStringList textBlock(const QString &caption, const QString &parent, int x = 1, int y = 2)
{
    // The hint is always "exp". The default place 1,2 makes these blocks read as "LA1@… 1,2" in
    // the expected summaries.
    return {"1 [文字]", "0", QString::number(x), QString::number(y), "12", "0", caption, "exp", parent};
}

// One element of every kind with attributes other than the defaults, in every kind of container,
// with deleted rows between them so that container names are renumbered.
void buildEveryKind(TFormData &d, const QString &picture, const QString &metafile)
{
    // A deleted panel, and below it a deleted scroll box, sit before the live ones, so the file
    // must renumber them to PA1 and SC1.
    d.DataDelete(d.AddDataPanel(0, 0, 10, 10, 0));
    const int panel = d.AddDataPanel(300, 10, 200, 150, 255);
    const int group = d.AddDataGrp(10, 300, 220, 200, 10, 0x80000005, QStringLiteral("グループ, \"名\""));
    d.DataDelete(d.AddDataScr(0, 0, 10, 10, 0));
    const int scroll = d.AddDataScr(300, 300, 150, 120, 0x00FF00);
    const int tab = d.AddDataTab(520, 10, 250, 220, 11, 1, 4, QStringLiteral("一|二"));

    // Leading and trailing blanks must survive saving and loading (checked at the end of the round
    // trip).
    d.AddDataText(5, 6, 14, 0xFF0000, QStringLiteral("  前後に空白  "), 42);
    d.SelEnt = panel;
    d.AddDataBText(10, 12, 90, 24, 9, 0x123456, 0x654321, QStringLiteral("背景|付"), 7);
    const int button = d.AddDataBtn(20, 60, 70, 28, 13, QStringLiteral("ボタン"), 3);
    d.SelEnt = group;
    d.AddDataImage(10, 20, 40, 30, true, false, picture, 5);
    d.AddDataImage(60, 20, 40, 30, false, true, metafile, 6);
    // The empty middle item must be kept: after loading, the list must still have 3 entries.
    d.AddDataList(10, 60, 120, 80, 10, 1, 2, ElementText::joined({"12:寸法線", "", "見出し"}));
    d.SelEnt = scroll;
    // Each tab puts an item one level deeper under the line before it. CR LF separates the items,
    // so 深い ends up as the grandchild of the first top-level item.
    d.AddDataTree(200, 180, 90, 70, 8, 3, 4, QStringLiteral("見出し\r\n\t8:線\r\n\t\t深い\r\n次"));
    d.AddDataKen(5, 5, 130, 90, 9, 0, 0xFFFFFF);
    d.SelEnt = tab;
    // This is the only tab control, so index 0 in EntTab is it. Page 2 makes the table land on
    // TB1_3, and page 3 below makes the search list land on TB1_4.
    d.EntTab.at(0)->setCurrentIndex(2);
    const int mat = d.AddDataMat(4, 4, 180, 120, 2, 3, 2, 10, 0, 0xFFFFFF, QStringLiteral("表の説明"));
    d.EntTab.at(0)->setCurrentIndex(3);
    d.AddDataWKen(6, 6, 100, 80, 12, 0, 0xFFFFFF, QStringLiteral("作者A,寸法,線"));
    d.SelEnt = -1;

    // Column widths, a row height, cells and a new hint are changed on the widgets after
    // insertion, so the file must take them from the widgets and not from the insert arguments.
    ElementGrid *grid = d.EntMat.at(d.Ent.at(mat).no);
    grid->setColumnWidth(0, 30);
    grid->setColumnWidth(2, 90);
    grid->setRowHeight(1, 40);
    grid->setItem(0, 1, new QTableWidgetItem(QStringLiteral("21:面積")));
    grid->setItem(1, 2, new QTableWidgetItem(QStringLiteral("見出し")));
    ElementProps::setHint(d.control(button), QStringLiteral("変えた説明"));
}
} // namespace

void TestMenuFile::exampleIsWrittenByteForByte()
{
    DocumentFixture f;
    buildExample(*f.doc);
    QVERIFY(f.doc->FileSave(path("example.krd")).ok());
    const QByteArray bytes = readAll(path("example.krd"));
    // The whole file is compared with the listing, encoding and line ends included; the break
    // count and the encoded text are checked again on their own.
    QCOMPARE(bytes, crlf(exampleLines()));
    QCOMPARE(bytes.count("\r\n"), 44);
    QVERIFY(bytes.contains("\r\n\x95\xb6\x8e\x9a\r\n")); // 文字 in code page 932
    QCOMPARE(f.doc->HaN, 0);
    QVERIFY(f.doc->Ha.isEmpty());
}

void TestMenuFile::deletedContainersAreRenumbered()
{
    DocumentFixture f;
    TFormData &d = *f.doc;
    // With two deleted containers in front, the live panel is row 2 and is named PA2 on screen,
    // yet the file must say PA1, byte for byte as in the plain example.
    d.DataDelete(d.AddDataPanel(8, 8, 100, 100, 14737632));
    d.DataDelete(d.AddDataTab(8, 8, 100, 100, 12, 0, 2, QString()));
    buildExample(d);
    QCOMPARE(f.ctl(2)->objectName(), QStringLiteral("PA2"));
    QCOMPARE(d.FileSaveSub(QStringLiteral("PA2")), QString()); // the map lives only while saving
    QVERIFY(d.FileSave(path("renumbered.krd")).ok());
    QCOMPARE(readAll(path("renumbered.krd")), crlf(exampleLines()));
}

void TestMenuFile::exampleLoadsBackToTheSameMenu()
{
    writeAll(path("example.krd"), crlf(exampleLines()));
    DocumentFixture f;
    // A button, a selection and a clip row exist before loading, so the checks below show that
    // opening replaces the menu and resets SelEnt and ClpEnt to -1.
    f.doc->AddDataBtn(1, 1, 5, 5, 12, QString(), 0);
    f.doc->SelEnt = 0;
    f.doc->ClpEnt = 0;
    QVERIFY(f.doc->FileOpen(path("example.krd")));
    QCOMPARE(summary(f),
             (QStringList{"PA1@Panel1 8,8", "LA1@PA1 8,8", "BT1@Panel1 120,8", "TA1@Panel1 8,120", "LA2@TB1_2 8,8"}));
    QCOMPARE(f.doc->SelEnt, -1);
    QCOMPARE(f.doc->ClpEnt, -1);
    // The tab control was saved with its second page current, but after loading it shows the first
    // page.
    QCOMPARE(f.doc->EntTab.at(0)->currentIndex(), 0);
    QCOMPARE(ElementProps::hint(f.ctl(2)), QStringLiteral("右クリックで設定します"));
    QVERIFY(f.doc->FileSave(path("again.krd")).ok());
    QCOMPARE(readAll(path("again.krd")), crlf(exampleLines()));
}

void TestMenuFile::everyKindSurvivesARoundTrip()
{
    // A real, readable bitmap, so the picture can be checked as loaded after the round trip.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString picture = path("pic.bmp");
    QVERIFY(image.save(picture));
    const QString metafile = path("drawing.wmf");
    writeAll(metafile, QByteArray::fromHex("d7cdc69a") + QByteArray(18, '\0'));

    DocumentFixture f;
    buildEveryKind(*f.doc, picture, metafile);
    QVERIFY(f.doc->FileSave(path("all.krd")).ok());
    const QByteArray first = readAll(path("all.krd"));

    DocumentFixture g;
    // The second save is compared with the first rather than with a fixed listing, so every
    // attribute of every kind must survive loading.
    QVERIFY(g.doc->FileOpen(path("all.krd")));
    QVERIFY(g.doc->FileSave(path("all2.krd")).ok());
    QCOMPARE(readAll(path("all2.krd")), first);

    // The tree was inserted at 200,180 in a 150 by 120 scroll box and reads 134,104. As in the
    // 40-wide panel row below (500 becomes 24), a place beyond the container ends up at the
    // container's size minus 16.
    QCOMPARE(summary(g),
             (QStringList{"PA1@Panel1 300,10", "GR1@Panel1 10,300", "SC1@Panel1 300,300", "TA1@Panel1 520,10",
                          "LA1@Panel1 5,6", "LB1@PA1 10,12", "BT1@PA1 20,60", "IM1@GR1 10,20", "IM2@GR1 60,20",
                          "LS1@GR1 10,60", "TR1@SC1 134,104", "KB1@SC1 5,5", "MT1@TB1_3 4,4", "WK1@TB1_4 6,6"}));
    TFormData &d = *g.doc;
    // The metafile's path is kept as the image's hint.
    QCOMPARE(ElementProps::hint(d.EntImage.at(1)), metafile);
    QVERIFY(!d.EntImage.at(0)->picture().isNull());
    QCOMPARE(d.EntList.at(0)->count(), 3);
    QCOMPARE(d.EntTree.at(0)->topLevelItem(0)->child(0)->child(0)->text(0), QStringLiteral("深い"));
    QCOMPARE(d.EntMat.at(0)->item(0, 1)->text(), QStringLiteral("21:面積"));
    QCOMPARE(d.EntMat.at(0)->columnWidth(2), 90);
    QCOMPARE(d.EntMat.at(0)->rowHeight(1), 40);
    QCOMPARE(d.EntTab.at(0)->count(), 4);
    QCOMPARE(d.EntTab.at(0)->tabText(3), QStringLiteral("二"));
    QCOMPARE(ElementProps::backColor(d.EntGrp.at(0)), int(0x80000005));
    QCOMPARE(d.EntText.at(0)->text(), QStringLiteral("  前後に空白  "));
    QCOMPARE(ElementProps::hint(d.EntBtn.at(0)), QStringLiteral("変えた説明"));
}

void TestMenuFile::emptyMenus_data()
{
    QTest::addColumn<int>("menu");
    QTest::newRow("nothing") << 0;
    QTest::newRow("deleted panel with its text") << 1;
}

void TestMenuFile::emptyMenus()
{
    QFETCH(int, menu);
    DocumentFixture f;
    // Deleting row 0, the panel, also removes the text inside it, so both cases must save as a
    // lone "0" line.
    if (menu == 1) {
        f.doc->SelEnt = f.doc->AddDataPanel(8, 8, 100, 100, 0);
        f.doc->AddDataText(8, 8, 12, 0, kText, 0);
        f.doc->DataDelete(0);
    }
    QVERIFY(f.doc->FileSave(path("empty.krd")).ok());
    QCOMPARE(readAll(path("empty.krd")), QByteArray("0\r\n"));
    QVERIFY(f.doc->FileOpen(path("empty.krd")));
    QCOMPARE(f.doc->EntN, 0);
}

void TestMenuFile::readsWhatTheFileHolds_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("elements");
    // In a button block the first value after the header is not a place: x and y are the second
    // and third values, 30 and 40.
    const QStringList button = {"3 [ボタン]", "4", "30", "40", "80", "30", "12", "B", "e", "Panel1"};
    // The count promises 3 blocks but the file ends after 2; reading stops at the end without
    // inventing a third element.
    QTest::newRow("count beyond the blocks")
        << QStringList{"3"} + textBlock("a", "Panel1") + button << QStringList{"LA1@Panel1 1,2", "BT1@Panel1 30,40"};
    // A count of the largest int must neither hang nor allocate that many rows; reading ends with
    // the file.
    QTest::newRow("huge count") << QStringList{"2147483647"} + button << QStringList{"BT1@Panel1 30,40"};
    QTest::newRow("count not a number") << QStringList{"x"} + button << QStringList{};
    // A header of just the code, with no bracketed name, is still read as a text.
    QTest::newRow("header without name") << QStringList{"1", "1", "0", "5", "6", "12", "0", "t", "e", "Panel1"}
                                         << QStringList{"LA1@Panel1 5,6"};
    // A leading blank makes the header unreadable as a code, so nothing is built.
    QTest::newRow("header with leading space")
        << QStringList{"1", " 1 [文字]", "0", "5", "6", "12", "0", "t", "e", "Panel1"} << QStringList{};
    // Only the header line of an unknown code is consumed, so the button block after it still
    // reads in step.
    QTest::newRow("unknown code reads its header only")
        << QStringList{"2", "9 [謎]"} + button << QStringList{"BT1@Panel1 30,40"};
    // A container name that matches nothing puts the element on the page, keeping its place.
    QTest::newRow("container missing") << QStringList{"1"} + textBlock("a", "PA7", 70, 80)
                                       << QStringList{"LA1@Panel1 70,80"};
    // The group is only named after the text, so the text falls back to the page.
    QTest::newRow("container later in the file")
        << QStringList{"2"} + textBlock("a", "GR1") +
               QStringList{"101 [グループ]", "0", "0", "50", "50", "12", "0", "g"}
        << QStringList{"LA1@Panel1 1,2", "GR1@Panel1 0,0"};
    // The tab control has 2 pages, so TB1_9 names no page and the text goes to the page.
    QTest::newRow("page the tab control lacks")
        << QStringList{"2", "103 [タブ]", "0", "0", "90", "90", "12", "0", "2", "a|b"} + textBlock("a", "TB1_9")
        << QStringList{"TA1@Panel1 0,0", "LA1@Panel1 1,2"};
    // Trace: the panel is 40 wide and the text asks for x = 500; it is placed at 40 - 16 = 24,
    // while y = 5 fits and is kept.
    QTest::newRow("parent lowered into small panel")
        << QStringList{"2", "100 [パネル]", "0", "0", "40", "30", "0"} + textBlock("a", "PA1", 500, 5)
        << QStringList{"PA1@Panel1 0,0", "LA1@PA1 24,5"};
    // A negative item count reads as no items, so "Panel1" is taken as the parent and the button
    // after it reads in step.
    QTest::newRow("negative list count")
        << QStringList{"2", "5 [リストボックス]", "1", "1", "50", "50", "12", "0", "0", "e", "-5", "Panel1"} + button
        << QStringList{"LS1@Panel1 1,1", "BT1@Panel1 30,40"};
    // Lines missing at the end read as 0: "7" is the leading value, "9" becomes x, and y, never
    // written, becomes 0.
    QTest::newRow("block cut short") << QStringList{"1", "3 [ボタン]", "7", "9"} << QStringList{"BT1@Panel1 9,0"};
    QTest::newRow("empty file") << QStringList{} << QStringList{};
}

void TestMenuFile::readsWhatTheFileHolds()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, elements);
    writeAll(path("in.krd"), crlf(lines));
    DocumentFixture f;
    QVERIFY(f.doc->FileOpen(path("in.krd")));
    QCOMPARE(summary(f), elements);
    // Every load leaves nothing selected, whatever the file held.
    QCOMPARE(f.doc->SelEnt, -1);
}

void TestMenuFile::tabPagesAndFirstPageAfterLoading()
{
    // The block asks for position value 3 and 5 pages but names only 3. Its text goes to the fifth
    // page.
    writeAll(path("tabs.krd"), crlf(QStringList{"2", "103 [タブ]", "8", "8", "200", "150", "12", "3", "5", kTabs} +
                                    textBlock("last", "TB1_5")));
    DocumentFixture f;
    QVERIFY(f.doc->FileOpen(path("tabs.krd")));
    const ElementTabs *tab = f.doc->EntTab.at(0);
    QCOMPARE(tab->count(), 5);
    QCOMPARE(tab->tabText(4), QStringLiteral("タブ3"));
    // The position value 3 puts the tabs on the East side.
    QCOMPARE(tab->tabPosition(), QTabWidget::East);
    QCOMPARE(f.parentOf(1), QStringLiteral("TB1_5"));
    QCOMPARE(tab->currentIndex(), 0);

    // Opening again into the same fixture replaces the first menu. A page count of the largest int
    // is capped at 1000 pages.
    writeAll(path("many.krd"), crlf({"1", "103 [タブ]", "8", "8", "200", "150", "12", "0", "2147483647", "x"}));
    QVERIFY(f.doc->FileOpen(path("many.krd")));
    QCOMPARE(f.doc->EntTab.at(0)->count(), 1000);
}

void TestMenuFile::tableCountsAreBoundedAndKeepTheReaderInStep_data()
{
    QTest::addColumn<QStringList>("counts");
    QTest::addColumn<QStringList>("contents");
    QTest::addColumn<QSize>("grid");
    QTest::addColumn<bool>("textFollows");
    // The content lines are column widths, then row heights, then the cells row by row: a and b in
    // row 0, "1:c" and an empty cell in row 1.
    QTest::newRow("2 by 2") << QStringList{"2", "2"} << QStringList{"30", "40", "20", "22", "a", "b", "1:c", ""}
                            << QSize(2, 2) << true;
    // The reader consumes as many lines as the file's counts say, 0 widths plus 3 heights, yet the
    // grid itself always has at least one column.
    QTest::newRow("no columns") << QStringList{"0", "3"} << QStringList{"20", "21", "22"} << QSize(1, 3) << true;
    // Rows below zero count as zero: only the two widths are read, and the grid keeps one row.
    QTest::newRow("negative rows") << QStringList{"2", "-4"} << QStringList{"30", "40"} << QSize(2, 1) << true;
    // The reader still consumes 5000 width lines, swallowing the text block behind it, while the
    // grid is capped at 1000 columns; so no text is built.
    QTest::newRow("too many columns") << QStringList{"5000", "1"} << QStringList{"30"} << QSize(1000, 1) << false;
    QTest::newRow("largest counts") << QStringList{"2147483647", "2147483647"} << QStringList{} << QSize(1000, 1000)
                                    << false;
}

void TestMenuFile::tableCountsAreBoundedAndKeepTheReaderInStep()
{
    QFETCH(QStringList, counts);
    QFETCH(QStringList, contents);
    QFETCH(QSize, grid);
    QFETCH(bool, textFollows);
    // The two counts are spliced between the block's fixed fields, so every row exercises the same
    // header and trailer.
    const QStringList table = QStringList{"7 [表]", "1", "1", "100", "80", "1"} + counts +
                              QStringList{"12", "0", "16777215", "exp", "Panel1"} + contents;
    writeAll(path("table.krd"), crlf(QStringList{"2"} + table + textBlock("after", "Panel1")));
    DocumentFixture f;
    QVERIFY(f.doc->FileOpen(path("table.krd")));
    const ElementGrid *g = f.doc->EntMat.at(0);
    QCOMPARE(QSize(g->columnCount(), g->rowCount()), grid);
    // The count of texts built shows whether the reader came out of the table exactly at the next
    // block.
    QCOMPARE(f.doc->EntTextN, textFollows ? 1 : 0);
    if (counts == QStringList{"2", "2"}) {
        QCOMPARE(g->columnWidth(1), 40);
        QCOMPARE(g->rowHeight(0), 20);
        QCOMPARE(g->item(1, 0)->text(), QStringLiteral("1:c"));
        // An empty cell gets no item at all.
        QCOMPARE(g->item(1, 1), nullptr);
    }
}

void TestMenuFile::foreignLineEndsAndEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The same code page 932 bytes as in the saved example, with LF breaks only and no break after
    // the last line.
    const QByteArray lf = QByteArray("1\n1 [\x95\xb6\x8e\x9a]\n0\n3\n4\n12\n0\n\x95\xb6\x8e\x9a\nexp\nPanel1");
    QTest::newRow("LF only, no final break") << lf;
    const QByteArray utf8 = QStringLiteral("1\n1 [文字]\n0\n3\n4\n12\n0\n文字\nexp\nPanel1\n").toUtf8();
    QTest::newRow("UTF-8") << utf8;
    // A UTF-8 byte order mark followed by CR LF lines must also be recognised.
    QTest::newRow("UTF-8 with mark, CR LF") << QByteArray("\xEF\xBB\xBF") + QByteArray(utf8).replace("\n", "\r\n");
}

void TestMenuFile::foreignLineEndsAndEncodings()
{
    QFETCH(QByteArray, bytes);
    writeAll(path("foreign.krd"), bytes);
    DocumentFixture f;
    QVERIFY(f.doc->FileOpen(path("foreign.krd")));
    QCOMPARE(summary(f), QStringList{"LA1@Panel1 3,4"});
    QCOMPARE(f.doc->EntText.at(0)->text(), kText);
}

void TestMenuFile::missingOrUnreadableFileKeepsTheMenu()
{
    DocumentFixture f;
    f.doc->AddDataBtn(8, 8, 80, 30, 12, QString(), 0);
    // Opening a missing file or an empty path reports success and leaves the current menu in
    // place.
    QVERIFY(f.doc->FileOpen(path("does-not-exist.krd")));
    QVERIFY(f.doc->FileOpen(QString()));
    QCOMPARE(f.doc->EntN, 1);
    // A directory cannot be read as a menu: opening fails, but the menu and its visible control
    // remain.
    QVERIFY(!f.doc->FileOpen(m_dir.path()));
    QCOMPARE(f.doc->EntN, 1);
    QVERIFY(f.ctl(0)->isVisible());
}

// A picture file that is missing or damaged costs neither its element nor its binding: the menu reads and
// saves byte for byte as it was.
void TestMenuFile::picturesThatCannotBeShownAreSavedUnchanged()
{
    writeAll(path("damaged.png"), "not a picture");
    // The first image names an existing file that is not a picture; the second names a file that
    // does not exist. Both must keep their flags and paths.
    const QStringList lines{"3",   "101 [グループ]",
                            "8",   "8",
                            "200", "120",
                            "12",  "14737632",
                            "絵",  "4 [画像]",
                            "12",  "10",
                            "20",  "64",
                            "48",  "1",
                            "0",   path("damaged.png"),
                            "GR1", "4 [画像]",
                            "13",  "80",
                            "20",  "64",
                            "48",  "0",
                            "1",   "C:\\絵\\無い.bmp",
                            "GR1"};
    writeAll(path("pictures.krd"), crlf(lines));
    DocumentFixture f;
    QVERIFY(f.doc->FileOpen(path("pictures.krd")));
    QCOMPARE(f.doc->EntImageN, 2);
    QVERIFY(f.doc->FileSave(path("saved.krd")).ok());
    // The saved file must repeat the source lines exactly, both paths included.
    QCOMPARE(readAll(path("saved.krd")), crlf(lines));
}

// The operating system refuses writes beyond a file size limit; the save fails part way.
void TestMenuFile::failedSaveKeepsThePreviousFile()
{
    const QString target = path("kept.krd");
    writeAll(target, crlf(exampleLines()));
    DocumentFixture f;
    // Forty texts make a file well over the 200-byte limit set below, so the write fails part way.
    for (int i = 0; i < 40; ++i)
        f.doc->AddDataText(i, i, 12, 0, QStringLiteral("長い文字列 %1").arg(i), 0);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Going past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. Ignoring it turns
    // the overflow into a failed write that the save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 200;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = f.doc->FileSave(target).ok();
    // The limit and the handler are restored before any check, so a failing check cannot leave
    // later tests under the limit.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(!saved);
    QCOMPARE(readAll(target), crlf(exampleLines()));
    // Besides the old content being kept, no extra file whose name starts with kept.krd may be
    // left in the folder.
    QCOMPARE(QDir(m_dir.path()).entryList({"kept.krd*"}, QDir::Files), QStringList{"kept.krd"});
    QCOMPARE(f.doc->HaN, 0);
    // Saving into a folder that does not exist must fail as well.
    QVERIFY(!f.doc->FileSave(path("no-such-folder/x.krd")).ok());
}

// Every line-wise truncation of a full menu and random damage to it: loading always ends, and
// whatever it built can be saved again.
void TestMenuFile::damagedFilesNeverCrashOrHang()
{
    DocumentFixture f;
    // The pictures do not exist, so only the menu's own lines are at stake.
    buildEveryKind(*f.doc, path("none.bmp"), path("none.wmf"));
    QVERIFY(f.doc->FileSave(path("full.krd")).ok());
    const QByteArray full = readAll(path("full.krd"));
    const QList<QByteArray> lines = full.split('\n');
    DocumentFixture g;
    // Trace: n runs from 0 to one less than the line count, so every prefix is tried, from the
    // empty file up to a file missing only its last line.
    for (int n = 0; n < lines.size(); ++n) {
        writeAll(path("cut.krd"), lines.mid(0, n).join('\n'));
        QVERIFY(g.doc->FileOpen(path("cut.krd")));
    }
    // The fixed seed makes every run damage the same bytes.
    QRandomGenerator random(7);
    for (int round = 0; round < 150; ++round) {
        QByteArray damaged = full;
        for (int k = 0; k < 6; ++k)
            damaged[random.bounded(int(damaged.size()))] = char(random.bounded(256));
        writeAll(path("damaged.krd"), damaged);
        QVERIFY(g.doc->FileOpen(path("damaged.krd")));
        // Whatever loading built from the damaged bytes must be savable again.
        QVERIFY(g.doc->FileSave(path("resaved.krd")).ok());
    }
}

namespace {
QString fixture(const char *name)
{
    // These menus are read from the directory named by KRONDO_MENUS; the test never writes them.
    return QStringLiteral(KRONDO_MENUS "/") + QLatin1String(name);
}
} // namespace

// Container numbers such as -2147483648 must not overflow when turned into list positions.
void TestMenuFile::parentNamesAtTheIntegerEndsPutElementsOnThePage()
{
    DocumentFixture f;
    QVERIFY(f.doc->FileOpen(fixture("overflow-parents.krd")));
    QCOMPARE(f.doc->EntN, 4);
    // Elements whose container numbers are at the ends of int land directly on the page.
    QCOMPARE(f.ctl(1)->parentWidget(), f.page);
    QCOMPARE(f.ctl(2)->parentWidget(), f.page);
    QCOMPARE(f.parentOf(3), QStringLiteral("TB1_1")); // a page number below 1 changes no page
    QCOMPARE(f.ctl(3)->pos(), QPoint(20, 20));
}

// Values at the ends of int are clamped when the element is built, so its corners, the extent and a
// grid's total size are computed without overflow; the font is drawn at the largest size applied.
void TestMenuFile::placesAndSizesAtTheIntegerEndsAreClamped()
{
    DocumentFixture f;
    QVERIFY(f.doc->FileOpen(fixture("overflow-geometry.krd")));
    QCOMPARE(f.doc->EntN, 3);
    const int top = ElementProps::kMaxCoordinate;
    const TEntList &panel = f.doc->Ent.at(0);
    QCOMPARE(QRect(panel.x, panel.y, panel.w, panel.h), QRect(top, top, top, top));
    const TEntList &label = f.doc->Ent.at(1);
    // Places below the lowest coordinate clamp to its negative.
    QCOMPARE(QRect(label.x, label.y, label.w, label.h), QRect(-top, -top, top, top));
    QCOMPARE(f.ctl(1)->font().pointSize(), ElementProps::kMaxFontPoints);
    auto *grid = f.doc->EntMat.at(0);
    QCOMPARE(grid->columnWidth(0), top);
    // Both headers sum two clamped sections, so each length is twice the largest coordinate.
    QCOMPARE(grid->horizontalHeader()->length(), 2 * top);
    QCOMPARE(grid->verticalHeader()->length(), 2 * top);
    f.doc->DataMax();
    QCOMPARE(QPoint(f.doc->MaxX, f.doc->MaxY), QPoint(2 * top, 2 * top));
    f.doc->SelEnt = 0;
    f.doc->SelectBoxOn();
    // The select box sits 2 pixels outside the element on every side: x - 2, and width + 4.
    QCOMPARE(f.shapes[0]->geometry(), QRect(top - 2, top - 2, top + 4, top + 4));
    QVERIFY(f.doc->FileSave(path("clamped.krd")).ok());
    DocumentFixture g;
    // The clamped place is saved and read back unchanged.
    QVERIFY(g.doc->FileOpen(path("clamped.krd")));
    QCOMPARE(g.doc->Ent.at(0).x, top);
}

// A search box's frame computes its heights from the font size: the largest size read is drawn at the
// largest font size, and saved back as it was read.
void TestMenuFile::searchBoxAtTheIntegerEndIsDrawnAtTheLargestFont()
{
    DocumentFixture f;
    QVERIFY(f.doc->FileOpen(fixture("overflow-search-box.krd")));
    QCOMPARE(f.doc->EntKenN, 1);
    TKFrame *frame = f.doc->EntKen.at(0);
    QCOMPARE(frame->ComboBox1->font().pointSize(), ElementProps::kMaxFontPoints);
    // Rows are 2 * size + 6 high, the same formula that gives 26 for size 10 in the search box
    // tests.
    QCOMPARE(frame->Edit1->height(), 2 * ElementProps::kMaxFontPoints + 6);
    QVERIFY(f.doc->FileSave(path("search-box.krd")).ok());
    QStringList lines;
    QVERIFY(TextFile::readLines(path("search-box.krd"), lines));
    QCOMPARE(lines.value(6), QStringLiteral("2147483647"));
}

// A page count is read as one line but builds pages; it is capped, and the strip, built without
// measuring each tab on every insert, still ends up with measured tabs.
void TestMenuFile::manyTabPagesAreCappedAndMeasured()
{
    DocumentFixture f;
    QVERIFY(f.doc->FileOpen(fixture("many-tab-pages.krd")));
    QCOMPARE(f.doc->EntTabN, 3);
    ElementTabs *tabs = f.doc->EntTab.at(2);
    QCOMPARE(tabs->count(), 1000);
    // Page names join the tab control's number and the page number: the third control's thousandth
    // page is TB3_1000.
    QCOMPARE(tabs->widget(999)->objectName(), QStringLiteral("TB3_1000"));
    QTabBar plain;
    plain.setStyle(tabs->tabBar()->style()); // the element's compact tab metrics
    plain.setFont(tabs->tabBar()->font());
    plain.addTab(QStringLiteral("頁"));
    // A plain tab bar with the same style and font measures one tab; if the strip's tabs had not
    // been measured, the element's tab would not match that size.
    QCOMPARE(tabs->tabBar()->tabRect(1).size(), plain.sizeHint());
}

QTEST_MAIN(TestMenuFile)
#include "tst_menufile.moc"

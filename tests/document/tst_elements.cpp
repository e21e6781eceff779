// Tests of element construction, lookups by name, extent and resizing, and how presses reach the document.
#include "document/ElementText.h"
#include "document/TKFrame.h"
#include "support/DocumentFixture.h"
#include "support/Patience.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QToolButton>

// Each private slot is one QtTest case, and each _data slot feeds rows to the slot of the same
// name without the suffix.
class TestElements : public QObject
{
    Q_OBJECT
private slots:
    void namesCountEveryCreation();
    void parentAndPlace_data();
    void parentAndPlace();
    void tabPages_data();
    void tabPages();
    void treeFromText_data();
    void treeFromText();
    void treeScrollsSidewaysOnlyForAWideNode_data();
    void treeScrollsSidewaysOnlyForAWideNode();
    void tableCellsCutTextAtTheirEdge();
    void pictures_data();
    void pictures();
    void pictureThatCannotBeShownKeepsItsElement_data();
    void pictureThatCannotBeShownKeepsItsElement();
    void lookupByName_data();
    void lookupByName();
    void extent_data();
    void extent();
    void resizeSkipsTextsAndDeletedRows();
    void listPressSeesPressedItem();
    void treeAndGridPressesSeeCurrentEntry();
    void doubleClickInDisplayModeRunsTwice();
    void editModeDoubleAndRightPressesOpenDialogs();
    void tightCaptionsShowAsOnClassicControls();
    void focusedElementsShowAFocusFrame_data();
    void focusedElementsShowAFocusFrame();
};

namespace {
// Every node of a tree in display order, each indented by one "-" per level.
QStringList treeShape(const QTreeWidget *tree)
{
    QStringList out;
    // std::function lets the lambda call itself through the captured reference, which a lambda
    // held in auto could not.
    std::function<void(const QTreeWidgetItem *, int)> walk = [&](const QTreeWidgetItem *item, int depth) {
        out.append(QString(depth, u'-') + item->text(0));
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    // Top-level nodes start at depth 0, so they carry no dash.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return out;
}

// A double click as the window system delivers it: press, release, double click, release.
void doubleClick(QWidget *w, QPoint p)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, p);
    QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    QTest::mouseRelease(w, Qt::LeftButton, {}, p);
}

// Writes the bytes whole to path; QVERIFY returns from this helper only, so the calling test
// carries on after a failed open, and the file is closed when f goes out of scope.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray imageBytes(const char *format)
{
    // A 6 by 4 red image is encoded in the given format, so each row's file holds real contents of
    // its kind; if Qt has no writer for the format the bytes stay empty.
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A 1 by 1 GIF (Qt reads GIF but cannot write it).
QByteArray gifBytes()
{
    return QByteArray::fromHex(
        "47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");
}

// Bytes for the wmf row of pictures_data, a file that must be kept though no picture is drawn.
QByteArray wmfBytes()
{
    QByteArray b = QByteArray::fromHex("d7cdc69a");
    b.append(18, '\0');
    return b;
}

QByteArray emfBytes()
{
    // 88 bytes, zero except the ones set below, for the emf row, which is likewise kept but not
    // drawn.
    QByteArray b(88, '\0');
    b[0] = 1;
    b.replace(40, 4, " EMF");
    return b;
}
} // namespace

void TestElements::namesCountEveryCreation()
{
    DocumentFixture f;
    TFormData &d = *f.doc;
    // A fresh document has no rows and an extent of 10 across.
    QCOMPARE(d.EntN, 0);
    QCOMPARE(d.MaxX, 10);
    QCOMPARE(d.AddDataText(8, 8, 12, 0, QStringLiteral("a"), 0), 0);
    // Deleting row 0 does not free its name: the next text goes to row 1 and is named LA2, and
    // EntTextN counts both.
    d.DataDelete(0);
    QCOMPARE(d.AddDataText(8, 8, 12, 0, QStringLiteral("b"), 0), 1);
    QCOMPARE(f.ctl(0)->objectName(), QStringLiteral("LA1"));
    QCOMPARE(f.ctl(1)->objectName(), QStringLiteral("LA2"));
    QCOMPARE(d.EntTextN, 2);
    // A deleted row keeps its entry, with its kind stored negated.
    QCOMPARE(d.Ent.at(0).tp, -KindText);

    // DataFree must reset ClpEnt to -1, and rows then start again at 0.
    d.ClpEnt = 1;
    d.DataFree();
    QCOMPARE(d.ClpEnt, -1);
    QCOMPARE(d.AddDataBtn(8, 8, 80, 30, 12, QStringLiteral("x"), 0), 0);
    d.DataDelete(0);
    QCOMPARE(d.AddDataBtn(8, 8, 80, 30, 12, QStringLiteral("y"), 0), 1);
    QCOMPARE(f.ctl(0)->objectName(), QStringLiteral("BT1"));
    QCOMPARE(f.ctl(1)->objectName(), QStringLiteral("BT2"));
    // no counts from 0 within the kind, so the second button has 1, and with nothing selected pa
    // is the page.
    QCOMPARE(d.Ent.at(1).no, 1);
    QCOMPARE(d.Ent.at(1).pa, f.page);
}

// What is selected: 0 nothing, 1 a panel, 2 a text on the page, 3 a deleted panel, 4 a tab control
// showing its second page, 5 a scroll box, 6 a group.
void TestElements::parentAndPlace_data()
{
    // The asked point is passed to AddDataBText for a 20 by 20 element; placed is where it must
    // end up.
    QTest::addColumn<int>("selected");
    QTest::addColumn<QPoint>("asked");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QPoint>("placed");
    // With nothing selected the point is taken as asked, even far beyond the page.
    QTest::newRow("nothing selected") << 0 << QPoint(5000, 5000) << "Panel1" << QPoint(5000, 5000);
    // A selected panel becomes the parent and the point is pulled inside it: in a 100 by 100 panel
    // both 5000s become 84.
    QTest::newRow("into panel") << 1 << QPoint(5000, 5000) << "PA1" << QPoint(84, 84);
    // Only large values are pulled in; negative ones stay.
    QTest::newRow("negative stays") << 1 << QPoint(-7, -3) << "PA1" << QPoint(-7, -3);
    // A selected text is no container, so the page is the parent, yet the point is still pulled
    // in, to 784 by 584.
    QTest::newRow("text selected") << 2 << QPoint(5000, 5000) << "Panel1" << QPoint(784, 584);
    // A selected panel that has been deleted is passed over too: the page is the parent and the
    // point is pulled in.
    QTest::newRow("deleted panel") << 3 << QPoint(5000, 5000) << "Panel1" << QPoint(784, 584);
    QTest::newRow("scroll box") << 5 << QPoint(5000, 5000) << "SC1" << QPoint(84, 84);
    // In a group only the coordinate that lies outside changes: x 50 stays, y becomes 84.
    QTest::newRow("group") << 6 << QPoint(50, 5000) << "GR1" << QPoint(50, 84);
}

void TestElements::parentAndPlace()
{
    QFETCH(int, selected);
    QFETCH(QPoint, asked);
    DocumentFixture f;
    TFormData &d = *f.doc;
    // Values not listed leave SelEnt untouched.
    switch (selected) {
    case 1: d.SelEnt = d.AddDataPanel(8, 8, 100, 100, 0); break;
    case 2: d.SelEnt = d.AddDataText(8, 8, 12, 0, QStringLiteral("t"), 0); break;
    case 3:
        d.SelEnt = d.AddDataPanel(8, 8, 100, 100, 0);
        d.DataDelete(d.SelEnt);
        break;
    case 5: d.SelEnt = d.AddDataScr(8, 8, 100, 100, 0); break;
    case 6: d.SelEnt = d.AddDataGrp(8, 8, 100, 100, 12, 0, QStringLiteral("g")); break;
    default: break;
    }
    QFETCH(QString, parent);
    QFETCH(QPoint, placed);
    const int n = d.AddDataBText(asked.x(), asked.y(), 20, 20, 12, 0, 0, QStringLiteral("x"), 0);
    QCOMPARE(f.parentOf(n), parent);
    // Stored place, widget place and stored parent must all agree, the stored pa being the very
    // parent widget.
    QCOMPARE(QPoint(d.Ent.at(n).x, d.Ent.at(n).y), placed);
    QCOMPARE(f.ctl(n)->pos(), placed);
    QCOMPARE(d.Ent.at(n).pa, f.ctl(n)->parentWidget());
}

void TestElements::tabPages_data()
{
    QTest::addColumn<QString>("captions");
    QTest::addColumn<int>("n");
    QTest::addColumn<QStringList>("pages");
    const QString three = QStringLiteral("タブ1|タブ2|タブ3");
    QTest::newRow("three") << three << 3 << QStringList{"タブ1", "タブ2", "タブ3"};
    // With more pages than captions the last caption repeats.
    QTest::newRow("last repeats") << three << 5 << QStringList{"タブ1", "タブ2", "タブ3", "タブ3", "タブ3"};
    QTest::newRow("one") << three << 1 << QStringList{"タブ1"};
    QTest::newRow("none") << three << 0 << QStringList{};
    // With no captions every page's text is empty.
    QTest::newRow("empty captions") << QString() << 2 << QStringList{"", ""};
    // The empty part after the bar is a caption of its own, and it is the one that repeats.
    QTest::newRow("empty after bar") << QStringLiteral("A|") << 3 << QStringList{"A", "", ""};
}

void TestElements::tabPages()
{
    QFETCH(QString, captions);
    QFETCH(int, n);
    QFETCH(QStringList, pages);
    DocumentFixture f;
    // The panel takes row 0, so the tab control sits in row 1 yet is EntTab's first entry; the
    // check below ties the two together.
    f.doc->AddDataPanel(0, 0, 10, 10, 0);
    const int row = f.doc->AddDataTab(8, 8, 200, 100, 12, 2, n, captions);
    auto *tab = f.doc->EntTab.at(0);
    QCOMPARE(f.ctl(row), tab);
    QCOMPARE(tab->tabPosition(), QTabWidget::West);
    // The hint keeps the caption text exactly as passed, not the page texts built from it.
    QCOMPARE(ElementProps::hint(tab), captions);
    QStringList shown;
    for (int i = 0; i < tab->count(); ++i) {
        shown.append(tab->tabText(i));
        // Page names count from 1.
        QCOMPARE(tab->widget(i)->objectName(), QStringLiteral("TB1_%1").arg(i + 1));
    }
    QCOMPARE(shown, pages);
    // With no pages there is no current page, so the index is -1.
    QCOMPARE(tab->currentIndex(), pages.isEmpty() ? -1 : 0);
}

void TestElements::treeFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shape");
    // One blank of indentation is one level deeper.
    QTest::newRow("levels") << "A\r\n B\r\n  C\r\nD" << QStringList{"A", "-B", "--C", "D"};
    // A tab counts like a blank, and a line may step back a level.
    QTest::newRow("tabs, back one level") << "A\r\n\tB\r\n\t\tC\r\n\tD" << QStringList{"A", "-B", "--C", "-D"};
    // A line more than one level deeper than the one before ends the tree there; it and everything
    // after it are dropped.
    QTest::newRow("two deeper stops") << "A\r\n  B\r\nC" << QStringList{"A"};
    // The jump need not come on the second line; the nodes before it stay.
    QTest::newRow("jump later stops") << "A\r\n B\r\n   X\r\nC" << QStringList{"A", "-B"};
    // A full-width space is not indentation and stays part of the text.
    QTest::newRow("full-width space is text") << "A\r\n\u3000B" << QStringList{"A", "\u3000B"};
    // Indentation on the first line is dropped and the node goes to the top.
    QTest::newRow("first line indented") << "  A\r\nB\r\n C" << QStringList{"A", "B", "-C"};
    // Bare LF breaks work too, and a final break adds no empty node.
    QTest::newRow("LF only, final break") << "A\n B\n" << QStringList{"A", "-B"};
    // An empty line between nodes becomes a node with empty text.
    QTest::newRow("empty line is a node") << "A\r\n\r\nB" << QStringList{"A", "", "B"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestElements::treeFromText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, shape);
    DocumentFixture f;
    QVERIFY(f.doc->AddDataTree(8, 8, 100, 100, 12, 0, 0xFFFFFF, text) >= 0);
    const ElementTree *tree = f.doc->EntTree.at(0);
    QCOMPARE(treeShape(tree), shape);
    QCOMPARE(ElementProps::hint(tree), text);
    // The first top-level node starts out current, and with no nodes there is none.
    QCOMPARE(tree->currentItem(), tree->topLevelItemCount() ? tree->topLevelItem(0) : nullptr);
    // A first node with children starts expanded.
    if (tree->topLevelItemCount() && tree->topLevelItem(0)->childCount())
        QVERIFY(tree->topLevelItem(0)->isExpanded());
}

void TestElements::treeScrollsSidewaysOnlyForAWideNode_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("empty, narrow") << 60 << QString() << false;
    QTest::newRow("empty, insert default") << 100 << QString() << false;
    QTest::newRow("short nodes") << 100 << QStringLiteral("見出し\r\n 8:線") << false;
    QTest::newRow("a node wider than the tree") << 100 << QStringLiteral("12:とても長い外部変形の名前です") << true;
}

void TestElements::treeScrollsSidewaysOnlyForAWideNode()
{
    QFETCH(int, width);
    QFETCH(QString, text);
    QFETCH(bool, scrolls);
    DocumentFixture f;
    QVERIFY(f.doc->AddDataTree(8, 8, width, 100, 12, 0, 0xFFFFFF, text) >= 0);
    const ElementTree *tree = f.doc->EntTree.at(0);
    // The scroll bar shows only after layout runs in the event loop, so the check is retried until
    // it matches or kPatienceMs passes.
    QTRY_COMPARE_WITH_TIMEOUT(tree->horizontalScrollBar()->isVisible(), scrolls, kPatienceMs);
}

// A long text ends where the cell ends, as much of it shown as fits; no "…" and no second line.
void TestElements::tableCellsCutTextAtTheirEdge()
{
    DocumentFixture f;
    QVERIFY(f.doc->AddDataMat(8, 8, 200, 100, 1, 2, 2, 12, 0, 0xFFFFFF, QString()) >= 0);
    const ElementGrid *grid = f.doc->EntMat.at(0);
    QCOMPARE(grid->textElideMode(), Qt::ElideNone);
    QVERIFY(!grid->wordWrap());
}

void TestElements::pictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("bmp") << "a.bmp" << imageBytes("bmp") << true;
    QTest::newRow("png") << "a.png" << imageBytes("png") << true;
    // The extension is matched regardless of case.
    QTest::newRow("jpeg, upper case") << "a.JPG" << imageBytes("jpeg") << true;
    QTest::newRow("jpeg") << "a.jpeg" << imageBytes("jpeg") << true;
    QTest::newRow("gif") << "a.gif" << gifBytes() << true;
    QTest::newRow("ico") << "a.ico" << imageBytes("ico") << true;
    QTest::newRow("tif") << "a.tif" << imageBytes("tiff") << true;
    QTest::newRow("tiff") << "a.tiff" << imageBytes("tiff") << true;
    // wmf and emf files are kept as the hint but draw no picture.
    QTest::newRow("wmf kept") << "a.wmf" << wmfBytes() << false;
    QTest::newRow("emf kept") << "a.EMF" << emfBytes() << false;
}

void TestElements::pictures()
{
    QFETCH(QString, name);
    QFETCH(bool, drawn);
    // QTemporaryDir removes the file and the directory when the case ends.
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFETCH(QByteArray, bytes);
    writeBytes(path, bytes);
    DocumentFixture f;
    // The first element takes row 0.
    QCOMPARE(f.doc->AddDataImage(8, 8, 64, 64, true, false, path, 9), 0);
    const PictureBox *box = f.doc->EntImage.at(0);
    QCOMPARE(ElementProps::hint(box), path);
    // The tooltip stays empty even though the path is known.
    QVERIFY(box->toolTip().isEmpty());
    QCOMPARE(!box->picture().isNull(), drawn);
    QCOMPARE(ElementProps::tag(box), 9);
    // The two flags given at creation come back as stretch on and proportional off.
    QVERIFY(box->stretch());
    QVERIFY(!box->proportional());
}

void TestElements::pictureThatCannotBeShownKeepsItsElement_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // nothing written when empty
    QTest::addColumn<QString>("logged");
    // The file's contents do not match its extension, so it is kept but not drawn.
    QTest::newRow("png named bmp") << "b.bmp" << imageBytes("png") << "cannot be read as its extension says";
    QTest::newRow("text named wmf") << "b.wmf" << QByteArray("hello") << "cannot be read as its extension says";
    // An extension of no picture kind gets the same message as a mismatch.
    QTest::newRow("other extension") << "a.txt" << imageBytes("png") << "cannot be read as its extension says";
    // A file that does not exist gets a message of its own.
    QTest::newRow("missing file") << "gone.bmp" << QByteArray() << "not found";
}

// The element stays with its file name, number and size, shows a frame with the file's name, and the log
// says why there is no picture.
void TestElements::pictureThatCannotBeShownKeepsItsElement()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, logged);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (!bytes.isEmpty())
        writeBytes(path, bytes);
    DocumentFixture f;
    // ignoreMessage must be set before the call that logs; the pattern is the expected words,
    // anything, then the path escaped so its dots match literally, and QtTest fails the case if no
    // such warning arrives.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(logged + QStringLiteral(".*") + QRegularExpression::escape(path)));
    QCOMPARE(f.doc->AddDataImage(8, 8, 40, 30, false, false, path, 7), 0);
    const PictureBox *box = f.doc->EntImage.at(0);
    QCOMPARE(f.ctl(0)->objectName(), QStringLiteral("IM1"));
    QCOMPARE(ElementProps::hint(box), path);
    QCOMPARE(ElementProps::tag(box), 7);
    QCOMPARE(box->size(), QSize(40, 30));
    QVERIFY(box->picture().isNull());
    // The placeholder shows the file name alone, without the directory.
    QCOMPARE(box->placeholderText(), name);
}

void TestElements::lookupByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("tp");
    QTest::addColumn<int>("no");
    // Rows: 0 LA1 (deleted), 1 LA2, 2 TA1, 3 TA2, 4 PA1.
    QTest::newRow("live text") << "LA2" << 1 << 1 << 1;
    // A deleted row is not found, though kind and number are still read from the name.
    QTest::newRow("deleted text") << "LA1" << -1 << 1 << 0;
    // A page maps to its tab control's row, with the kind of a tab control.
    QTest::newRow("tab page") << "TB2_3" << 3 << 103 << 1;
    QTest::newRow("tab control") << "TA1" << 2 << 103 << 0;
    QTest::newRow("panel") << "PA1" << 4 << 100 << 0;
    // The page itself gives no row, kind 0 and number 0.
    QTest::newRow("page") << "Panel1" << -1 << 0 << 0;
    // The number is read from the name less one, even when no such element exists.
    QTest::newRow("unknown number") << "PA9" << -1 << 100 << 8;
    // With no digits the number is -1.
    QTest::newRow("no number") << "PA" << -1 << 100 << -1;
}

void TestElements::lookupByName()
{
    QFETCH(QString, name);
    QFETCH(int, row);
    QFETCH(int, tp);
    QFETCH(int, no);
    DocumentFixture f;
    TFormData &d = *f.doc;
    d.AddDataText(0, 0, 12, 0, QStringLiteral("a"), 0);
    d.AddDataText(0, 0, 12, 0, QStringLiteral("b"), 0);
    d.AddDataTab(0, 0, 50, 50, 12, 0, 3, QString());
    d.AddDataTab(0, 0, 50, 50, 12, 0, 3, QString());
    d.AddDataPanel(0, 0, 50, 50, 0);
    d.DataDelete(0);
    QWidget named;
    named.setObjectName(name);
    // 99 matches no expected value, so each output must really be written.
    int foundRow = 99;
    int foundTp = 99;
    int foundNo = 99;
    d.GetEntNo(&named, foundRow, foundTp, foundNo);
    QCOMPARE(foundRow, row);
    QCOMPARE(foundTp, tp);
    QCOMPARE(foundNo, no);
    // GetEntN goes the other way, from kind and number to row: the second tab control is row 3.
    QCOMPARE(d.GetEntN(103, 1), 3);
    // The text with number 0 was deleted, so no row is found.
    QCOMPARE(d.GetEntN(1, 0), -1);
}

// Layouts: 0 empty, 1 everything deleted, 2 a button, 3 a panel holding a far text, 4 an element
// left of the page, 5 elements beyond a deleted one.
void TestElements::extent_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QSize>("extent");
    // The extent never drops below 10 by 10.
    QTest::newRow("empty") << 0 << QSize(10, 10);
    QTest::newRow("all deleted") << 1 << QSize(10, 10);
    // The extent is the far edges: 8 + 80 by 8 + 30.
    QTest::newRow("button") << 2 << QSize(88, 38);
    // Expected 108 by 108, the panel's own far edges at 8 + 100.
    QTest::newRow("panel with text") << 3 << QSize(108, 108);
    // The element's x edge, -50 + 40, is below the minimum of 10, while its y edge is 5 + 30.
    QTest::newRow("negative place") << 4 << QSize(10, 35);
    // The deleted 900 by 900 button is ignored, leaving 10 + 50 by 20 + 50.
    QTest::newRow("deleted ignored") << 5 << QSize(60, 70);
}

void TestElements::extent()
{
    QFETCH(int, layout);
    QFETCH(QSize, extent);
    DocumentFixture f;
    TFormData &d = *f.doc;
    switch (layout) {
    case 1:
        d.AddDataBtn(8, 8, 500, 500, 12, QString(), 0);
        d.DataDelete(0);
        break;
    case 2: d.AddDataBtn(8, 8, 80, 30, 12, QString(), 0); break;
    case 3:
        d.SelEnt = d.AddDataPanel(8, 8, 100, 100, 0);
        d.AddDataText(90, 90, 12, 0, QStringLiteral("far"), 0);
        break;
    case 4: d.AddDataBText(-50, 5, 40, 30, 12, 0, 0, QString(), 0); break;
    case 5:
        d.AddDataBtn(0, 0, 900, 900, 12, QString(), 0);
        d.AddDataBtn(10, 20, 50, 50, 12, QString(), 0);
        d.DataDelete(0);
        break;
    default: break;
    }
    // MaxX and MaxY hold the extent only after DataMax recomputes it.
    d.DataMax();
    QCOMPARE(QSize(d.MaxX, d.MaxY), extent);
}

void TestElements::resizeSkipsTextsAndDeletedRows()
{
    DocumentFixture f;
    TFormData &d = *f.doc;
    const int text = d.AddDataText(8, 8, 12, 0, QStringLiteral("文字"), 0);
    const int panel = d.AddDataPanel(8, 8, 100, 100, 0);
    const int gone = d.AddDataBtn(8, 8, 80, 30, 12, QString(), 0);
    d.DataDelete(gone);
    const QRect textPlace = f.ctl(text)->geometry();
    // -1 and EntN lie one outside each end of the rows; like the text and the deleted row, they
    // must change nothing.
    for (int n : {text, gone, -1, d.EntN})
        d.DataResize(n, 1, 2, 3, 4);
    QCOMPARE(f.ctl(text)->geometry(), textPlace);
    // The deleted row's widget keeps the place it was made with.
    QCOMPARE(f.ctl(gone)->geometry(), QRect(8, 8, 80, 30));
    d.DataResize(panel, 20, 30, 40, 50);
    QCOMPARE(f.ctl(panel)->geometry(), QRect(20, 30, 40, 50));
    const TEntList &e = d.Ent.at(panel);
    // The stored row takes the new place as well as the widget.
    QCOMPARE(QRect(e.x, e.y, e.w, e.h), QRect(20, 30, 40, 50));
}

void TestElements::listPressSeesPressedItem()
{
    DocumentFixture f(true);
    // ElementText::joined makes one text holding the three entries, as the count of 3 confirms.
    const QString items = ElementText::joined({"12:寸法線", "見出し", " 7:文字 "});
    f.doc->AddDataList(8, 8, 150, 150, 12, 0, 0xFFFFFF, items);
    ElementListBox *list = f.doc->EntList.at(0);
    QCOMPARE(list->count(), 3);
    const auto press = [list](int row) {
        // A negative row presses near the bottom of the viewport, below the three entries.
        const QPoint p =
            row < 0 ? QPoint(5, list->viewport()->height() - 3) : list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
    };
    press(0);
    press(1);
    press(2);
    // The heading gives 0 and runs nothing; " 7:文字 " is read as 7 despite its blanks.
    QCOMPARE(f.host.looked, (QList<int>{12, 7}));
    press(-1); // blank area: the current item stays and runs again
    QCOMPARE(f.host.looked, (QList<int>{12, 7, 7}));
    // The run of 7 is recorded in ran as "bat7".
    QCOMPARE(f.host.ran.last(), QStringLiteral("bat7"));
}

void TestElements::treeAndGridPressesSeeCurrentEntry()
{
    DocumentFixture f(true);
    TFormData &d = *f.doc;
    d.AddDataTree(8, 8, 150, 150, 12, 0, 0xFFFFFF, QStringLiteral("見出し\r\n 8:線"));
    d.AddDataMat(200, 8, 200, 100, 1, 2, 2, 12, 0, 0xFFFFFF, QString());
    ElementTree *tree = d.EntTree.at(0);
    ElementGrid *grid = d.EntMat.at(0);
    // Only cell (1, 1) holds a number.
    grid->setItem(1, 1, new QTableWidgetItem(QStringLiteral("21:面積")));

    const QTreeWidgetItem *child = tree->topLevelItem(0)->child(0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(child).center());
    // The press below the nodes runs the child again as the current entry.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(5, tree->viewport()->height() - 3));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(1, 1)).center());
    // Cell (0, 0) has no item, so this press records nothing and the result stays 8, 8, 21.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, 10)); // an empty cell
    QCOMPARE(f.host.looked, (QList<int>{8, 8, 21}));
}

void TestElements::doubleClickInDisplayModeRunsTwice()
{
    DocumentFixture f(true);
    f.doc->AddDataBtn(8, 8, 80, 30, 12, QStringLiteral("ボタン"), 15);
    f.doc->AddDataText(8, 60, 12, 0, QStringLiteral("文字"), 3);
    // Each element gets a double click and then a right press; only the double clicks record, two
    // runs each.
    for (int row : {0, 1}) {
        doubleClick(f.ctl(row), QPoint(5, 5));
        QTest::mouseClick(f.ctl(row), Qt::RightButton, {}, QPoint(5, 5));
    }
    QCOMPARE(f.host.looked, (QList<int>{15, 15, 3, 3}));
    QVERIFY(f.host.dialogs.isEmpty());
    // Display mode opens no dialog and selects nothing.
    QCOMPARE(f.doc->SelEnt, -1);
}

void TestElements::editModeDoubleAndRightPressesOpenDialogs()
{
    // Built without true, so presses here open dialogs instead of running.
    DocumentFixture f;
    TFormData &d = *f.doc;
    const int text = d.AddDataText(8, 8, 12, 0, QStringLiteral("文字"), 0);
    const int button = d.AddDataBtn(100, 8, 80, 30, 12, QStringLiteral("ボタン"), 0);
    d.AddDataTab(8, 100, 200, 100, 12, 0, 2, QStringLiteral("a|b"));
    const int list = d.AddDataList(300, 8, 100, 100, 12, 0, 0xFFFFFF, QStringLiteral("x"));
    // A double click opens every kind's settings, a button's and a tab control's (on its tabs) too.
    doubleClick(f.ctl(text), QPoint(3, 3));
    doubleClick(f.ctl(button), QPoint(3, 3));
    // dialogs records the object name of each element whose settings opened.
    QCOMPARE(f.host.dialogs, (QStringList{"LA1", "BT1"}));
    // A double click also selects the element.
    QCOMPARE(d.SelEnt, button);
    // The tab control's dialog opens from its tab bar.
    doubleClick(d.EntTab.at(0)->elementTabBar(), QPoint(5, 5));
    QCOMPARE(f.host.dialogs, (QStringList{"LA1", "BT1", "TA1"}));
    QTest::mouseClick(f.ctl(button), Qt::RightButton, {}, QPoint(3, 3));
    QTest::mouseClick(d.EntTab.at(0)->widget(0), Qt::RightButton, {}, QPoint(3, 3));
    QTest::mouseClick(d.EntList.at(0)->viewport(), Qt::RightButton, {}, QPoint(3, 3));
    // A right press opens the same dialog: on a page it is the tab control's, on the list's
    // viewport the list's.
    QCOMPARE(f.host.dialogs, (QStringList{"LA1", "BT1", "TA1", "BT1", "TA1", "LS1"}));
    QCOMPARE(d.SelEnt, list);
    // The last right press selects the list and sets SelBoxF.
    QVERIFY(d.SelBoxF);
    // Nothing ran in edit mode.
    QVERIFY(f.host.looked.isEmpty());
}

// A menu laid out for the compact controls of classic Windows looks as designed, at each element's stored size.
void TestElements::tightCaptionsShowAsOnClassicControls()
{
    DocumentFixture f(true);
    TFormData &d = *f.doc;
    const QString caption = QStringLiteral("円弧を描く");
    const int button = d.AddDataBtn(8, 30, 80, 24, 12, caption, 1);
    const int list =
        d.AddDataList(100, 8, 64, 64, 9, 0, 0xFFFFFF, ElementText::joined({"1:寸法線", "2:円弧", "3:建具", "4:文字"}));
    const int tree = d.AddDataTree(176, 8, 64, 64, 9, 0, 0xFFFFFF, ElementText::joined({"図面", "\t平面", "\t断面"}));
    const int tab = d.AddDataTab(252, 8, 100, 64, 9, 0, 2, QStringLiteral("平面図|断面図"));
    // Each widget has exactly the stored width and height.
    for (int n : {button, list, tree, tab})
        QCOMPARE(f.ctl(n)->size(), QSize(d.Ent.at(n).w, d.Ent.at(n).h));

    // The caption is cut by nothing but the button's own edges.
    auto *b = static_cast<QPushButton *>(f.ctl(button));
    QStyleOptionButton option;
    option.initFrom(b);
    // The contents rectangle from the button's style equals its whole rectangle, so no margin eats
    // into the caption.
    QCOMPARE(b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b), b->rect());

    // Every entry shows, each as high as the font.
    auto *l = static_cast<QListWidget *>(f.ctl(list));
    const int listFont = QFontMetrics(l->font()).height();
    // Each list row is exactly the font's height, so the fourth row must still end inside the
    // 64-pixel viewport, as checked next.
    QCOMPARE(l->visualItemRect(l->item(0)).height(), listFont);
    QVERIFY(l->visualItemRect(l->item(3)).bottom() < l->viewport()->height());
    auto *t = static_cast<QTreeWidget *>(f.ctl(tree));
    const QTreeWidgetItem *last = t->topLevelItem(0)->child(1);
    // The tree's rows likewise match the font height, and its second child must end inside the
    // viewport.
    QCOMPARE(t->visualItemRect(last).height(), QFontMetrics(t->font()).height());
    QVERIFY(t->visualItemRect(last).bottom() < t->viewport()->height());

    // Both tabs fit the control's width, so the tab strip does not scroll.
    QTabBar *bar = static_cast<QTabWidget *>(f.ctl(tab))->tabBar();
    // Tab sizes settle after layout in the event loop, so the check is retried up to kPatienceMs.
    QTRY_VERIFY_WITH_TIMEOUT(bar->tabRect(1).right() < f.ctl(tab)->width(), kPatienceMs);
    // QTabBar's scroll arrows are QToolButton children; none may be visible.
    for (const QToolButton *scroll : bar->findChildren<QToolButton *>())
        QVERIFY(!scroll->isVisible());
}

void TestElements::focusedElementsShowAFocusFrame_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("text") << int(KindText);
    QTest::newRow("tree") << int(KindTree);
    QTest::newRow("list") << int(KindList);
}

// The frame shows however the focus came, also before the keyboard was used.
void TestElements::focusedElementsShowAFocusFrame()
{
    QFETCH(int, kind);
    DocumentFixture f(true);
    TFormData &d = *f.doc;
    // The button takes row 0 so the focus has somewhere to be before the element under test gets
    // it.
    d.AddDataBtn(8, 100, 80, 24, 9, QStringLiteral("別"), 0);
    const QString items = ElementText::joined({"図面", "\t平面"});
    const int n = kind == KindText   ? d.AddDataText(8, 8, 12, 0, QStringLiteral("文字"), 1)
                  : kind == KindTree ? d.AddDataTree(8, 8, 80, 80, 9, 0, 0xFFFFFF, items)
                                     : d.AddDataList(8, 8, 80, 80, 9, 0, 0xFFFFFF, items);
    f.window.activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(f.window.isActiveWindow(), kPatienceMs);
    // MouseFocusReason gives the focus as a click would, with no key pressed.
    f.ctl(0)->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(f.ctl(0)->hasFocus(), kPatienceMs);
    // The picture grabbed without focus is the baseline; any difference after focusing counts as
    // the frame.
    const QImage unfocused = f.ctl(n)->grab().toImage();
    f.ctl(n)->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(f.ctl(n)->hasFocus(), kPatienceMs);
    QVERIFY(f.ctl(n)->grab().toImage() != unfocused);
}

// QTEST_MAIN supplies main; the .moc include is needed for the Q_OBJECT class declared in this
// file.
QTEST_MAIN(TestElements)
#include "tst_elements.moc"

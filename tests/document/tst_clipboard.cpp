// Tests of deletion and of the document's clipboard: copies of elements and of containers with contents.
#include "common/TextFile.h"
#include "support/DocumentFixture.h"

#include <QTemporaryDir>

#include <algorithm>

Q_DECLARE_METATYPE(ElementValues)

class TestClipboard : public QObject
{
    Q_OBJECT
private slots:
    void deletingAContainerDeletesItsContents_data();
    void deletingAContainerDeletesItsContents();
    void pasteRepeatsAtTheSamePlace();
    void pasteIntoSelectedContainerIsLimited();
    void cutPanelPastesWithItsTexts();
    void copiedPanelFillsSelectedPanel();
    void tabContentsGoToPagesOfTheSameNumber();
    void elementDeletedInsideComesBackWithItsContainer();
    void copiesTakeCurrentAttributes_data();
    void copiesTakeCurrentAttributes();
    void nothingToPaste();

private:
    // Holds no file: the picture of an image element that is gone.
    QTemporaryDir m_noPictures;
};

namespace {
// Rows lying in the control named holder, as "name x,y" (holder is a container or tab page name).
QStringList contentsOf(const DocumentFixture &f, const QString &holder)
{
    QStringList out;
    for (int i = 0; i < f.doc->EntN; ++i)
        if (f.doc->Ent.at(i).tp > 0 && f.doc->Ent.at(i).tp < 100 && f.parentOf(i) == holder)
            out.append(QStringLiteral("%1 %2,%3").arg(f.ctl(i)->objectName()).arg(f.ctl(i)->x()).arg(f.ctl(i)->y()));
    return out;
}

int text(TFormData &d, int x, int y)
{
    return d.AddDataText(x, y, 12, 0, QStringLiteral("t"), 0);
}

// Where an element's x stands in its saved block, y following it: after the kind's line and what the kind saves
// before its position (the transform number of kinds 1 to 4).
qsizetype positionLine(const ElementKind &kind)
{
    return 1 + (std::ranges::find(kind.fields, MenuField::X) - kind.fields.begin());
}
} // namespace

void TestClipboard::deletingAContainerDeletesItsContents_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("panel") << int(KindPanel);
    QTest::newRow("group") << int(KindGroup);
    QTest::newRow("scroll box") << int(KindScroll);
    QTest::newRow("tab control") << int(KindTab);
}

void TestClipboard::deletingAContainerDeletesItsContents()
{
    QFETCH(int, kind);
    DocumentFixture f;
    TFormData &d = *f.doc;
    const int outside = text(d, 300, 300);
    // Each kind takes what it has of these: a group its caption, a tab control its two pages.
    const ElementValues container{
        .x = 8, .y = 8, .w = 200, .h = 200, .siz = 12, .pages = 2, .txt = QStringLiteral("g"), .exp = {}, .lines = {}};
    const int c = elementKind(kind)->create(d, container);
    d.SelEnt = c;
    const int first = text(d, 5, 5);
    if (kind == KindTab)
        d.EntTab.at(0)->setCurrentIndex(1);
    const int second = d.AddDataBtn(20, 20, 40, 20, 12, QString(), 0);
    d.DataDelete(second);
    d.DataDelete(c);
    QCOMPARE(d.Ent.at(c).tp, -kind);
    QCOMPARE(d.Ent.at(first).tp, -KindText);
    QCOMPARE(d.Ent.at(second).tp, -KindButton); // deleted before: stays deleted
    QCOMPARE(d.Ent.at(outside).tp, KindText);
    QVERIFY(f.ctl(c)->isHidden() && f.ctl(first)->isHidden());
    d.DataDelete(c); // deleting again changes nothing
    QCOMPARE(d.Ent.at(c).tp, -kind);
    d.DataMax();
    QCOMPARE(QSize(d.MaxX, d.MaxY), QSize(300, 300) + f.ctl(outside)->size());
}

void TestClipboard::pasteRepeatsAtTheSamePlace()
{
    DocumentFixture f;
    TFormData &d = *f.doc;
    d.SelEnt = d.AddDataBtn(30, 40, 80, 30, 12, QStringLiteral("b"), 4);
    d.DataCopy();
    d.SelEnt = -1;
    for (int i = 0; i < 3; ++i)
        d.DataPaste();
    QCOMPARE(contentsOf(f, QStringLiteral("Panel1")),
             (QStringList{"BT1 30,40", "BT2 38,48", "BT3 38,48", "BT4 38,48"}));
    QCOMPARE(d.ClpEnt, 0);
}

void TestClipboard::pasteIntoSelectedContainerIsLimited()
{
    DocumentFixture f;
    TFormData &d = *f.doc;
    d.SelEnt = d.AddDataBtn(400, 300, 80, 30, 12, QStringLiteral("b"), 0);
    d.DataCopy();
    d.SelEnt = d.AddDataPanel(8, 8, 100, 100, 0);
    d.DataPaste();
    QCOMPARE(contentsOf(f, QStringLiteral("PA1")), QStringList{"BT2 84,84"});
    d.SelEnt = 0; // a non-container selected: onto the page, still limited to the page
    d.DataPaste();
    QCOMPARE(f.ctl(3)->pos(), QPoint(408, 308));
}

void TestClipboard::cutPanelPastesWithItsTexts()
{
    DocumentFixture f;
    TFormData &d = *f.doc;
    d.SelEnt = d.AddDataPanel(20, 30, 150, 150, 0);
    text(d, 10, 10);
    text(d, 40, 60);
    d.SelEnt = 0;
    d.DataCut();
    QCOMPARE(d.Ent.at(0).tp, -KindPanel);
    d.SelEnt = -1;
    d.DataPaste();
    QCOMPARE(d.SelEnt, 3);
    QCOMPARE(f.ctl(3)->objectName(), QStringLiteral("PA2"));
    QCOMPARE(f.ctl(3)->pos(), QPoint(28, 38));
    QCOMPARE(contentsOf(f, QStringLiteral("PA2")), (QStringList{"LA3 10,10", "LA4 40,60"}));
    QVERIFY(f.ctl(0)->isHidden() && f.ctl(1)->isHidden() && f.ctl(2)->isHidden());
}

void TestClipboard::copiedPanelFillsSelectedPanel()
{
    DocumentFixture f;
    TFormData &d = *f.doc;
    d.SelEnt = d.AddDataPanel(8, 8, 150, 150, 0);
    text(d, 10, 10);
    d.SelEnt = d.AddDataGrp(200, 8, 150, 150, 12, 0, QStringLiteral("g"));
    text(d, 60, 70);
    d.SelEnt = 0;
    d.DataCopy();
    d.SelEnt = 2;
    d.DataPaste();
    QCOMPARE(d.EntPanelN, 1);
    QCOMPARE(d.SelEnt, 2);
    QCOMPARE(contentsOf(f, QStringLiteral("GR1")), (QStringList{"LA2 60,70", "LA3 10,10"}));
}

void TestClipboard::tabContentsGoToPagesOfTheSameNumber()
{
    DocumentFixture f;
    TFormData &d = *f.doc;
    const int source = d.AddDataTab(8, 8, 200, 150, 12, 0, 3, QStringLiteral("a|b|c"));
    d.SelEnt = source;
    for (int page = 0; page < 3; ++page) {
        d.EntTab.at(0)->setCurrentIndex(page);
        text(d, 10 + page, 10);
    }
    const int target = d.AddDataTab(300, 8, 200, 150, 12, 0, 2, QStringLiteral("x|y"));
    d.SelEnt = source;
    d.DataCopy();
    d.SelEnt = target;
    d.DataPaste();
    QCOMPARE(contentsOf(f, QStringLiteral("TB2_1")), (QStringList{"LA4 10,10", "LA6 12,10"}));
    QCOMPARE(contentsOf(f, QStringLiteral("TB2_2")), QStringList{"LA5 11,10"});

    d.SelEnt = -1; // a fresh copy of the tab control with its three pages
    d.DataPaste();
    QCOMPARE(f.ctl(d.SelEnt)->objectName(), QStringLiteral("TA3"));
    QCOMPARE(d.EntTab.at(2)->count(), 3);
    QCOMPARE(contentsOf(f, QStringLiteral("TB3_3")), QStringList{"LA9 12,10"});
}

void TestClipboard::elementDeletedInsideComesBackWithItsContainer()
{
    DocumentFixture f;
    TFormData &d = *f.doc;
    d.SelEnt = d.AddDataPanel(8, 8, 150, 150, 0);
    d.DataDelete(text(d, 10, 10));
    d.SelEnt = 0;
    d.DataCopy();
    d.SelEnt = -1;
    d.DataPaste();
    QCOMPARE(contentsOf(f, QStringLiteral("PA2")), QStringList{"LA2 10,10"});
}

void TestClipboard::copiesTakeCurrentAttributes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<ElementValues>("values");
    // Whether the kind saves an explanation (its hint): the test changes it after the element is made, and the copy
    // must take the changed one.
    QTest::addColumn<bool>("explained");
    // Every element lies at (5, 5), is 50 by 60, has type of size 9 in colour 255 on colour 1 and runs transform 3,
    // unless its row says otherwise; each kind takes what it has of these.
    const auto row = [](int kind, bool explained, const auto &change) {
        ElementValues values;
        values.gno = 3;
        values.x = values.y = 5;
        values.w = 50;
        values.h = 60;
        values.siz = 9;
        values.col = 255;
        values.bcol = 1;
        change(values);
        QTest::newRow(qPrintable(TFormData::kindName(kind))) << kind << values << explained;
    };
    row(KindText, true, [](auto &v) { v.txt = QStringLiteral("文"); });
    row(KindBText, true, [](auto &v) {
        v.h = 20;
        v.bcol = 0xABCDEF;
        v.txt = QStringLiteral("背");
    });
    row(KindButton, true, [](auto &v) {
        v.h = 20;
        v.txt = QStringLiteral("ボ");
    });
    row(KindImage, false, [this](auto &v) {
        v.h = 20;
        v.fit = true;
        v.exp = m_noPictures.filePath(QStringLiteral("gone.bmp"));
    });
    row(KindList, true, [](auto &v) { v.lines = {"1:a", "", "b"}; });
    row(KindTree, false, [](auto &v) { v.lines = {"a", " b"}; });
    row(KindMat, true, [](auto &v) {
        v.w = 90;
        v.gl = 2;
        v.cols = 2;
        v.rows = 3;
        v.exp = QStringLiteral("説明");
    });
    row(KindKen, false, [](auto &v) {
        v.w = 150;
        v.h = 100;
    });
    row(KindWKen, false, [](auto &v) { v.exp = QStringLiteral(",a,b"); });
    row(KindPanel, false, [](auto &v) { v.bcol = 255; });
    row(KindGroup, false, [](auto &v) {
        v.bcol = 255;
        v.txt = QStringLiteral("グ");
    });
    row(KindScroll, false, [](auto &v) { v.bcol = 255; });
    row(KindTab, false, [](auto &v) {
        v.w = 90;
        v.pos = 3;
        v.pages = 2;
        v.exp = QStringLiteral("p|q");
    });
}

// A copy saves exactly like its source except for its position: compare their blocks in a saved file.
void TestClipboard::copiesTakeCurrentAttributes()
{
    QFETCH(int, kind);
    QFETCH(ElementValues, values);
    QFETCH(bool, explained);
    QTemporaryDir dir;
    DocumentFixture f;
    TFormData &d = *f.doc;
    const ElementKind &record = *elementKind(kind);
    const int n = record.create(d, values);
    QVERIFY(n >= 0);
    if (explained)
        ElementProps::setHint(f.ctl(n), QStringLiteral("changed"));
    if (kind == KindMat) {
        auto *grid = d.EntMat.at(0);
        grid->setItem(2, 1, new QTableWidgetItem(QStringLiteral("21:面積")));
        grid->setColumnWidth(1, 33);
        grid->setRowHeight(2, 44);
    }
    d.SelEnt = n;
    d.DataCopy();
    d.SelEnt = -1;
    d.DataPaste();
    d.SelEnt = -1;
    const QString path = dir.filePath(QStringLiteral("m.krd"));
    QVERIFY(d.FileSave(path).ok());
    QStringList lines;
    QVERIFY(TextFile::readLines(path, lines));
    const qsizetype block = (lines.size() - 1) / 2;
    QStringList source = lines.mid(1, block);
    QStringList copy = lines.mid(1 + block, block);
    const qsizetype placeAt = positionLine(record);
    QCOMPARE(copy.at(placeAt), QStringLiteral("13"));
    source.removeAt(placeAt);
    copy.removeAt(placeAt);
    QCOMPARE(copy.at(placeAt), QStringLiteral("13"));
    source.removeAt(placeAt);
    copy.removeAt(placeAt);
    QCOMPARE(copy, source);
}

void TestClipboard::nothingToPaste()
{
    DocumentFixture f;
    TFormData &d = *f.doc;
    d.DataPaste();
    QCOMPARE(d.EntN, 0);
    d.SelEnt = d.AddDataTab(8, 8, 100, 100, 12, 0, 1, QString());
    d.EntTab.at(0)->setCurrentIndex(0);
    text(d, 5, 5);
    d.DataCopy();
    d.Ent[1].tp = 0; // its page was removed: a dropped row is never pasted
    d.ClpEnt = 1;
    d.DataPaste();
    QCOMPARE(d.EntN, 2);
}

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"

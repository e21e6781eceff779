// A menu holding every element kind, each set through its property dialog, saved and compared byte for
// byte with the committed menu file; that file also reopens and saves unchanged.
#include "DialogHarness.h"

#include "dialogs/TForm10.h"
#include "dialogs/TForm11.h"
#include "dialogs/TForm12.h"
#include "dialogs/TForm9.h"
#include "dialogs/TFormK.h"
#include "dialogs/TFormP1.h"
#include "dialogs/TFormP2.h"
#include "support/TestEngine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// KRONDO_FIXTURES_DIR comes from the build and points at the committed fixtures.
const QString kFixture = QStringLiteral(KRONDO_FIXTURES_DIR "/every-kind.krd");
// The picture is named relative to the working folder, so the menu names no temporary path.
const QString kPicture = QStringLiteral("every-kind.png");

// The simple kinds' dialogs beside those the list harness already holds.
struct EveryKindHarness : DialogHarness {
    // Each dialog is a member, so it outlives every edit and keeps its state from one element to
    // the next, as the program's single instances do.
    TForm9 form9;
    TForm10 form10;
    TForm11 form11;
    TForm12 form12;
    TFormK formK;
    TFormP1 formP1;
    TFormP2 formP2;

    // Selects the element in row, as inserting it does, and opens its dialog with driver playing the user.
    void edit(int row, const std::function<void()> &driver)
    {
        // Selecting the element and showing the selection box first puts the document in the state
        // that inserting leaves. propertyDriver is set only while the dialog is open, so any later
        // dialog gets no driver.
        fx.doc->SelEnt = row;
        fx.doc->SelectBoxOn();
        PropertyDialogSet s = set();
        s.Form9 = &form9;
        s.Form10 = &form10;
        s.Form11 = &form11;
        s.Form12 = &form12;
        s.FormK = &formK;
        s.FormP1 = &formP1;
        s.FormP2 = &formP2;
        propertyDriver = driver;
        PropertyDialogs(*fx.doc, s).open(row);
        propertyDriver = nullptr;
    }

    // The transform picker answers with number and name, its explanation following from the name.
    void pick(int number, const QString &name)
    {
        // Unlike pickOne this always accepts. The path and explanation follow from the arguments,
        // so pick(3, name) gives "C:\\jww\\3.bat" and the name followed by "を描きます".
        drivers[QStringLiteral("Form8")] = [this, number, name](QDialog *) {
            form8.OKflag = true;
            form8.G_No = number;
            form8.G_P = {name,
                         QStringLiteral("C:\\jww\\%1.bat").arg(number),
                         QStringLiteral("作者A"),
                         name + QStringLiteral("を描きます"),
                         QString(),
                         QStringLiteral("寸法")};
        };
    }

    // Read only by the dialog driver that build installs.
    std::function<void()> propertyDriver;
};

// Colours are used in the order the swatches are clicked, and the test checks that every queued
// colour was used.
void queueColors(EveryKindHarness &h, const QList<QColor> &colors)
{
    for (const QColor &c : colors)
        h.ui.colorAnswers.enqueue(c);
}

void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton);
}
} // namespace

class TestEveryKind : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void builtThroughDialogsMatchesTheFixture();
    void fixtureReopensAndSavesUnchanged();

private:
    std::unique_ptr<Catalog> makeCatalog();
    void build(EveryKindHarness &h);
    void buildSimple(EveryKindHarness &h);
    void buildLists(EveryKindHarness &h);
    void buildContainers(EveryKindHarness &h);
    QByteArray saved(TFormData &doc, const QString &name);
    static QByteArray fixture();

    QTemporaryDir m_dir;
    QString m_oldCurrent;
};

// Writes a 24 by 16 picture into the temporary folder and makes that folder current, so the
// relative picture name resolves. cleanup restores the old folder.
void TestEveryKind::init()
{
    QVERIFY(m_dir.isValid());
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    QVERIFY(picture.save(m_dir.filePath(kPicture)));
    m_oldCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void TestEveryKind::cleanup()
{
    QDir::setCurrent(m_oldCurrent);
}

// Two authors and three tags for the pre-set search box.
std::unique_ptr<Catalog> TestEveryKind::makeCatalog()
{
    TestEngine::reset();
    auto catalog = std::make_unique<Catalog>(QStringLiteral("every-kind"));
    if (!catalog->open(m_dir.filePath(QStringLiteral("k-rondo.s3db"))))
        return nullptr;
    catalog->MakeDataTable();
    const QVector<SqlStatement> rows{
        Catalog::insertMaker(1, QStringLiteral("作者A"), {}), Catalog::insertMaker(2, QStringLiteral("作者B"), {}),
        Catalog::insertTag(1, QStringLiteral("寸法")),        Catalog::insertTag(2, QStringLiteral("線")),
        Catalog::insertTag(3, QStringLiteral("建築物")),
    };
    return catalog->execAll(rows) ? std::move(catalog) : nullptr;
}

// Returns nothing when saving or reading back fails, which the caller treats as a failure.
QByteArray TestEveryKind::saved(TFormData &doc, const QString &name)
{
    const QString file = m_dir.filePath(name);
    if (!doc.FileSave(file).ok())
        return {};
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray TestEveryKind::fixture()
{
    QFile f(kFixture);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Five colours are queued: one for the text, two for the background text and two for the search
// box. The button and image dialogs click no swatch.
void TestEveryKind::buildSimple(EveryKindHarness &h)
{
    TFormData &doc = *h.fx.doc;
    queueColors(
        h, {QColor(200, 0, 0), QColor(0, 0, 160), QColor(255, 240, 200), QColor(0, 100, 0), QColor(230, 255, 230)});
    // Both boxes are ticked, so the pick through Button1 fills the caption, number and
    // explanation.
    h.edit(doc.AddDataText(8, 8, 12, 0, QStringLiteral("文字"), 0), [&h] {
        TForm9 &f = h.form9;
        f.CheckBox1->setChecked(true);
        f.CheckBox2->setChecked(true);
        h.pick(1, QStringLiteral("寸法線"));
        click(f.Button1);
        f.Edit4->setText(QStringLiteral("14"));
        click(f.LabelC1);
        click(f.Button2);
    });
    h.edit(doc.AddDataBText(8, 40, 80, 20, 12, 0, 0xc0c0c0, QStringLiteral("背景付文字"), 0), [&h] {
        TForm10 &f = h.form10;
        f.Edit1->setText(QStringLiteral("2"));
        f.Edit2->setText(QStringLiteral("背景付きの見出し"));
        f.Edit3->setText(QStringLiteral("背景付文字の説明"));
        f.Edit4->setText(QStringLiteral("13"));
        click(f.LabelC1);
        click(f.LabelC2);
        click(f.Button2);
    });
    h.edit(doc.AddDataBtn(8, 72, 120, 30, 12, QStringLiteral("ボタン"), 0), [&h] {
        TForm11 &f = h.form11;
        f.CheckBox1->setChecked(true);
        f.CheckBox2->setChecked(false);
        h.pick(3, QStringLiteral("建具"));
        click(f.Button1);
        f.Edit3->setText(QStringLiteral("建具を配置するボタン"));
        f.Edit4->setText(QStringLiteral("11"));
        click(f.Button2);
    });
    // The image dialog's Button4 gets the relative picture name, so the saved menu holds no
    // temporary path.
    h.ui.fileAnswers.enqueue(kPicture);
    h.edit(doc.AddDataImage(8, 110, 64, 64, true, true, QString(), 0), [&h] {
        TForm12 &f = h.form12;
        f.Edit1->setText(QStringLiteral("4"));
        click(f.Button4);
        f.CheckBox1->setChecked(false);
        f.CheckBox2->setChecked(true);
        click(f.Button2);
    });
    h.edit(doc.AddDataKen(8, 190, 200, 150, 12, 0, 0xffffff), [&h] {
        TFormK &f = h.formK;
        f.Edit4->setText(QStringLiteral("10"));
        click(f.LabelC1);
        click(f.LabelC2);
        click(f.Button2);
    });
}

// Eight colours, two for each of the list, tree, table and pre-set search box dialogs.
void TestEveryKind::buildLists(EveryKindHarness &h)
{
    TFormData &doc = *h.fx.doc;
    queueColors(h, {QColor(0, 0, 128), QColor(255, 255, 220), QColor(128, 0, 0), QColor(240, 248, 255),
                    QColor(0, 64, 64), QColor(255, 250, 240), QColor(64, 0, 64), QColor(245, 245, 245)});
    h.edit(doc.AddDataList(180, 8, 150, 120, 12, 0, 0xffffff, QString()), [&h] {
        TForm13 &f = h.form13;
        h.pick(1, QStringLiteral("寸法線"));
        // Button1 takes one transform from the single picker. Button7 then opens the multiple
        // picker, which offers two entries and gets both chosen.
        click(f.Button1);
        h.pickSeveral({QStringLiteral("2:線種"), QStringLiteral("3:建具")},
                      {QStringLiteral("2:線種"), QStringLiteral("3:建具")});
        f.ListBox1->clearSelection();
        click(f.Button7);
        f.Edit3->setText(QStringLiteral("リストの説明"));
        f.Edit4->setText(QStringLiteral("11"));
        click(f.LabelC1);
        click(f.LabelC2);
        click(f.Button2);
    });
    h.edit(doc.AddDataTree(340, 8, 150, 120, 12, 0, 0xffffff, QString()), [&h] {
        TForm14 &f = h.form14;
        f.Edit1->setText(QStringLiteral("図面"));
        click(f.Button4);
        f.TreeView1->setCurrentItem(f.TreeView1->topLevelItem(0));
        f.Edit1->setText(QStringLiteral("平面図"));
        click(f.Button5);
        h.pick(2, QStringLiteral("線種"));
        click(f.Button1);
        click(f.Button4);
        f.Edit4->setText(QStringLiteral("10"));
        click(f.LabelC1);
        click(f.LabelC2);
        click(f.Button2);
    });
    h.edit(doc.AddDataMat(500, 8, 200, 200, 1, 3, 3, 12, 0, 0xffffff, QString()), [&h] {
        TForm16 &f = h.form16;
        f.Edit1->setText(QStringLiteral("3"));
        f.Edit2->setText(QStringLiteral("2"));
        f.StringGrid1->setItem(1, 1, new QTableWidgetItem(QStringLiteral("部屋")));
        f.StringGrid1->setItem(1, 2, new QTableWidgetItem(QStringLiteral("面積")));
        f.Edit6->setText(QStringLiteral("70"));
        click(f.Button4);
        f.Edit7->setText(QStringLiteral("22"));
        click(f.Button5);
        f.StringGrid1->setCurrentCell(2, 1);
        h.pickSeveral({QStringLiteral("1:寸法線"), QStringLiteral("2:線種"), QStringLiteral("3:建具")},
                      {QStringLiteral("1:寸法線"), QStringLiteral("3:建具")});
        click(f.Button8);
        f.Edit3->setText(QStringLiteral("2"));
        f.Edit4->setText(QStringLiteral("10"));
        f.Edit5->setText(QStringLiteral("表の説明"));
        click(f.LabelC1);
        click(f.LabelC2);
        click(f.Button2);
    });
    // The author comes from the catalog's makers, and the comma-separated tags name two of the
    // catalog's tags.
    h.edit(doc.AddDataWKen(220, 190, 200, 150, 12, 0, 0xffffff, QString()), [&h] {
        TForm15 &f = h.form15;
        f.ComboBox1->setCurrentText(QStringLiteral("作者A"));
        f.Edit1->setText(QStringLiteral("寸法,線"));
        f.Edit2->setText(QStringLiteral("11"));
        click(f.LabelC1);
        click(f.LabelC2);
        click(f.Button2);
    });
}

// Seven colours: one each for the panel, group, scroll box and the text in the panel, two for the
// background text in the scroll box, and one for the text on the second tab page.
void TestEveryKind::buildContainers(EveryKindHarness &h)
{
    TFormData &doc = *h.fx.doc;
    queueColors(h, {QColor(255, 228, 196), QColor(0, 0, 139), QColor(224, 255, 255), QColor(139, 0, 0),
                    QColor(0, 0, 205), QColor(255, 255, 224), QColor(85, 107, 47)});
    const int panel = doc.AddDataPanel(430, 220, 160, 100, 0xd3d3d3);
    h.edit(panel, [&h] {
        click(h.formP1.LabelC1);
        click(h.formP1.Button2);
    });
    const int group = doc.AddDataGrp(600, 220, 180, 100, 12, 0xd3d3d3, QStringLiteral("グループ"));
    h.edit(group, [&h] {
        h.formP2.Edit1->setText(QStringLiteral("設定グループ"));
        h.formP2.Edit2->setText(QStringLiteral("11"));
        click(h.formP2.LabelC1);
        click(h.formP2.Button2);
    });
    const int scroll = doc.AddDataScr(8, 360, 200, 120, 0xd3d3d3);
    h.edit(scroll, [&h] {
        click(h.formP1.LabelC1);
        click(h.formP1.Button2);
    });
    const int tab = doc.AddDataTab(220, 360, 360, 200, 12, 0, 3, QStringLiteral("タブ1|タブ2|タブ3"));
    h.edit(tab, [&h] {
        TFormP3 &f = h.formP3;
        f.Edit1->setText(QStringLiteral("11"));
        f.ComboBox1->setCurrentIndex(1);
        f.Edit2->setText(QStringLiteral("2"));
        f.SG1->item(0, 1)->setText(QStringLiteral("平面"));
        f.SG1->item(1, 1)->setText(QStringLiteral("断面"));
        click(f.Button2);
    });

    // One element inside each container, and on each tab page.
    doc.SelEnt = panel;
    h.edit(doc.AddDataText(8, 8, 12, 0, QStringLiteral("文字"), 0), [&h] {
        h.form9.Edit1->setText(QStringLiteral("11"));
        h.form9.Edit2->setText(QStringLiteral("パネル内"));
        h.form9.Edit3->setText(QStringLiteral("パネルの中の文字"));
        h.form9.Edit4->setText(QStringLiteral("10"));
        click(h.form9.LabelC1);
        click(h.form9.Button2);
    });
    doc.SelEnt = group;
    h.edit(doc.AddDataBtn(10, 24, 100, 28, 12, QStringLiteral("ボタン"), 0), [&h] {
        h.form11.Edit1->setText(QStringLiteral("12"));
        h.form11.Edit2->setText(QStringLiteral("グループ内"));
        h.form11.Edit3->setText(QStringLiteral("グループの中のボタン"));
        h.form11.Edit4->setText(QStringLiteral("10"));
        click(h.form11.Button2);
    });
    doc.SelEnt = scroll;
    h.edit(doc.AddDataBText(8, 8, 140, 24, 12, 0, 0xc0c0c0, QStringLiteral("背景付文字"), 0), [&h] {
        h.form10.Edit1->setText(QStringLiteral("13"));
        h.form10.Edit2->setText(QStringLiteral("スクロール内"));
        h.form10.Edit3->setText(QStringLiteral("スクロールボックスの中の文字"));
        h.form10.Edit4->setText(QStringLiteral("11"));
        click(h.form10.LabelC1);
        click(h.form10.LabelC2);
        click(h.form10.Button2);
    });
    // The tab element's no indexes its tab control in EntTab. Choosing page 1 before the last
    // insert puts that text on the second page, which both tests check through the last element's
    // parent.
    ElementTabs *tabs = doc.EntTab.at(doc.Ent.at(tab).no);
    doc.SelEnt = tab;
    h.edit(doc.AddDataBtn(10, 10, 100, 28, 12, QStringLiteral("ボタン"), 0), [&h] {
        h.form11.Edit1->setText(QStringLiteral("14"));
        h.form11.Edit2->setText(QStringLiteral("平面へ"));
        h.form11.Edit3->setText(QStringLiteral("一枚目のページのボタン"));
        h.form11.Edit4->setText(QStringLiteral("13"));
        click(h.form11.Button2);
    });
    tabs->setCurrentIndex(1);
    doc.SelEnt = tab;
    h.edit(doc.AddDataText(10, 10, 12, 0, QStringLiteral("文字"), 0), [&h] {
        h.form9.Edit1->setText(QStringLiteral("15"));
        h.form9.Edit2->setText(QStringLiteral("断面のページ"));
        h.form9.Edit3->setText(QStringLiteral("二枚目のページの文字"));
        h.form9.Edit4->setText(QStringLiteral("12"));
        click(h.form9.LabelC1);
        click(h.form9.Button2);
    });
    // Page 0 is made current again once the last element is placed.
    tabs->setCurrentIndex(0);
}

// Dialogs start as rejected. Pickers run their driver from the map without being shown. Property
// dialogs are shown, played by propertyDriver and hidden, so only what the driver clicks decides
// the result. Elements are added in the order simple, lists, containers, and the saved bytes
// follow that order.
void TestEveryKind::build(EveryKindHarness &h)
{
    h.ui.dialogDriver = [&h](QDialog *d) {
        d->setResult(QDialog::Rejected);
        if (h.isPicker(d)) {
            if (const auto driver = h.drivers.value(d->objectName()))
                driver(d);
            return d->result();
        }
        d->show();
        if (h.propertyDriver)
            h.propertyDriver();
        d->hide();
        return d->result();
    };
    buildSimple(h);
    buildLists(h);
    buildContainers(h);
}

// The catalog is lent through the host for the pre-set search box, and the document is in edit
// mode. Every queued colour and file answer must be used up. On a mismatch the temporary folder is
// kept, so the built menu can be compared with the fixture.
void TestEveryKind::builtThroughDialogsMatchesTheFixture()
{
    std::unique_ptr<Catalog> catalog = makeCatalog();
    QVERIFY(catalog);
    EveryKindHarness h;
    h.host.catalog = catalog.get();
    h.fx.doc->DispMode = false;
    build(h);
    QVERIFY(h.ui.messages.isEmpty());
    QCOMPARE(h.ui.colorAnswers.size(), 0);
    QCOMPARE(h.ui.fileAnswers.size(), 0);
    QCOMPARE(h.fx.parentOf(h.fx.doc->EntN - 1), h.fx.doc->EntTab.last()->widget(1)->objectName());

    const QByteArray built = saved(*h.fx.doc, QStringLiteral("built.krd"));
    QVERIFY(!built.isEmpty());
    if (built != fixture()) {
        m_dir.setAutoRemove(false);
        QFAIL(qPrintable(QStringLiteral("the menu built differs from %1; it is kept in %2")
                             .arg(kFixture, m_dir.filePath(QStringLiteral("built.krd")))));
    }
}

// The committed menu opens without messages into 18 elements of 13 kinds. Saved again, it gives
// exactly the same bytes.
void TestEveryKind::fixtureReopensAndSavesUnchanged()
{
    const QByteArray original = fixture();
    QVERIFY(!original.isEmpty());
    // The fixture must still have CRLF line ends, so a copy with converted line ends fails here
    // and not at the byte comparison.
    QVERIFY(original.contains("\r\n"));
    FakeUi ui;
    DocumentFixture fx;
    QVERIFY(fx.doc->FileOpen(kFixture));
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(fx.doc->EntN, 18);
    QSet<int> kinds;
    for (int i = 0; i < fx.doc->EntN; ++i)
        kinds.insert(fx.doc->Ent.at(i).tp);
    QCOMPARE(kinds.size(), 13);
    QCOMPARE(fx.parentOf(fx.doc->EntN - 1), fx.doc->EntTab.last()->widget(1)->objectName());
    const QByteArray again = saved(*fx.doc, QStringLiteral("again.krd"));
    // Comparing sizes first gives a plain message when the two files differ in length.
    QCOMPARE(again.size(), original.size());
    QVERIFY(again == original);
}

QTEST_MAIN(TestEveryKind)
#include "tst_everykind.moc"

// Property dialogs of the simple kinds: opened on real element controls, driven through their controls.
#include "catalogui/TForm8.h"
#include "common/UnitFunc.h"
#include "dialogs/ColorSwatch.h"
#include "dialogs/PropertyDialogs.h"
#include "dialogs/TForm10.h"
#include "dialogs/TForm11.h"
#include "dialogs/TForm12.h"
#include "dialogs/TForm9.h"
#include "dialogs/TFormK.h"
#include "dialogs/TFormP1.h"
#include "dialogs/TFormP2.h"
#include "document/TKFrame.h"
#include "support/DocumentFixture.h"
#include "support/FakeUi.h"

#include <QCheckBox>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace ElementProps;

namespace {
// Colour integers keep red in the lowest byte. QColor(255, 0, 0) reads back as 0x0000FF and
// QColor(1, 2, 3) as 0x030201, as the checks below expect.
constexpr int kBlack = 0;
constexpr int kWhite = 0xFFFFFF;

// A document whose element dialogs open through the real dispatcher.
class DialogHost : public RecordingHost
{
public:
    // Points at the current test's document. init re-points it every test, and it must be set
    // before any control is pressed.
    TFormData *doc = nullptr;
    PropertyDialogSet set;
    // Records the request as the recording host does. It then turns the pressed control into its
    // element number through GetEntNo and has the real dispatcher open that element's dialog.
    // GetEntNo also fills tp and no, but only the element number is used here.
    void OpenPropertyDialog(QWidget *control) override
    {
        RecordingHost::OpenPropertyDialog(control);
        int en = -1;
        int tp = 0;
        int no = 0;
        doc->GetEntNo(control, en, tp, no);
        PropertyDialogs(*doc, set).open(en);
    }
};

// What a test does with the dialog shown, and which button ends it.
struct Script {
    // Runs while the dialog is shown and may close the dialog itself. When it leaves the dialog
    // open, ok picks Button2 (OK) or else Button3 to end it.
    std::function<void(QDialog *)> edit;
    bool ok = true;
};
} // namespace

// Each test builds elements on a fresh document, plays the user inside the dialog that a press on
// the element opens, and checks what the element and document hold afterwards.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void doubleClickInDisplayModeOpensNothing();
    void textDialogShowsTheElementAndWritesBack();
    void textWithBackgroundKeepsItsSize();
    void buttonOpensByDoubleOrRightPress();
    void imageTakesAChosenPicture();
    void imageDropsAPathThatNamesNoFile();
    void imageKeepsItsOwnMissingPicture();
    void searchBoxDialogEmptiesTheSearchText();
    void panelAndScrollBoxShareOneDialog_data();
    void panelAndScrollBoxShareOneDialog();
    void groupTakesCaptionSizeAndColour();
    void cancelLeavesTheElementUnchanged_data();
    void cancelLeavesTheElementUnchanged();
    void okChecksNumbersInOrder_data();
    void okChecksNumbersInOrder();
    void pickerFillsTheCheckedFieldsOnly();
    void stayOnTopHooksRunAroundTheDialog();

private:
    // Runs script on the next property dialog; a nested transform pick answers with pick (0: cancelled).
    void drive(Script script, int pick = 0);
    // Button2 is found by object name and clicked like a user would, so the dialog's own OK
    // handling, including its number checks, runs.
    void pressOk(QDialog *d)
    {
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("Button2")), Qt::LeftButton);
    }
    // QTest's double click leaves the button down; the user lets it go.
    void doubleClick(QWidget *c)
    {
        // The point (4, 4) lies inside even small controls, so the press lands on the element
        // itself.
        QTest::mouseDClick(c, Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(4, 4));
    }
    // A right press alone, with no release, is enough to open an element's dialog.
    void rightPress(QWidget *c) { QTest::mousePress(c, Qt::RightButton, {}, QPoint(4, 4)); }
    // Saves the document and returns the file's bytes as hex, so two snapshots can be compared and
    // any difference printed.
    QString menuText();

    // Made anew in init and destroyed in cleanup, so queued answers and recorded requests never
    // pass from one test to the next. cleanup destroys the fixture before the fake UI.
    std::unique_ptr<FakeUi> m_ui;
    std::unique_ptr<DocumentFixture> m_fx;
    // Lives for the whole run, while its document pointer changes each test.
    DialogHost m_host;
    QWidget m_owner; // owns one instance of each dialog for the whole run, as the program does
    // Also stored as Form8 in the dialog set, and drive recognises the transform picker by this
    // pointer.
    TForm8 *m_picker = nullptr;
    // Holds the saved menu files and test pictures for the whole run.
    QTemporaryDir m_dir;
};

// Each dialog is made once and reused by every test. Its fields, check boxes and position
// therefore carry over between tests, which is why pickerFillsTheCheckedFieldsOnly resets the
// check boxes itself.
void TestDialogs::initTestCase()
{
    m_picker = new TForm8(&m_owner);
    m_host.set.Form9 = new TForm9(&m_owner);
    m_host.set.Form10 = new TForm10(&m_owner);
    m_host.set.Form11 = new TForm11(&m_owner);
    m_host.set.Form12 = new TForm12(&m_owner);
    m_host.set.FormK = new TFormK(&m_owner);
    m_host.set.FormP1 = new TFormP1(&m_owner);
    m_host.set.FormP2 = new TFormP2(&m_owner);
    m_host.set.Form8 = m_picker;
}

// A fresh fake UI and document for each test. The catalog path is set so the dialogs and the
// picker receive it, which the DBFile checks rely on.
void TestDialogs::init()
{
    m_ui = std::make_unique<FakeUi>();
    m_fx = std::make_unique<DocumentFixture>();
    m_host.doc = m_fx->doc.get();
    m_fx->doc->Host = &m_host;
    m_fx->doc->DB = QStringLiteral("/data/k-rondo.s3db");
}

void TestDialogs::cleanup()
{
    m_fx.reset();
    m_ui.reset();
}

// Installs a driver for every modal window until drive is called again. The picker is answered at
// once without being shown. Any other dialog is shown, edited by the script, and closed by the
// chosen button unless the script already closed it. The dialog's result goes back to the
// dispatcher, so it sees how the window ended.
void TestDialogs::drive(Script script, int pick)
{
    m_ui->dialogDriver = [this, script, pick](QDialog *d) {
        if (d == m_picker) {
            // OKflag and the returned code both follow pick, so a pick of 0 reads as cancelled.
            // The tests below see entry 0 of G_P become a caption and entry 3 an explanation, and
            // G_No become the element's number.
            m_picker->OKflag = pick > 0;
            m_picker->G_No = pick;
            m_picker->G_P = {QStringLiteral("寸法線"),
                             QStringLiteral("C:\\jww\\sunpo.bat"),
                             QStringLiteral("作者A"),
                             QStringLiteral("寸法線を引きます"),
                             QString(),
                             QStringLiteral("寸法")};
            return pick > 0 ? int(QDialog::Accepted) : int(QDialog::Rejected);
        }
        // The dialog is shown first so that focus and the filled fields are real when the script
        // checks them.
        d->show();
        if (script.edit)
            script.edit(d);
        if (d->isVisible()) {
            if (script.ok)
                pressOk(d);
            else
                QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("Button3")), Qt::LeftButton);
        }
        return d->result();
    };
}

// Each call overwrites the same file, so a snapshot is taken only from the document's state at
// that moment.
QString TestDialogs::menuText()
{
    const QString file = m_dir.filePath(QStringLiteral("menu.krd"));
    if (!m_fx->doc->FileSave(file).ok())
        return {};
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().toHex()) : QString();
}

// In display mode, neither a double click nor a right press on an element reaches any dialog.
void TestDialogs::doubleClickInDisplayModeOpensNothing()
{
    const int n = m_fx->doc->AddDataText(10, 10, 12, kBlack, QStringLiteral("文字"), 0);
    m_fx->doc->DispMode = true;
    doubleClick(m_fx->ctl(n));
    rightPress(m_fx->ctl(n));
    QVERIFY(m_ui->modalShown.isEmpty());
}

// A text element placed first makes the tested element the second one. The dialog shows the
// element's number, caption and size, with focus on the number. OK writes all of them back and
// widens the label to fit the longer text.
void TestDialogs::textDialogShowsTheElementAndWritesBack()
{
    m_fx->doc->AddDataText(10, 40, 12, kBlack, QStringLiteral("前"), 0);
    const int n = m_fx->doc->AddDataText(10, 10, 12, kBlack, QStringLiteral("文字"), 3);
    auto *c = static_cast<QLabel *>(m_fx->ctl(n));
    const int oldWidth = c->width();
    // Clicking the colour swatch asks the fake UI for a colour. The request starts from the
    // current black, which colorPresets records, and is answered with this red.
    m_ui->colorAnswers.enqueue(QColor(255, 0, 0));
    drive({[&](QDialog *d) {
        auto *f = static_cast<TForm9 *>(d);
        QCOMPARE(f->windowTitle(), QStringLiteral("設定｜文字"));
        QCOMPARE(f->LabelA1->text(), QStringLiteral("1"));
        QCOMPARE(f->LabelA2->text(), QStringLiteral("1"));
        QCOMPARE(f->Edit1->text(), QStringLiteral("3"));
        QCOMPARE(f->Edit2->text(), QStringLiteral("文字"));
        QCOMPARE(f->Edit4->text(), QStringLiteral("12"));
        QCOMPARE(f->focusWidget(), f->Edit1);
        QCOMPARE(f->DBFile, QStringLiteral("/data/k-rondo.s3db"));
        f->Edit1->setText(QStringLiteral("15"));
        f->Edit2->setText(QStringLiteral("ずっと長い文字内容です"));
        f->Edit3->setText(QStringLiteral("説明です"));
        f->Edit4->setText(QStringLiteral("20"));
        QTest::mouseClick(f->LabelC1, Qt::LeftButton);
    }});
    doubleClick(c);
    QCOMPARE(m_ui->modalShown, QStringList{QStringLiteral("Form9")});
    QCOMPARE(m_ui->colorPresets, QList<QColor>{QColor(0, 0, 0)});
    QCOMPARE(m_fx->doc->SelEnt, n);
    // The document's record follows the control's new size, and the first shape, the selection
    // frame, stays 4 pixels wider than the control.
    QCOMPARE(tag(c), 15);
    QCOMPARE(c->text(), QStringLiteral("ずっと長い文字内容です"));
    QCOMPARE(hint(c), QStringLiteral("説明です"));
    QCOMPARE(c->toolTip(), QStringLiteral("説明です"));
    QCOMPARE(fontSize(c), 20);
    QCOMPARE(textColor(c), 0x0000FF);
    QVERIFY(c->width() > oldWidth);
    QCOMPARE(m_fx->doc->Ent[n].w, c->width());
    QCOMPARE(m_fx->doc->Ent[n].h, c->height());
    QCOMPARE(m_fx->shapes[0]->geometry().width(), c->width() + 4);
}

// Background text keeps its fixed 80 by 24 size however long its text becomes. Its two swatches
// ask in order for text then background colour, starting from black and white.
void TestDialogs::textWithBackgroundKeepsItsSize()
{
    const int n = m_fx->doc->AddDataBText(10, 10, 80, 24, 12, kBlack, kWhite, QStringLiteral("背景"), 0);
    auto *c = static_cast<QLabel *>(m_fx->ctl(n));
    m_ui->colorAnswers.enqueue(QColor(0, 0, 255));
    m_ui->colorAnswers.enqueue(QColor(0, 255, 0));
    drive({[&](QDialog *d) {
        auto *f = static_cast<TForm10 *>(d);
        QCOMPARE(f->windowTitle(), QStringLiteral("設定｜背景付文字"));
        f->Edit1->setText(QStringLiteral("7"));
        f->Edit2->setText(QStringLiteral("とても長い背景付きの文字内容"));
        f->Edit3->setText(QStringLiteral("説明"));
        f->Edit4->setText(QStringLiteral("16"));
        QTest::mouseClick(f->LabelC1, Qt::LeftButton);
        QTest::mouseClick(f->LabelC2, Qt::LeftButton);
    }});
    doubleClick(c);
    QCOMPARE(m_ui->colorPresets, (QList<QColor>{QColor(0, 0, 0), QColor(255, 255, 255)}));
    QCOMPARE(tag(c), 7);
    QCOMPARE(c->text(), QStringLiteral("とても長い背景付きの文字内容"));
    QCOMPARE(hint(c), QStringLiteral("説明"));
    QCOMPARE(fontSize(c), 16);
    QCOMPARE(textColor(c), 0xFF0000);
    QCOMPARE(backColor(c), 0x00FF00);
    QCOMPARE(c->size(), QSize(80, 24));
    QCOMPARE(m_fx->doc->Ent[n].w, 80);
    QCOMPARE(m_fx->doc->Ent[n].h, 24);
}

// The same dialog opens by double click and by right press. Each time Button1 asks the picker,
// which answers with number 12.
void TestDialogs::buttonOpensByDoubleOrRightPress()
{
    const int n = m_fx->doc->AddDataBtn(10, 10, 80, 30, 12, QStringLiteral("ボタン"), 0);
    QWidget *c = m_fx->ctl(n);
    // A caption still the default becomes the chosen transform's name, its check box ticked or not.
    drive({[&](QDialog *d) {
              auto *f = static_cast<TForm11 *>(d);
              QVERIFY(!f->CheckBox1->isChecked());
              QCOMPARE(f->CheckBox1->text(), QStringLiteral("反映"));
              QTest::mouseClick(f->Button1, Qt::LeftButton);
              QCOMPARE(f->Edit2->text(), QStringLiteral("寸法線"));
          }},
          12);
    doubleClick(c);
    QCOMPARE(m_ui->modalShown, (QStringList{QStringLiteral("Form11"), QStringLiteral("Form8")}));
    QCOMPARE(static_cast<QPushButton *>(c)->text(), QStringLiteral("寸法線"));
    m_ui->modalShown.clear();
    // The caption is no longer the default now, so the pick keeps the typed caption while the
    // number still comes from the pick.
    drive({[&](QDialog *d) {
              auto *f = static_cast<TForm11 *>(d);
              QCOMPARE(f->windowTitle(), QStringLiteral("設定｜ボタン"));
              QCOMPARE(f->Edit2->text(), QStringLiteral("寸法線"));
              f->Edit2->setText(QStringLiteral("寸法"));
              f->Edit3->setText(QStringLiteral("寸法線を引きます"));
              f->Edit4->setText(QStringLiteral("9"));
              QTest::mouseClick(f->Button1, Qt::LeftButton);
          }},
          12);
    rightPress(c);
    QCOMPARE(m_ui->modalShown, (QStringList{QStringLiteral("Form11"), QStringLiteral("Form8")}));
    // The picker is given the document's catalog path before it opens.
    QCOMPARE(m_picker->DBFile, QStringLiteral("/data/k-rondo.s3db"));
    QCOMPARE(tag(c), 12);
    QCOMPARE(static_cast<QPushButton *>(c)->text(), QStringLiteral("寸法"));
    QCOMPARE(hint(c), QStringLiteral("寸法線を引きます"));
    QCOMPARE(fontSize(c), 9);
}

// Button4 asks the fake UI for a file with a picture filter and gets the saved 20 by 10 picture.
// The picture loads at its own size, and the two check boxes set stretch and keep-proportions.
void TestDialogs::imageTakesAChosenPicture()
{
    const QString file = m_dir.filePath(QStringLiteral("絵.png"));
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(file));
    const int n = m_fx->doc->AddDataImage(10, 10, 60, 40, false, false, QString(), 0);
    auto *c = static_cast<PictureBox *>(m_fx->ctl(n));
    m_ui->fileAnswers.enqueue(file);
    drive({[&](QDialog *d) {
        auto *f = static_cast<TForm12 *>(d);
        QCOMPARE(f->windowTitle(), QStringLiteral("設定｜画像"));
        QVERIFY(f->Edit2->text().isEmpty());
        QTest::mouseClick(f->Button4, Qt::LeftButton);
        QCOMPARE(f->Edit2->text(), file);
        f->Edit1->setText(QStringLiteral("4"));
        f->CheckBox1->setChecked(true);
        f->CheckBox2->setChecked(true);
    }});
    doubleClick(c);
    QCOMPARE(m_ui->fileRequests.size(), 1);
    QVERIFY(m_ui->fileRequests[0].filter.contains(QStringLiteral("*.png")));
    QCOMPARE(tag(c), 4);
    QCOMPARE(hint(c), file);
    QCOMPARE(c->picture().size(), QSize(20, 10));
    QVERIFY(c->stretch());
    QVERIFY(c->proportional());

    // The chooser starts in the folder of the current picture with its name preset.
    m_ui->fileAnswers.clear();
    // With no answer queued the chooser yields nothing and the dialog is cancelled. The request
    // still records the current picture's folder and name, and the path stays.
    drive({[&](QDialog *d) { QTest::mouseClick(static_cast<TForm12 *>(d)->Button4, Qt::LeftButton); }, false});
    doubleClick(c);
    QCOMPARE(m_ui->fileRequests[1].directory, m_dir.path());
    QCOMPARE(m_ui->fileRequests[1].fileName, QStringLiteral("絵.png"));
    QCOMPARE(hint(c), file);
}

// A typed path that names no file is dropped without any message, leaving no path and no picture.
void TestDialogs::imageDropsAPathThatNamesNoFile()
{
    const int n = m_fx->doc->AddDataImage(10, 10, 60, 40, false, false, QString(), 0);
    auto *c = static_cast<PictureBox *>(m_fx->ctl(n));
    drive({[&](QDialog *d) { static_cast<TForm12 *>(d)->Edit2->setText(m_dir.filePath(QStringLiteral("無い.png"))); }});
    doubleClick(c);
    QVERIFY(m_ui->messages.isEmpty());
    QCOMPARE(hint(c), QString());
    QVERIFY(c->picture().isNull());
}

// The element's own picture path stays through OK while its file is missing (the element shows a frame with
// its name), and OK says nothing about it again.
void TestDialogs::imageKeepsItsOwnMissingPicture()
{
    // One warning is expected when the element is made and another when OK applies its path again.
    const QString missing = m_dir.filePath(QStringLiteral("後で.png"));
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("picture file not found, shown as a frame: ") + missing));
    const int n = m_fx->doc->AddDataImage(10, 10, 60, 40, false, false, missing, 0);
    auto *c = static_cast<PictureBox *>(m_fx->ctl(n));
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("picture file not found, shown as a frame: ") + missing));
    drive({[&](QDialog *d) { static_cast<TForm12 *>(d)->Edit1->setText(QStringLiteral("6")); }});
    doubleClick(c);
    QVERIFY(m_ui->messages.isEmpty());
    QCOMPARE(tag(c), 6);
    QCOMPARE(hint(c), missing);
    QCOMPARE(c->placeholderText(), QStringLiteral("後で.png"));
}

// OK empties the search text typed into the box, and focus starts on the size field. LabelC2 sets
// the background, which the list box also takes as its base colour. Button1 is checked at its size
// after the font change.
void TestDialogs::searchBoxDialogEmptiesTheSearchText()
{
    const int n = m_fx->doc->AddDataKen(10, 10, 200, 160, 12, kBlack, kWhite);
    auto *c = static_cast<TKFrame *>(m_fx->ctl(n));
    c->Edit1->setText(QStringLiteral("寸法"));
    m_ui->colorAnswers.enqueue(QColor(0, 0, 128));
    drive({[&](QDialog *d) {
        auto *f = static_cast<TFormK *>(d);
        QCOMPARE(f->windowTitle(), QStringLiteral("設定｜検索ボックス"));
        QCOMPARE(f->focusWidget(), f->Edit4);
        f->Edit4->setText(QStringLiteral("10"));
        QTest::mouseClick(f->LabelC2, Qt::LeftButton);
    }});
    doubleClick(c);
    QVERIFY(c->Edit1->text().isEmpty());
    QCOMPARE(fontSize(c), 10);
    QCOMPARE(backColor(c), 0x800000);
    QCOMPARE(c->Button1->size(), QSize(39, 26));
    QCOMPARE(c->ListBox1->palette().color(QPalette::Base), QColor(0, 0, 128));
}

// Both kinds open the same dialog, FormP1, and differ only in its caption.
void TestDialogs::panelAndScrollBoxShareOneDialog_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::newRow("panel") << int(KindPanel) << QStringLiteral("設定｜パネル");
    QTest::newRow("scroll box") << int(KindScroll) << QStringLiteral("設定｜スクロール");
}

// The scroll box is clicked on its viewport, the widget that takes its mouse input. The dialog
// opens with focus on OK.
void TestDialogs::panelAndScrollBoxShareOneDialog()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    const int n = kind == KindPanel ? m_fx->doc->AddDataPanel(10, 10, 100, 80, kWhite)
                                    : m_fx->doc->AddDataScr(10, 10, 100, 80, kWhite);
    m_ui->colorAnswers.enqueue(QColor(1, 2, 3));
    drive({[&](QDialog *d) {
        QCOMPARE(d->windowTitle(), caption);
        QCOMPARE(d->focusWidget(), d->findChild<QPushButton *>(QStringLiteral("Button2")));
        QTest::mouseClick(static_cast<TFormP1 *>(d)->LabelC1, Qt::LeftButton);
    }});
    doubleClick(kind == KindPanel ? m_fx->ctl(n) : static_cast<ScrollBox *>(m_fx->ctl(n))->viewport());
    QCOMPARE(m_ui->modalShown, QStringList{QStringLiteral("FormP1")});
    QCOMPARE(backColor(m_fx->ctl(n)), 0x030201);
}

void TestDialogs::groupTakesCaptionSizeAndColour()
{
    const int n = m_fx->doc->AddDataGrp(10, 10, 120, 90, 12, kWhite, QStringLiteral("グループ"));
    auto *c = static_cast<QGroupBox *>(m_fx->ctl(n));
    m_ui->colorAnswers.enqueue(QColor(0, 128, 0));
    drive({[&](QDialog *d) {
        auto *f = static_cast<TFormP2 *>(d);
        QCOMPARE(f->windowTitle(), QStringLiteral("設定｜グループ"));
        QCOMPARE(f->Edit1->text(), QStringLiteral("グループ"));
        f->Edit1->setText(QStringLiteral("作図"));
        f->Edit2->setText(QStringLiteral("14"));
        QTest::mouseClick(f->LabelC1, Qt::LeftButton);
    }});
    doubleClick(c);
    QCOMPARE(c->title(), QStringLiteral("作図"));
    QCOMPARE(fontSize(c), 14);
    QCOMPARE(backColor(c), 0x008000);
}

// One row per element kind, each named by that kind's prefix.
void TestDialogs::cancelLeavesTheElementUnchanged_data()
{
    QTest::addColumn<int>("kind");
    for (int kind : {KindText, KindBText, KindButton, KindImage, KindKen, KindPanel, KindGroup, KindScroll})
        QTest::newRow(qPrintable(TFormData::kindPrefix(kind))) << kind;
}

// Every field is changed, every swatch repainted, then Cancel; the dialog's position is kept all the same.
void TestDialogs::cancelLeavesTheElementUnchanged()
{
    QFETCH(int, kind);
    TFormData &doc = *m_fx->doc;
    int n = -1;
    switch (kind) {
    case KindText: n = doc.AddDataText(10, 10, 12, kBlack, QStringLiteral("文字"), 3); break;
    case KindBText: n = doc.AddDataBText(10, 10, 80, 24, 12, kBlack, kWhite, QStringLiteral("背景"), 3); break;
    case KindButton: n = doc.AddDataBtn(10, 10, 80, 24, 12, QStringLiteral("ボタン"), 3); break;
    case KindImage: n = doc.AddDataImage(10, 10, 80, 24, true, false, QString(), 3); break;
    case KindKen: n = doc.AddDataKen(10, 10, 200, 160, 12, kBlack, kWhite); break;
    case KindPanel: n = doc.AddDataPanel(10, 10, 100, 80, kWhite); break;
    case KindGroup: n = doc.AddDataGrp(10, 10, 100, 80, 12, kWhite, QStringLiteral("グループ")); break;
    case KindScroll: n = doc.AddDataScr(10, 10, 100, 80, kWhite); break;
    }
    // Byte snapshot of the saved menu before anything is edited.
    const QString before = menuText();
    // Two colours are enough for a dialog with up to two swatches. append adds both to whatever
    // queue the fake UI holds.
    m_ui->colorAnswers.append({QColor(255, 0, 0), QColor(0, 255, 0)});
    drive({[&](QDialog *d) {
               for (QLineEdit *e : d->findChildren<QLineEdit *>())
                   e->setText(QStringLiteral("99"));
               for (QCheckBox *b : d->findChildren<QCheckBox *>())
                   b->setChecked(!b->isChecked());
               for (ColorSwatch *s : d->findChildren<ColorSwatch *>())
                   QTest::mouseClick(s, Qt::LeftButton);
               // Moving the dialog before Cancel shows that its position is kept even when nothing
               // else is.
               d->move(123, 45);
           },
           false});
    // Opens the dialog through the document's mouse handler directly, with a right press at (2,
    // 2).
    m_fx->doc->EntMouseDown(m_fx->ctl(n), Qt::RightButton, Qt::RightButton, 2, 2);
    QCOMPARE(m_ui->modalShown.size(), 1);
    QCOMPARE(menuText(), before);
    // Cancel leaves the saved bytes the same, yet the document keeps the dialog's last position
    // and the element stays selected.
    QCOMPARE(doc.FrmSx, 123);
    QCOMPARE(doc.FrmSy, 45);
    QCOMPARE(doc.SelEnt, n);

    // The next dialog opens where this one was closed.
    QPoint openedAt;
    drive({[&](QDialog *d) { openedAt = d->pos(); }, false});
    m_fx->doc->EntMouseDown(m_fx->ctl(n), Qt::RightButton, Qt::RightButton, 2, 2);
    QCOMPARE(openedAt, QPoint(123, 45));
}

// Rows of number, size, the field that should hold focus after OK (empty when OK is accepted), and
// the number taken. Text such as "abc" reads as 0 and is accepted, while a negative number is
// rejected before the size is checked. Sizes 3 and 1000 pass, while 2, 1001 and an empty size are
// rejected.
void TestDialogs::okChecksNumbersInOrder_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("focus"); // "" when OK is accepted
    QTest::addColumn<int>("taken");
    QTest::newRow("abc reads as 0") << "abc"
                                    << "12"
                                    << "" << 0;
    QTest::newRow("0 means none") << "0"
                                  << "12"
                                  << "" << 0;
    QTest::newRow("negative number") << "-1"
                                     << "12"
                                     << "Edit1" << 0;
    QTest::newRow("negative number before a bad size") << "-1"
                                                       << "2"
                                                       << "Edit1" << 0;
    QTest::newRow("size 2") << "5"
                            << "2"
                            << "Edit4" << 0;
    QTest::newRow("size 1001") << "5"
                               << "1001"
                               << "Edit4" << 0;
    QTest::newRow("empty size") << "5"
                                << ""
                                << "Edit4" << 0;
    QTest::newRow("size 3") << "5"
                            << "3"
                            << "" << 5;
    QTest::newRow("size 1000") << "5"
                               << "1000"
                               << "" << 5;
}

// Drives the shared text dialog directly, without the dispatcher. P_gn is preset to 8, so a
// rejected OK is seen to leave it alone. Focus starts on Edit2, so focus on Edit1 or Edit4
// afterwards can only come from the check.
void TestDialogs::okChecksNumbersInOrder()
{
    QFETCH(QString, number);
    QFETCH(QString, size);
    QFETCH(QString, focus);
    QFETCH(int, taken);
    TForm9 &f = *m_host.set.Form9;
    f.P_gn = 8;
    f.show();
    f.Edit1->setText(number);
    f.Edit4->setText(size);
    f.Edit2->setFocus();
    pressOk(&f);
    if (focus.isEmpty()) {
        QVERIFY(f.OKflag);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.P_gn, taken);
        QCOMPARE(f.P_siz, StrToIntN(size));
    } else {
        QVERIFY(!f.OKflag);
        QVERIFY(f.isVisible());
        QCOMPARE(f.focusWidget()->objectName(), focus);
        QCOMPARE(f.P_gn, 8);
        // Closes the dialog that is still open, so the next test finds the shared dialog hidden.
        f.reject();
    }
    // No row, accepted or rejected, shows a message box.
    QVERIFY(m_ui->messages.isEmpty());
}

// A newly made dialog starts with both boxes clear. The shared one is cleared by hand because
// earlier tests may have ticked them. With only CheckBox2 ticked, the pick fills the number and
// the explanation and leaves the caption as it was.
void TestDialogs::pickerFillsTheCheckedFieldsOnly()
{
    const TForm9 fresh;
    QVERIFY(!fresh.CheckBox1->isChecked());
    QVERIFY(!fresh.CheckBox2->isChecked());
    m_host.set.Form9->CheckBox1->setChecked(false);
    m_host.set.Form9->CheckBox2->setChecked(false);
    const int n = m_fx->doc->AddDataText(10, 10, 12, kBlack, QStringLiteral("文字"), 0);
    auto *c = static_cast<QLabel *>(m_fx->ctl(n));
    drive({[&](QDialog *d) {
              auto *f = static_cast<TForm9 *>(d);
              QVERIFY(!f->CheckBox1->isChecked());
              QVERIFY(!f->CheckBox2->isChecked());
              QCOMPARE(f->CheckBox1->toolTip(), QStringLiteral("外部変形選択を行った際に反映させる場合にはチェック"));
              f->CheckBox2->setChecked(true);
              QTest::mouseClick(f->Button1, Qt::LeftButton);
              QCOMPARE(f->Edit1->text(), QStringLiteral("12"));
              QCOMPARE(f->Edit2->text(), QStringLiteral("文字"));
              QCOMPARE(f->Edit3->text(), QStringLiteral("寸法線を引きます"));
          }},
          12);
    doubleClick(c);
    QCOMPARE(tag(c), 12);
    QCOMPARE(hint(c), QStringLiteral("寸法線を引きます"));

    // The check boxes keep their state; a cancelled pick changes nothing.
    drive({[&](QDialog *d) {
        auto *f = static_cast<TForm9 *>(d);
        QVERIFY(!f->CheckBox1->isChecked());
        QVERIFY(f->CheckBox2->isChecked());
        f->CheckBox1->setChecked(true);
        QTest::mouseClick(f->Button1, Qt::LeftButton);
        QCOMPARE(f->Edit1->text(), QStringLiteral("12"));
    }});
    doubleClick(c);
    QCOMPARE(c->text(), QStringLiteral("文字"));
}

// The fake UI's hooks run just before and just after the modal display, so the dialog's driver
// runs between them.
void TestDialogs::stayOnTopHooksRunAroundTheDialog()
{
    QStringList order;
    m_ui->setModalHooks([&] { order.append(QStringLiteral("before")); },
                        [&] { order.append(QStringLiteral("after")); });
    const int n = m_fx->doc->AddDataPanel(10, 10, 100, 80, kWhite);
    drive({[&](QDialog *) { order.append(QStringLiteral("shown")); }});
    doubleClick(m_fx->ctl(n));
    // Cleared because the hooks capture the local order list, which is gone once this test
    // returns.
    m_ui->setModalHooks({}, {});
    QCOMPARE(order, (QStringList{QStringLiteral("before"), QStringLiteral("shown"), QStringLiteral("after")}));
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"

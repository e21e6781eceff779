// Tests of the main window's menu commands, its two modes with their page sizes, and handle resizing.
#include "app/SelectionShape.h"
#include "app/TForm1.h"
#include "catalog/Catalog.h"
#include "catalogui/TForm4.h"
#include "catalogui/TForm8.h"
#include "common/TextFile.h"
#include "dialogs/TForm11.h"
#include "dialogs/TFormP2.h"
#include "document/TFormData.h"
#include "support/MainWindowFixture.h"
#include "support/Patience.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void editCommandsWorkOnlyInEditMode();
    void insertCommandsUseTheDefaults_data();
    void insertCommandsUseTheDefaults();
    void insertsGoBesideTheSelectedElement();
    void pageSizeFollowsTheMode();
    void newAsksFirst();
    void closingAsksToSaveAChangedMenu_data();
    void closingAsksToSaveAChangedMenu();
    void contextMenuKeyOpensTheSelectedElementsDialog();
    void newElementInAGroupLandsBelowItsCaption();
    void openAndSaveProposeTheLastFile();
    void clipboardCommands();
    void handleShrinksNoFurtherThanTheRule_data();
    void handleShrinksNoFurtherThanTheRule();
    void handleResizeIsCommittedOnce();
    void textKeepsItsOwnSize();
    void redrawComesBackNormal();
    void propertyDialogOpensInFrontAndWritesBack();
    void transformEditorWorksWhileTheMainConnectionIsClosed();
    void dialogsOpenCentredOverTheMainWindowUntilPlaced();
    void tabGoesFromElementToElementInDisplayMode();

private:
    // Shows the form at 400 by 300 and waits until it is exposed. Data must exist by then.
    void start(TForm1 &form);
    QAction *action(TForm1 &form, const char *name) const;
    void trigger(TForm1 &form, const char *name) const { action(form, name)->trigger(); }
    // Saves through the Save command into saved.krd and returns its lines. Each call overwrites
    // the previous file.
    QStringList savedLines(TForm1 &form);

    std::unique_ptr<MainWindowFixture> m_fixture;
    // These point into m_fixture and are valid only between init and cleanup.
    QTemporaryDir *m_dir = nullptr;
    FakeWindowSystem *m_ws = nullptr;
    FakeUi *m_ui = nullptr;
};

namespace {
// Compared with the text the fake UI records for each confirmation asked.
const QString kNewQuestion = QStringLiteral("現在状態を破棄し新規状態にします。\nよろしいですか？");
// The file dialog filter, a description and a pattern separated by '|'.
const QString kFilter = QStringLiteral("メニューファイル(*.krd)|*.krd");

QStringList repeated(const QString &line, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out.append(line);
    return out;
}

// Drags a handle, grabbed at its centre, through the given pointer positions (in its parent).
void dragHandle(SelectionShape *handle, const QList<QPoint> &to)
{
    // Pressed at (4, 4), the handle's centre (see the Shape5 position check at the end of
    // handleShrinksNoFurtherThanTheRule).
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(4, 4));
    for (const QPoint &p : to)
        QTest::mouseMove(handle, p - handle->pos());
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(4, 4));
}

void leave(QWidget *w)
{
    // A synthetic Leave, with no pointer actually leaving. The handles can commit a resize on
    // Leave.
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(w, &event);
}

// The rectangle stored in the row, as it is saved, as opposed to the widget's geometry.
QRect rowRect(const TFormData &d, int n)
{
    const TEntList &e = d.Ent.at(n);
    return QRect(e.x, e.y, e.w, e.h);
}
} // namespace

void TestMainWindow::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    m_dir = &m_fixture->dir;
    m_ws = &m_fixture->ws;
    m_ui = &m_fixture->ui;
}

void TestMainWindow::cleanup()
{
    m_fixture.reset();
}

void TestMainWindow::start(TForm1 &form)
{
    form.resize(400, 300);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, kPatienceMs));
    QVERIFY(form.Data);
}

QAction *TestMainWindow::action(TForm1 &form, const char *name) const
{
    return form.findChild<QAction *>(QString::fromLatin1(name));
}

QStringList TestMainWindow::savedLines(TForm1 &form)
{
    const QString path = m_dir->filePath(QStringLiteral("saved.krd"));
    // The answer to the save dialog, taken from the queue by MnuFileSaveClick.
    m_ui->fileAnswers.enqueue(path);
    form.MnuFileSaveClick();
    QStringList lines;
    // A missing file reads as no lines, which the caller's comparison reports.
    static_cast<void>(TextFile::readLines(path, lines));
    return lines;
}

void TestMainWindow::editCommandsWorkOnlyInEditMode()
{
    TForm1 form(m_ws);
    start(form);
    form.activateWindow();
    // The shortcuts below reach the form's actions only while it is active.
    QVERIFY(QTest::qWaitForWindowActive(&form, kPatienceMs));
    // A new main window starts in display mode.
    QVERIFY(form.Data->DispMode);
    QVERIFY(action(form, "MnuVisuDisp")->isChecked());
    QVERIFY(!form.MnuEdit->menuAction()->isEnabled());
    // AddDataBtn returns the new row's index, which is then selected directly.
    form.Data->SelEnt = form.Data->AddDataBtn(8, 8, 80, 30, 12, QString(), 0);
    const QList<QPair<const char *, QKeySequence>> keys = {{"MnuEditDis", QKeySequence(Qt::CTRL | Qt::Key_D)},
                                                           {"MnuEditCut", QKeySequence(Qt::CTRL | Qt::Key_X)},
                                                           {"MnuEditCopy", QKeySequence(Qt::CTRL | Qt::Key_C)},
                                                           {"MnuEditPaste", QKeySequence(Qt::CTRL | Qt::Key_V)},
                                                           {"MnuEditDelete", QKeySequence(Qt::Key_Delete)}};
    for (const auto &[name, key] : keys) {
        QSignalSpy spy(action(form, name), &QAction::triggered);
        QTest::keySequence(&form, key);
        // In display mode none of the edit shortcuts triggers its action.
        QCOMPARE(spy.count(), 0);
    }
    QCOMPARE(form.Data->Ent.at(0).tp, KindButton);
    // Timer1 runs in display mode and stops in edit mode, as the checks below show.
    QVERIFY(form.Timer1.isActive());

    QCOMPARE(form.ModeLabel->text(), QString());
    trigger(form, "MnuVisuEdit");
    QVERIFY(!form.Data->DispMode);
    QVERIFY(!form.Timer1.isActive());
    QVERIFY(form.MnuEdit->menuAction()->isEnabled());
    QCOMPARE(form.ModeLabel->text(), QStringLiteral("編集モード"));
    // Entering edit mode clears the selection.
    QCOMPARE(form.Data->SelEnt, -1);
    form.Data->SelEnt = 0;
    QTest::keySequence(&form, QKeySequence(Qt::Key_Delete));
    // Delete keeps the row and negates its kind, and the selection is cleared.
    QCOMPARE(form.Data->Ent.at(0).tp, -KindButton);
    QCOMPARE(form.Data->SelEnt, -1);

    trigger(form, "MnuVisuDisp");
    QVERIFY(form.Data->DispMode);
    QVERIFY(action(form, "MnuVisuDisp")->isChecked());
    QVERIFY(!action(form, "MnuVisuEdit")->isChecked());
    QVERIFY(!action(form, "MnuEditPaste")->isEnabled());
    QVERIFY(form.Timer1.isActive());
    QCOMPARE(form.ModeLabel->text(), QString());
}

void TestMainWindow::insertCommandsUseTheDefaults_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("block");
    const QString hintDouble = QStringLiteral("ダブルクリックで設定します");
    const QString hintRight = QStringLiteral("右クリックで設定します");
    // The lines one saved row takes, its kind line first. The leading "1" added in
    // insertCommandsUseTheDefaults is the row count.
    QTest::newRow("text") << "MnuEditText"
                          << QStringList{"1 [文字]", "0", "8", "8", "12", "0", "文字", hintDouble, "Panel1"};
    QTest::newRow("text with background")
        << "MnuEditBText" << QStringList{"2 [背景付文字]", "0",          "8",        "8",     "80", "20", "12", "0",
                                         "12632256",       "背景付文字", hintDouble, "Panel1"};
    QTest::newRow("button") << "MnuEditButton" << QStringList{"3 [ボタン]", "0",  "8",      "8",       "80",
                                                              "30",         "12", "ボタン", hintRight, "Panel1"};
    QTest::newRow("image") << "MnuEditImage"
                           << QStringList{"4 [画像]", "0", "8", "8", "64", "64", "1", "1", "<testimage>", "Panel1"};
    QTest::newRow("list") << "MnuEditList"
                          << QStringList{"5 [リストボックス]", "8",       "8", "64",    "64", "12", "0",
                                         "16777215",           hintRight, "0", "Panel1"};
    QTest::newRow("tree") << "MnuEditTree"
                          << QStringList{"6 [ツリー]", "8", "8", "64", "64", "12", "0", "16777215", "0", "Panel1"};
    // The three "64" entries and the three "24" entries follow the two 3s before them, and the
    // nine empty lines are 3 × 3 cells.
    QTest::newRow("table") << "MnuEditMatrix"
                           << QStringList{"7 [表]", "8",  "8", "200",      "200", "1",     "3",
                                          "3",      "12", "0", "16777215", "",    "Panel1"} +
                                  repeated("64", 3) + repeated("24", 3) + repeated("", 9);
    QTest::newRow("search box") << "MnuEditKen"
                                << QStringList{"11 [検索ボックス]", "8",     "8", "200", "200", "12", "0",
                                               "16777215",          "Panel1"};
    QTest::newRow("pre-set search box")
        << "MnuEditWKen"
        << QStringList{"12 [指定済検索ボックス]", "8", "8", "200", "200", "12", "0", "16777215", "", "Panel1"};
    QTest::newRow("panel") << "MnuEditPanel" << QStringList{"100 [パネル]", "8", "8", "100", "100", "14737632"};
    QTest::newRow("group") << "MnuEditGrp"
                           << QStringList{"101 [グループ]", "8", "8", "100", "100", "12", "14737632", "グループ"};
    QTest::newRow("scroll box") << "MnuEditScr" << QStringList{"102 [スクロール]", "8", "8", "100", "100", "14737632"};
    QTest::newRow("tab control") << "MnuEditTab"
                                 << QStringList{"103 [タブ]",       "8", "8", "100", "100", "12", "0", "3",
                                                "タブ1|タブ2|タブ3"};
}

void TestMainWindow::insertCommandsUseTheDefaults()
{
    QFETCH(QString, command);
    QFETCH(QStringList, block);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    // The image row's default names testimage.bmp, which is put in a data folder inside the
    // temporary directory.
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("data"))));
    const QString picture = m_dir->filePath(QStringLiteral("data/testimage.bmp"));
    QVERIFY(image.save(picture));
    TForm1 form(m_ws);
    start(form);
    trigger(form, "MnuVisuEdit");
    trigger(form, command.toLatin1().constData());
    TFormData &d = *form.Data;
    QCOMPARE(d.EntN, 1);
    QCOMPARE(d.SelEnt, 0);
    QVERIFY(d.SelBoxF);
    // The selection frame sits two pixels outside the element on every side.
    QCOMPARE(form.Shape1->geometry(), rowRect(d, 0).adjusted(-2, -2, 2, 2));
    // The image's line holds the picture under form.AppPath, known only at run time, so the
    // placeholder is filled in here.
    block.replaceInStrings(QStringLiteral("<testimage>"), form.AppPath + QStringLiteral("testimage.bmp"));
    QCOMPARE(savedLines(form), QStringList{"1"} + block);
}

void TestMainWindow::insertsGoBesideTheSelectedElement()
{
    TForm1 form(m_ws);
    start(form);
    trigger(form, "MnuVisuEdit");
    TFormData &d = *form.Data;
    trigger(form, "MnuEditGrp");
    trigger(form, "MnuEditButton"); // the new group is selected: the button goes into it
    // pa is the parent widget, here the group's own control.
    QCOMPARE(d.Ent.at(1).pa, d.control(0));
    trigger(form, "MnuEditList"); // the button is selected: the group first, then the list inside it
    QCOMPARE(d.Ent.at(2).pa, d.control(0));
    QCOMPARE(d.SelEnt, 2);
    // The selection frame moves into the container too, so it is drawn over the element.
    QCOMPARE(form.Shape1->parentWidget(), d.control(0));

    trigger(form, "MnuEditTab"); // containers always go onto the page
    QCOMPARE(d.Ent.at(3).pa, form.Panel1);
    // The third page (index 2) is shown, so the text lands on the page named TB1_3.
    d.EntTab.at(0)->setCurrentIndex(2);
    trigger(form, "MnuEditText");
    QCOMPARE(d.control(4)->parentWidget()->objectName(), QStringLiteral("TB1_3"));
    QCOMPARE(d.SelEnt, 4);

    // Clears the selection, so the panel below goes onto the page at the default 8, 8.
    trigger(form, "MnuEditDis");
    QCOMPARE(d.SelEnt, -1);
    QVERIFY(form.Shape1->isHidden());
    trigger(form, "MnuEditPanel");
    // The first panel of the menu is named PA1.
    QCOMPARE(d.control(5)->objectName(), QStringLiteral("PA1"));
    QCOMPARE(rowRect(d, 5), QRect(8, 8, 100, 100));
    QCOMPARE(d.Ent.at(5).pa, form.Panel1);
    QCOMPARE(d.SelEnt, 5);
}

void TestMainWindow::pageSizeFollowsTheMode()
{
    TForm1 form(m_ws);
    start(form);
    // In display mode the empty page matches the scroll box's viewport.
    QCOMPARE(form.Panel1->size(), form.ScrollBox1->viewport()->size());
    trigger(form, "MnuVisuEdit");
    // The edit mode page is a fixed 30000 by 30000.
    QCOMPARE(form.Panel1->size(), QSize(30000, 30000));
    trigger(form, "MnuEditButton");
    TFormData &d = *form.Data;
    // Row 0 set to x 150, y 60, 80 by 30. The display page then ends at its right and bottom
    // edges: 150 + 80 = 230 and 60 + 30 = 90.
    d.DataResize(0, 150, 60, 80, 30);
    trigger(form, "MnuVisuDisp");
    QCOMPARE(form.Panel1->size(), QSize(230, 90));

    trigger(form, "MnuVisuEdit");
    m_ui->confirmAnswers.enqueue(true);
    trigger(form, "MnuFileNew");
    // New keeps the current mode, edit mode here.
    QVERIFY(!d.DispMode);
    QVERIFY(action(form, "MnuVisuEdit")->isChecked());
    QCOMPARE(form.Panel1->size(), form.ScrollBox1->viewport()->size());
    QVERIFY(!form.Timer1.isActive());
    trigger(form, "MnuVisuDisp");
    // With no elements the display page shrinks to 10 by 10.
    QCOMPARE(form.Panel1->size(), QSize(10, 10));
}

void TestMainWindow::newAsksFirst()
{
    TForm1 form(m_ws);
    start(form);
    trigger(form, "MnuVisuEdit");
    trigger(form, "MnuEditText");
    // No answer is queued, so the question is asked and declined, and nothing is cleared.
    trigger(form, "MnuFileNew");
    QCOMPARE(m_ui->confirmations, QStringList{kNewQuestion});
    QCOMPARE(form.Data->EntN, 1);
    QCOMPARE(form.Data->SelEnt, 0);
    m_ui->confirmAnswers.enqueue(true);
    trigger(form, "MnuFileNew");
    QCOMPARE(form.Data->EntN, 0);
    QCOMPARE(form.Data->SelEnt, -1);
    QVERIFY(form.Shape1->isHidden());
    trigger(form, "MnuEditText");
    // After New the names restart, so the first text is LA1 again.
    QCOMPARE(form.Data->control(0)->objectName(), QStringLiteral("LA1"));
}

void TestMainWindow::closingAsksToSaveAChangedMenu_data()
{
    QTest::addColumn<int>("edit");   // 0 none, 1 an element inserted, 2 an element moved and moved back
    QTest::addColumn<int>("answer"); // UiService::SaveAnswer, or -1 for no question
    QTest::addColumn<bool>("saveChosen");
    QTest::addColumn<bool>("closed");
    QTest::newRow("unchanged") << 0 << -1 << false << true;
    QTest::newRow("change undone") << 2 << -1 << false << true;
    QTest::newRow("save") << 1 << int(UiService::SaveAnswer::Save) << true << true;
    QTest::newRow("save, file dialog cancelled") << 1 << int(UiService::SaveAnswer::Save) << false << false;
    QTest::newRow("discard") << 1 << int(UiService::SaveAnswer::Discard) << false << true;
    QTest::newRow("cancel") << 1 << int(UiService::SaveAnswer::Cancel) << false << false;
}

// Closing the main window (the close box, "終了(&X)") asks whether to save a menu that differs from the one
// last opened, saved or begun; Cancel, or a save that did not happen, keeps the window open.
void TestMainWindow::closingAsksToSaveAChangedMenu()
{
    QFETCH(int, edit);
    QFETCH(int, answer);
    QFETCH(bool, saveChosen);
    QFETCH(bool, closed);
    TForm1 form(m_ws);
    start(form);
    trigger(form, "MnuVisuEdit");
    if (edit > 0)
        trigger(form, "MnuEditButton");
    if (edit == 2) {
        // Saving makes first.krd the reference state. The two resizes then move the button away
        // and back to 8, 8, 80 by 30, which leaves it equal to that file.
        m_ui->fileAnswers.enqueue(m_dir->filePath(QStringLiteral("first.krd")));
        trigger(form, "MnuFileSave");
        form.Data->DataResize(0, 40, 40, 80, 30);
        form.Data->DataResize(0, 8, 8, 80, 30);
    }
    const QString file = m_dir->filePath(QStringLiteral("closing.krd"));
    // Without a queued file the save dialog gives no file, which is how the "file dialog
    // cancelled" row makes its save fail.
    if (saveChosen)
        m_ui->fileAnswers.enqueue(file);
    if (answer >= 0)
        m_ui->saveAnswers.enqueue(static_cast<UiService::SaveAnswer>(answer));
    // close() returns whether the close was accepted.
    QCOMPARE(form.close(), closed);
    QCOMPARE(m_ui->saveQuestions,
             answer >= 0 ? QStringList{QStringLiteral("メニューは変更されています。\n保存しますか？")} : QStringList());
    QCOMPARE(form.isVisible(), !closed);
    QCOMPARE(QFileInfo::exists(file), saveChosen);
}

// In edit mode the context-menu key and Shift+F10 open the selected element's property dialog, as a right
// press does; in display mode, or with nothing selected, they open nothing.
void TestMainWindow::contextMenuKeyOpensTheSelectedElementsDialog()
{
    TForm1 form(m_ws);
    start(form);
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form, kPatienceMs));
    form.Data->AddDataBtn(8, 8, 80, 30, 12, QStringLiteral("ボタン"), 0);
    form.Data->SelEnt = 0;
    // Display mode: the key opens nothing, even with a row selected.
    QTest::keyClick(&form, Qt::Key_Menu);
    QVERIFY(m_ui->modalShown.isEmpty());
    trigger(form, "MnuVisuEdit");
    // Entering edit mode cleared the selection, so again nothing opens.
    QTest::keyClick(&form, Qt::Key_Menu);
    QVERIFY(m_ui->modalShown.isEmpty());
    form.Data->SelEnt = 0;
    QTest::keyClick(&form, Qt::Key_Menu);
    QTest::keyClick(&form, Qt::Key_F10, Qt::ShiftModifier);
    // One dialog per key, both of them the button's dialog.
    QCOMPARE(m_ui->modalShown, (QStringList{QStringLiteral("Form11"), QStringLiteral("Form11")}));
}

void TestMainWindow::newElementInAGroupLandsBelowItsCaption()
{
    TForm1 form(m_ws);
    start(form);
    trigger(form, "MnuVisuEdit");
    trigger(form, "MnuEditGrp");
    trigger(form, "MnuEditButton");
    TFormData &d = *form.Data;
    const auto *group = static_cast<QGroupBox *>(d.control(0));
    QCOMPARE(d.Ent.at(1).pa, group);
    // The caption takes room at the top, so the contents start below the usual 8.
    QVERIFY(group->contentsRect().top() > 8);
    QCOMPARE(d.Ent.at(1).x, 8);
    // The new element's y is the top of the group's contents, not the default 8.
    QCOMPARE(d.Ent.at(1).y, group->contentsRect().top());
    QCOMPARE(d.control(1)->pos(), QPoint(8, group->contentsRect().top()));
}

void TestMainWindow::openAndSaveProposeTheLastFile()
{
    const QString last = m_dir->filePath(QStringLiteral("menus/last.krd"));
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("menus"))));
    TForm1 form(m_ws);
    start(form);
    form.DatFile = last;
    // No file answer is queued, so the open is cancelled and DatFile is kept.
    trigger(form, "MnuFileOpen"); // cancelled
    QCOMPARE(form.DatFile, last);
    QCOMPARE(m_ui->fileRequests.size(), 1);
    const FileDialogRequest open = m_ui->fileRequests.at(0);
    QCOMPARE(open.title, QStringLiteral("開く"));
    QCOMPARE(open.filter, kFilter);
    QCOMPARE(open.defaultSuffix, QStringLiteral("krd"));
    // The dialog proposes DatFile's folder and file name.
    QCOMPARE(QDir(open.directory), QDir(m_dir->filePath(QStringLiteral("menus"))));
    QCOMPARE(open.fileName, QStringLiteral("last.krd"));

    trigger(form, "MnuVisuEdit");
    trigger(form, "MnuEditPanel");
    TFormData &d = *form.Data;
    d.DataResize(0, 20, 30, 200, 100);
    const QString saved = m_dir->filePath(QStringLiteral("menus/saved.krd"));
    m_ui->fileAnswers.enqueue(saved);
    trigger(form, "MnuFileSave");
    QCOMPARE(m_ui->fileRequests.last().title, QStringLiteral("名前を付けて保存"));
    // The proposed name is still last.krd, because the cancelled open did not change DatFile.
    QCOMPARE(m_ui->fileRequests.last().fileName, QStringLiteral("last.krd"));
    QCOMPARE(form.DatFile, saved);
    // Saving clears the selection.
    QCOMPARE(d.SelEnt, -1);
    QVERIFY(m_ui->messages.isEmpty());
    const QString unsaved = m_dir->filePath(QStringLiteral("no/such/folder/x.krd"));
    m_ui->fileAnswers.enqueue(unsaved);
    trigger(form, "MnuFileSave");
    QCOMPARE(m_ui->messages.size(), 1);
    // The message gives the fixed text, then the path, then a newline before anything else.
    QVERIFY(m_ui->messages.first().startsWith(QStringLiteral("メニューファイルを保存できませんでした。\n") + unsaved +
                                              u'\n'));
    // Puts saved.krd back as the menu's file, whatever the failed save left in DatFile, so Ctrl+S
    // below writes there.
    form.DatFile = saved;

    // Ctrl+S (上書き保存) saves into the menu's own file, without a dialog.
    d.DataResize(0, 20, 30, 250, 100);
    QVERIFY(d.IsModified());
    const qsizetype requests = m_ui->fileRequests.size();
    QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(m_ui->fileRequests.size(), requests);
    QVERIFY(!d.IsModified());
    QCOMPARE(form.DatFile, saved);
    d.DataResize(0, 20, 30, 200, 100); // the file as it was for what follows
    QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::Key_S));
    QVERIFY(!d.IsModified());

    m_ui->confirmAnswers.enqueue(true);
    trigger(form, "MnuFileNew");
    m_ui->fileAnswers.enqueue(saved);
    trigger(form, "MnuFileOpen");
    QCOMPARE(m_ui->fileRequests.last().fileName, QStringLiteral("saved.krd"));
    QCOMPARE(d.EntN, 1);
    // Rounding out: the file holds the panel at 20, 30, 200 by 100.
    QCOMPARE(form.Panel1->size(), QSize(30000, 30000)); // loading in edit mode stays in edit mode
    trigger(form, "MnuVisuDisp");
    m_ui->fileAnswers.enqueue(saved);
    trigger(form, "MnuFileOpen");
    // The display page reaches the panel's far corner: 20 + 200 = 220 and 30 + 100 = 130.
    QCOMPARE(form.Panel1->size(), QSize(220, 130));
    QVERIFY(form.Timer1.isActive());
}

void TestMainWindow::clipboardCommands()
{
    TForm1 form(m_ws);
    start(form);
    trigger(form, "MnuVisuEdit");
    TFormData &d = *form.Data;
    trigger(form, "MnuEditButton");
    trigger(form, "MnuEditDis");
    trigger(form, "MnuEditCut"); // nothing selected: nothing happens
    trigger(form, "MnuEditDelete");
    trigger(form, "MnuEditCopy");
    QCOMPARE(d.Ent.at(0).tp, KindButton);
    // ClpEnt -1 means nothing has been copied.
    QCOMPARE(d.ClpEnt, -1);
    d.SelEnt = 0;
    trigger(form, "MnuEditCopy");
    QCOMPARE(d.SelEnt, 0);
    // ClpEnt holds the index of the copied row.
    QCOMPARE(d.ClpEnt, 0);
    trigger(form, "MnuEditPaste");
    QCOMPARE(d.EntN, 2);
    QCOMPARE(d.SelEnt, -1);
    // The copy sits at 8, 8 and the paste lands 8 further on, at 16, 16.
    QCOMPARE(d.control(1)->pos(), QPoint(16, 16));
    d.SelEnt = 1;
    d.SelectBoxOn();
    trigger(form, "MnuEditCut");
    // Cut marks the row with its negated kind, as Delete does, and ClpEnt is not checked to
    // change.
    QCOMPARE(d.Ent.at(1).tp, -KindButton);
    QCOMPARE(d.SelEnt, -1);
    QVERIFY(form.Shape1->isHidden());
    trigger(form, "MnuEditPaste");
    // Pasting the cut row 1, which was at 16, 16, places the new element at 24, 24, again 8
    // further.
    QCOMPARE(d.control(2)->pos(), QPoint(24, 24));
}

void TestMainWindow::handleShrinksNoFurtherThanTheRule_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPoint>("step");
    QTest::addColumn<QRect>("element");
    // Pulling the bottom-right handle across the opposite corner leaves the panel at 8, 8, shrunk
    // to 9 by 9. For the top-left handle the far edges stay put, so the panel ends at 8 + 100 - 9
    // = 99.
    QTest::newRow("bottom-right towards top-left") << 5 << QPoint(-1, -1) << QRect(8, 8, 9, 9);
    QTest::newRow("top-left towards bottom-right") << 2 << QPoint(1, 1) << QRect(99, 99, 9, 9);
    QTest::newRow("top-right towards bottom-left") << 3 << QPoint(-1, 1) << QRect(8, 99, 9, 9);
    QTest::newRow("bottom-left towards top-right") << 4 << QPoint(1, -1) << QRect(99, 8, 9, 9);
}

// A 100 by 100 panel at 8, 8; the handle is pulled across its opposite corner a pixel at a time.
void TestMainWindow::handleShrinksNoFurtherThanTheRule()
{
    QFETCH(int, handle);
    QFETCH(QPoint, step);
    QFETCH(QRect, element);
    TForm1 form(m_ws);
    start(form);
    trigger(form, "MnuVisuEdit");
    trigger(form, "MnuEditPanel");
    // Handle numbers 2 to 5 index this array as handle - 2.
    SelectionShape *shapes[] = {form.Shape2, form.Shape3, form.Shape4, form.Shape5};
    SelectionShape *h = shapes[handle - 2];
    QList<QPoint> path;
    // 130 single steps carry the handle well past the 100 pixel width, over the opposite corner.
    for (int i = 1; i <= 130; ++i)
        path.append(h->pos() + QPoint(4, 4) + step * i);
    dragHandle(h, path);
    // The frame's 13 is the element's 9 plus two pixels on each side.
    QCOMPARE(form.Shape1->size(), QSize(13, 13));
    QCOMPARE(form.Data->control(0)->geometry(), element); // taken at the release, with the pointer still on it
    leave(h);
    QCOMPARE(form.Data->control(0)->geometry(), element);
    QCOMPARE(rowRect(*form.Data, 0), element);
    QCOMPARE(form.Shape1->geometry(), element.adjusted(-2, -2, 2, 2));
    // The bottom-right handle stays centred on the frame's outer corner.
    QCOMPARE(form.Shape5->pos(), form.Shape1->geometry().bottomRight() + QPoint(1, 1) - QPoint(4, 4));
}

void TestMainWindow::handleResizeIsCommittedOnce()
{
    TForm1 form(m_ws);
    start(form);
    trigger(form, "MnuVisuEdit");
    trigger(form, "MnuEditButton");
    QTest::mousePress(form.Shape5, Qt::LeftButton, {}, QPoint(4, 4));
    // The pointer goes to (120, 70) in the parent. That is the new frame corner: the 8, 8 button
    // becomes 110 by 60, and 8 + 110 + 2 = 120, 8 + 60 + 2 = 70.
    QTest::mouseMove(form.Shape5, QPoint(120, 70) - form.Shape5->pos());
    // The other handles follow the frame, each centred on a corner. The top-right one sits at 120
    // - 4, 6 - 4, and the bottom-left one at 6 - 4, 70 - 4.
    QCOMPARE(form.Shape3->pos(), QPoint(116, 2));
    QCOMPARE(form.Shape4->pos(), QPoint(2, 66));
    leave(form.Shape5); // the pointer leaves the handle before the release
    // The Leave before the release has already committed the new geometry.
    QCOMPARE(form.Data->control(0)->geometry(), QRect(8, 8, 110, 60));
    QTest::mouseRelease(form.Shape5, Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(form.Data->History.stack().count(), 2); // the insert and one resize
    form.Shape1->setGeometry(0, 0, 40, 40);          // a later leave without a new drag commits nothing
    leave(form.Shape5);
    leave(form.Shape2);
    QCOMPARE(form.Data->control(0)->geometry(), QRect(8, 8, 110, 60));
    QTest::mouseClick(form.Shape2, Qt::RightButton, {}, QPoint(4, 4)); // only the left button drags
    // MouF, the drag flag, stays unset.
    QVERIFY(!form.MouF);
}

void TestMainWindow::textKeepsItsOwnSize()
{
    TForm1 form(m_ws);
    start(form);
    trigger(form, "MnuVisuEdit");
    trigger(form, "MnuEditText");
    const QRect own = form.Shape1->geometry();
    QTest::mousePress(form.Shape5, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseMove(form.Shape5, QPoint(60, 40) + QPoint(4, 4));
    // While dragging, the frame follows the pointer.
    QVERIFY(form.Shape1->width() > own.width());
    QTest::mouseRelease(form.Shape5, Qt::LeftButton, {}, QPoint(4, 4));
    // On release the frame snaps back, since a text keeps its own size.
    QCOMPARE(form.Shape1->geometry(), own);
}

void TestMainWindow::redrawComesBackNormal()
{
    TForm1 form(m_ws);
    start(form);
    form.showMaximized();
    // MnuVisuReDraw brings a maximised window back to its normal state, still shown.
    trigger(form, "MnuVisuReDraw");
    QVERIFY(!form.isMinimized());
    QVERIFY(!form.isMaximized());
    QVERIFY(form.isVisible());
}

// The main window's own dialog instance opens; with stay-on-top set it is in front of an ordinary main window,
// which stays on top again afterwards.
void TestMainWindow::propertyDialogOpensInFrontAndWritesBack()
{
    TForm1 form(m_ws);
    start(form);
    // JwCh3 together with applyWindowStyle sets stay-on-top on the main window, as the check after
    // the dialog confirms.
    form.JwCh3 = true;
    form.applyWindowStyle();
    trigger(form, "MnuVisuEdit");
    trigger(form, "MnuEditGrp");
    const int n = form.Data->SelEnt;
    bool onTopWhileShown = true;
    m_ui->dialogDriver = [&](QDialog *d) {
        // Read while the dialog is open: the main window must have dropped stay-on-top by then.
        onTopWhileShown = form.windowFlags() & Qt::WindowStaysOnTopHint;
        d->show();
        auto *f = static_cast<TFormP2 *>(d);
        f->Edit1->setText(QStringLiteral("作図"));
        QTest::mouseClick(f->Button2, Qt::LeftButton);
        return d->result();
    };
    // A right press on the element opens its property dialog.
    form.Data->EntMouseDown(form.Data->control(n), Qt::RightButton, Qt::RightButton, 2, 2);
    QCOMPARE(m_ui->modalShown, QStringList{QStringLiteral("FormP2")});
    QVERIFY(!onTopWhileShown);
    QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
    // Accepting wrote the new caption back to the group.
    QCOMPARE(static_cast<QGroupBox *>(form.Data->control(n))->title(), QStringLiteral("作図"));
}

void TestMainWindow::transformEditorWorksWhileTheMainConnectionIsClosed()
{
    TForm1 form(m_ws);
    start(form);
    form.JwCh3 = true;
    form.applyWindowStyle();
    // The values handed to the transform editor on opening, checked inside the driver.
    form.GaiFold = QStringLiteral("/g/");
    form.FrmNx = 5;
    form.FrmNy = 6;
    // The fake window system reports Esc as held, which the editor must see.
    m_ws->escDown = true;
    bool seen = false;
    m_ui->dialogDriver = [&](QDialog *d) {
        auto *f = qobject_cast<TForm4 *>(d);
        // Any other dialog is simply rejected.
        if (!f)
            return int(QDialog::Rejected);
        seen = true;
        // Wrapped in a lambda because QVERIFY and QCOMPARE return from their enclosing function on
        // failure. The driver itself must return an int.
        [&] {
            QVERIFY(!form.catalog().isOpen());
            QVERIFY(!form.Timer1.isActive());
            QVERIFY(!(form.windowFlags() & Qt::WindowStaysOnTopHint));
            QCOMPARE(f->DBFile, form.DBFile);
            QCOMPARE(f->GFold, QStringLiteral("/g/"));
            QCOMPARE(QPoint(f->FrmNx, f->FrmNy), QPoint(5, 6));
            QVERIFY(f->isEscDown());
        }();
        // Goes through the fake window system, whose recorded calls are checked at the end.
        f->shellOpen(QStringLiteral("http://example.com/"));
        // Changed before rejecting. The main window still copies them back, as the checks below
        // show.
        f->GFold = QStringLiteral("/h/");
        f->FrmNx = 33;
        f->FrmNy = 44;
        return int(QDialog::Rejected);
    };
    form.findChild<QAction *>(QStringLiteral("MnuDataGhen"))->trigger();
    QVERIFY(seen);
    QCOMPARE(form.GaiFold, QStringLiteral("/h/"));
    QCOMPARE(QPoint(form.FrmNx, form.FrmNy), QPoint(33, 44));
    // After the editor closes, the catalog connection, the timer and stay-on-top all return.
    QVERIFY(form.catalog().isOpen());
    QVERIFY(form.Timer1.isActive());
    QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(std::find(m_ws->calls.begin(), m_ws->calls.end(), "shellOpen(http://example.com/)") != m_ws->calls.end());
}

namespace {
// How far the centre of window lies from the centre of over, frames compared.
int offCentre(const QRect &window, const QWidget &over)
{
    // A Manhattan distance, so a tolerance of 2 allows, for example, one pixel off in each
    // direction.
    return (window.center() - over.frameGeometry().center()).manhattanLength();
}
} // namespace

// A property dialog opens centred over the main window until a place is stored; then at the stored place. The
// other windows, pickers among them, open centred at first too. A dialog of a fixed size has no maximise button.
void TestMainWindow::dialogsOpenCentredOverTheMainWindowUntilPlaced()
{
    TForm1 form(m_ws);
    start(form);
    // Moved away from the screen's centre so that a centred dialog is distinguishable.
    form.move(150, 120);
    trigger(form, "MnuVisuEdit");
    trigger(form, "MnuEditButton");
    const int n = form.Data->SelEnt;
    QList<QRect> opened;
    m_ui->dialogDriver = [&](QDialog *d) {
        opened.append(QRect(d->pos(), d->size()));
        d->move(77, 66); // where the user leaves it
        return int(QDialog::Rejected);
    };
    // Opened twice, so the second opening sees the place the first left.
    for (int i = 0; i < 2; ++i)
        form.Data->EntMouseDown(form.Data->control(n), Qt::RightButton, Qt::RightButton, 2, 2);
    QCOMPARE(opened.size(), 2);
    // The first opening is centred over the main window, within two pixels.
    QVERIFY(offCentre(opened.at(0), form) <= 2);
    QCOMPARE(opened.at(1).topLeft(), QPoint(77, 66));

    // Form8 is one of the pickers, which must also open centred.
    QDialog *picker = form.Windows.Form8;
    picker->show();
    QVERIFY(offCentre(picker->frameGeometry(), form) <= 2);
    picker->hide();

    // The button's dialog has a fixed size, so it has a fixed frame and no maximise box; the picker can be sized.
    QDialog *fixed = form.Windows.Form11;
    // Equal minimum and maximum sizes mean a fixed size.
    QCOMPARE(fixed->minimumSize(), fixed->maximumSize());
    QVERIFY(fixed->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
    QVERIFY(!(fixed->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(picker->windowFlags() & Qt::MSWindowsFixedSizeDialogHint));
}

// In display mode the first Tab stop is the first element, and Tab goes on from element to element: the page
// and its scroll box are no stops of their own.
void TestMainWindow::tabGoesFromElementToElementInDisplayMode()
{
    TForm1 form(m_ws);
    start(form);
    trigger(form, "MnuVisuEdit");
    trigger(form, "MnuEditText");
    const int text = form.Data->SelEnt;
    trigger(form, "MnuEditScr");
    const int scroll = form.Data->SelEnt;
    trigger(form, "MnuEditTree");
    const int tree = form.Data->SelEnt;
    trigger(form, "MnuVisuDisp");
    QTRY_VERIFY_WITH_TIMEOUT(!form.findChild<QWidget *>(QStringLiteral("GuideSettings"))->isVisible(),
                             kPatienceMs); // the page holds a menu
    form.activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(form.isActiveWindow(), kPatienceMs);
    // Clearing the focus makes the first Tab start from the window itself.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    QTest::keyClick(&form, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.Data->control(text));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The scroll box, though an element, is passed over: Tab goes straight from the text to the
    // tree.
    QCOMPARE(QApplication::focusWidget(), form.Data->control(tree));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // From the last element Tab wraps back to the first.
    QCOMPARE(QApplication::focusWidget(), form.Data->control(text));
    // The scroll box is visible, so it was skipped as a stop, not for being hidden.
    QVERIFY(form.Data->control(scroll)->isVisible());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

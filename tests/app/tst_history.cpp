// Tests of the layout editor's undo and redo, and of editing by keyboard: every kind of step, undone, gives back
// the saved bytes of before it, and redone those of after it.
#include "app/SelectionShape.h"
#include "app/TForm1.h"
#include "document/TFormData.h"
#include "document/TKFrame.h"
#include "support/MainWindowFixture.h"
#include "support/Patience.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {
// Each test opens a fresh copy of this file, so the original is never written.
// allStepsUndoneGiveTheOpenedFile reads it directly as the byte image that undoing everything must
// give back.
const QString kFixture = QStringLiteral(KRONDO_FIXTURES_DIR "/every-kind.krd");

// Rows of the fixture menu.
enum FixtureRow {
    // Indices into Data->Ent and Data->control() for the fixture as opened, which openFixture
    // checks has 18 rows. Inserts add rows after these, so the names stay valid while the steps
    // run.
    RowText = 0,
    RowBText = 1,
    RowButton = 2,
    RowList = 5,
    RowTree = 6,
    RowTable = 7,
    RowPanel = 9,
    RowGroup = 10,
    RowScroll = 11,
    RowTab = 12,
    RowButtonInGroup = 14,
};

// Held by reference, so an Editor must not outlive the test function. cleanup destroys the form
// and fixture only after that function has returned.
struct Editor {
    TForm1 &form;
    FakeUi &ui;
};
using Step = std::function<void(Editor &)>;

// Selects by setting SelEnt directly and showing the selection box, without a mouse press. Every
// step that works on "the selected element" relies on this.
void select(Editor &e, int row)
{
    e.form.Data->SelEnt = row;
    e.form.Data->SelectBoxOn();
}

// The name must be the object name of one of the form's actions. findChild returns null for any
// other name.
void trigger(TForm1 &form, const char *name)
{
    form.findChild<QAction *>(QString::fromLatin1(name))->trigger();
}

// Presses the element of row, drags it by delta through a few pointer positions, and lets go.
void drag(Editor &e, int row, QPoint delta)
{
    // The position before the press. Each move subtracts how far the element has already followed,
    // so the pointer's place on the page advances by delta / 4 per move.
    QWidget *c = e.form.Data->control(row);
    // List, tree and table elements are scroll areas whose mouse events arrive at the viewport, so
    // the press and moves go there rather than to the frame.
    auto *view = qobject_cast<QAbstractScrollArea *>(c);
    QWidget *target = view ? view->viewport() : c;
    const QPoint grip(6, 6);
    const QPoint start = c->pos();
    QTest::mousePress(target, Qt::LeftButton, {}, grip);
    // The pointer moves over the page; the element follows it, so its own coordinates lag behind.
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(target, grip + delta * i / 4 - (c->pos() - start));
    // With delta (40, 24), the page positions visited are +(10, 6), +(20, 12), +(30, 18) and +(40,
    // 24) from the start. Once the element has followed the last of them, grip is again under the
    // pointer, which is why the release is sent there.
    QTest::mouseRelease(target, Qt::LeftButton, {}, grip);
}

// Opens row's property dialog and presses its OK after fill has changed its fields.
void editInDialog(Editor &e, int row, std::function<void(QDialog *)> fill)
{
    // The fake UI calls this in place of running the dialog modally. Its return value stands for
    // the dialog's result, here whatever the OK click left in result().
    e.ui.dialogDriver = [fill](QDialog *d) {
        d->show();
        fill(d);
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("Button2")), Qt::LeftButton);
        return d->result();
    };
    select(e, row);
    e.form.openSelectedProperties();
    // Cleared so that a later dialog in the same test is not filled and accepted by this step's
    // fill.
    e.ui.dialogDriver = nullptr;
}

// field is kept as a raw pointer until the step runs, so it must be a string literal or otherwise
// outlive the Step.
Step typeInto(int row, const char *field, const QString &text)
{
    return [=](Editor &e) {
        editInDialog(e, row, [=](QDialog *d) { d->findChild<QLineEdit *>(QString::fromLatin1(field))->setText(text); });
    };
}

// container -1 leaves the selection as it is. Any other row is selected first, so the new element
// goes into that container.
Step insertInto(int container, const char *command)
{
    return [=](Editor &e) {
        if (container >= 0)
            select(e, container);
        trigger(e.form, command);
    };
}

Step onSelection(int row, std::function<void(Editor &)> action)
{
    return [=](Editor &e) {
        select(e, row);
        action(e);
    };
}

// Every press goes to the form, which acts on the element just selected. The list of presses is
// captured by value.
Step keys(int row, QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> presses)
{
    return onSelection(row, [=](Editor &e) {
        for (const auto &[key, mods] : presses)
            QTest::keyClick(&e.form, key, mods);
    });
}

struct NamedStep {
    const char *name;
    Step step;
    int precedingSteps = 0; // how many steps before it the step needs (a paste needs its cut)
};

// Every sort of change of the layout editor, by name, in an order in which each still finds its element.
QList<NamedStep> everyStep()
{
    // Inserts come first and only add rows. The steps that cut or delete named rows come last, so
    // RowTable, RowGroup and RowText are still in place when their steps run.
    return {
        {"add text", insertInto(-1, "MnuEditText")},
        {"add text with background into a panel", insertInto(RowPanel, "MnuEditBText")},
        {"add button into a group", insertInto(RowGroup, "MnuEditButton")},
        {"add picture into a scroll box", insertInto(RowScroll, "MnuEditImage")},
        {"add list onto a tab page", insertInto(RowTab, "MnuEditList")},
        {"add tree", insertInto(-1, "MnuEditTree")},
        {"add table", insertInto(-1, "MnuEditMatrix")},
        {"add search box", insertInto(-1, "MnuEditKen")},
        {"add pre-set search box", insertInto(-1, "MnuEditWKen")},
        {"add panel", insertInto(-1, "MnuEditPanel")},
        {"add group", insertInto(-1, "MnuEditGrp")},
        {"add scroll box", insertInto(-1, "MnuEditScr")},
        {"add tab control", insertInto(-1, "MnuEditTab")},
        {"drag a button",
         [](Editor &e) {
             // Pressed at grip and dragged by 40 to the right and 24 down.
             drag(e, RowButton, {40, 24});
         }},
        {"drag a list by its items",
         [](Editor &e) {
             // The list's press lands on its viewport, over its items, and the list must still
             // move as a whole.
             drag(e, RowList, {-20, 30});
         }},
        {"drag a container",
         [](Editor &e) {
             drag(e, RowPanel, {16, 8});
         }},
        {"resize by a handle", onSelection(RowBText,
                                           [](Editor &e) {
                                               // Shape5 is the bottom-right handle. It is grabbed
                                               // at its centre (4, 4) and pulled 30 right and 20
                                               // down.
                                               QTest::mousePress(e.form.Shape5, Qt::LeftButton, {}, QPoint(4, 4));
                                               QTest::mouseMove(e.form.Shape5, QPoint(34, 24));
                                               QTest::mouseRelease(e.form.Shape5, Qt::LeftButton, {}, QPoint(34, 24));
                                               // A Leave after the release can also commit a resize
                                               // (see handleResizeIsCommittedOnce). Sending it here
                                               // checks that the pair still makes exactly one step.
                                               QEvent leave(QEvent::Leave);
                                               QApplication::sendEvent(e.form.Shape5, &leave);
                                           })},
        {"text dialog", typeInto(RowText, "Edit2", QStringLiteral("寸法線（変更）"))},
        {"list dialog", typeInto(RowList, "Edit4", QStringLiteral("15"))},
        {"tree dialog", typeInto(RowTree, "Edit4", QStringLiteral("14"))},
        {"table dialog with more columns", typeInto(RowTable, "Edit1", QStringLiteral("5"))},
        {"group dialog", typeInto(RowGroup, "Edit1", QStringLiteral("作図グループ"))},
        {"tab dialog with more pages",
         [](Editor &e) {
             // Edit2 holds the page count, raised to 3. Row 2, column 1 of SG1 holds the name of
             // the new third page.
             editInDialog(e, RowTab, [](QDialog *d) {
                 d->findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(QStringLiteral("3"));
                 d->findChild<QTableWidget *>(QStringLiteral("SG1"))
                     ->setItem(2, 1, new QTableWidgetItem(QStringLiteral("詳細")));
             });
         }},
        {"tab dialog dropping a page with its elements",
         [](Editor &e) {
             // Queued before the dialog opens: the answer to the question asked before pages that
             // still hold elements are dropped.
             e.ui.confirmAnswers.enqueue(true);
             // typeInto only builds a Step, so it is called at once with the same Editor.
             typeInto(RowTab, "Edit2", QStringLiteral("1"))(e);
         }},
        {"keys move", keys(RowButton, {{Qt::Key_Right, {}}, {Qt::Key_Right, {}}, {Qt::Key_Down, Qt::ShiftModifier}})},
        {"keys resize", keys(RowButton, {{Qt::Key_Right, Qt::ControlModifier}, {Qt::Key_Up, Qt::ControlModifier}})},
        {"copy and paste an element", onSelection(RowTree,
                                                  [](Editor &e) {
                                                      // Copy makes no history entry: the test expects the
                                                      // index to rise by one, for the paste alone.
                                                      trigger(e.form, "MnuEditCopy");
                                                      trigger(e.form, "MnuEditPaste");
                                                  })},
        {"copy and paste a container with its contents", onSelection(RowScroll,
                                                                     [](Editor &e) {
                                                                         trigger(e.form, "MnuEditCopy");
                                                                         // MnuEditDis clears the selection (SelEnt becomes
                                                                         // -1) between copy and paste.
                                                                         trigger(e.form, "MnuEditDis");
                                                                         trigger(e.form, "MnuEditPaste");
                                                                     })},
        {"cut an element", onSelection(RowTable, [](Editor &e) { trigger(e.form, "MnuEditCut"); })},
        {"paste what was cut", [](Editor &e) { trigger(e.form, "MnuEditPaste"); }, 1},
        {"delete a container with its contents",
         onSelection(RowGroup, [](Editor &e) { trigger(e.form, "MnuEditDelete"); })},
        {"delete by the Delete key", keys(RowText, {{Qt::Key_Delete, {}}})},
    };
}
} // namespace

// Lets std::function steps be stored in QTest data columns and read back by QFETCH.
Q_DECLARE_METATYPE(Step)

class TestHistory : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyStepUndoesToTheBytesBefore_data();
    void everyStepUndoesToTheBytesBefore();
    void allStepsUndoneGiveTheOpenedFile();
    void aDragIsOneStep();
    void aBurstOfKeysIsOneStep();
    void undoItemsNameTheStepAndFollowTheMode();
    void historyOutlivesDisplayMode();
    void closingAfterUndoingToTheSavedMenuAsksNothing();
    void newAndOpenForgetTheHistory();
    void aStepThatNoLongerFitsEndsTheHistoryAndChangesNothing();
    void tabSelectsElementsInDocumentOrder();
    void noElementShowsItsOwnContextMenuInEditMode();

private:
    void openFixture();
    // Each call saves to a new numbered file, so earlier saves are never overwritten or reread.
    QByteArray savedBytes();
    QUndoStack &stack() { return m_form->Data->History.stack(); }

    // The form is constructed with a pointer into the fixture, so the fixture must be created
    // first and destroyed last.
    std::unique_ptr<MainWindowFixture> m_fixture;
    std::unique_ptr<TForm1> m_form;
    // Counts saves within one test. It numbers the files saved-1.krd, saved-2.krd, and so on.
    int m_saves = 0;
};

void TestHistory::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    m_form = std::make_unique<TForm1>(&m_fixture->ws);
    m_form->resize(900, 700);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get(), kPatienceMs));
    openFixture();
    // The test functions run in edit mode, the only mode in which the edit commands act.
    trigger(*m_form, "MnuVisuEdit");
}

void TestHistory::cleanup()
{
    // The form goes first because it holds a pointer to the fixture's window system.
    m_form.reset();
    m_fixture.reset();
}

void TestHistory::openFixture()
{
    const QString copy = m_fixture->dir.filePath(QStringLiteral("every-kind.krd"));
    // QFile::copy refuses to overwrite an existing file. openFixture can run twice in one test
    // (newAndOpenForgetTheHistory), hence the removal first.
    QFile::remove(copy);
    QVERIFY(QFile::copy(kFixture, copy));
    // The answer to the open dialog, taken from the queue by MnuFileOpenClick.
    m_fixture->ui.fileAnswers.enqueue(copy);
    m_form->MnuFileOpenClick();
    QCOMPARE(m_form->Data->EntN, 18);
}

QByteArray TestHistory::savedBytes()
{
    const QString path = m_fixture->dir.filePath(QStringLiteral("saved-%1.krd").arg(++m_saves));
    m_fixture->ui.fileAnswers.enqueue(path);
    m_form->MnuFileSaveClick();
    QFile f(path);
    // A file that cannot be read yields empty bytes, which the caller's comparison then reports.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestHistory::everyStepUndoesToTheBytesBefore_data()
{
    QTest::addColumn<Step>("preparation");
    QTest::addColumn<Step>("step");
    const auto steps = everyStep();
    for (qsizetype i = 0; i < steps.size(); ++i) {
        // For "paste what was cut", precedingSteps is 1, so mid(i - 1, 1) holds just the cut. With
        // 0 it is mid(i, 0), an empty list, and the preparation does nothing.
        const QList<NamedStep> before = steps.mid(i - steps.at(i).precedingSteps, steps.at(i).precedingSteps);
        const Step preparation = [before](Editor &e) {
            for (const NamedStep &s : before)
                s.step(e);
        };
        QTest::newRow(steps.at(i).name) << preparation << steps.at(i).step;
    }
}

void TestHistory::everyStepUndoesToTheBytesBefore()
{
    QFETCH(Step, preparation);
    QFETCH(Step, step);
    Editor e{*m_form, m_fixture->ui};
    preparation(e);
    // Taken after the preparation, so only the step itself is counted.
    const int start = stack().index();
    const QByteArray before = savedBytes();
    step(e);
    QCOMPARE(stack().index(), start + 1);
    const QByteArray after = savedBytes();
    // The step must change the saved file, or the undo comparison below would prove nothing.
    QVERIFY(after != before);
    // Two rounds show that undo and redo can be repeated and still give the same bytes.
    for (int round = 0; round < 2; ++round) {
        trigger(*m_form, "MnuEditUndo");
        QCOMPARE(savedBytes(), before);
        trigger(*m_form, "MnuEditRedo");
        QCOMPARE(savedBytes(), after);
    }
    // No step, undo or redo may have shown an error message.
    QVERIFY(m_fixture->ui.messages.isEmpty());
}

// Thirty-odd changes of every sort one after the other, undone to the opened file and redone to the last save.
void TestHistory::allStepsUndoneGiveTheOpenedFile()
{
    Editor e{*m_form, m_fixture->ui};
    QFile opened(kFixture);
    QVERIFY(opened.open(QIODevice::ReadOnly));
    const QByteArray original = opened.readAll();
    // Opening and saving without a change must reproduce the file byte for byte. Every later
    // comparison rests on this.
    QCOMPARE(savedBytes(), original);
    const auto steps = everyStep();
    for (const NamedStep &s : steps)
        s.step(e);
    // One history entry per step, the "paste what was cut" step included.
    QCOMPARE(stack().index(), steps.size());
    const QByteArray edited = savedBytes();
    while (stack().canUndo())
        trigger(*m_form, "MnuEditUndo");
    QCOMPARE(savedBytes(), original);
    while (stack().canRedo())
        trigger(*m_form, "MnuEditRedo");
    QCOMPARE(savedBytes(), edited);
}

void TestHistory::aDragIsOneStep()
{
    // Taken before the press. Each of the 20 moves below advances the pointer by (1, 1) on the
    // page.
    const QPoint start = m_form->Data->control(RowButton)->pos();
    QWidget *c = m_form->Data->control(RowButton);
    QTest::mousePress(c, Qt::LeftButton, {}, QPoint(5, 5));
    for (int i = 1; i <= 20; ++i)
        QTest::mouseMove(c, QPoint(5, 5) + QPoint(i, i) - (c->pos() - start));
    // No step exists while the button is still held.
    QCOMPARE(stack().count(), 0); // the step ends when the button is let go
    QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(5, 5));
    // Twenty moves of one pixel each give the total of (20, 20).
    QCOMPARE(c->pos(), start + QPoint(20, 20));
    QCOMPARE(stack().count(), 1);
    QCOMPARE(stack().undoText(), QStringLiteral("移動"));
    trigger(*m_form, "MnuEditUndo");
    QCOMPARE(c->pos(), start);
    // The undo restores the row's stored x as well as the widget's position.
    QCOMPARE(m_form->Data->Ent.at(RowButton).x, start.x());
    // A press that moves nothing is no step.
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(stack().count(), 1);
}

void TestHistory::aBurstOfKeysIsOneStep()
{
    Editor e{*m_form, m_fixture->ui};
    const QRect start = m_form->Data->control(RowButton)->geometry();
    // The expected shift of 2 and 10 means a plain arrow moves the element by one pixel and a
    // Shift+arrow by ten.
    keys(RowButton, {{Qt::Key_Right, {}}, {Qt::Key_Right, {}}, {Qt::Key_Down, Qt::ShiftModifier}})(e);
    QCOMPARE(m_form->Data->control(RowButton)->geometry(), start.translated(2, 10));
    QCOMPARE(stack().count(), 1);
    // Resizing: Ctrl+Right widens by 1 and Ctrl+Shift+Down heightens by 10, as compared below.
    keys(RowButton, {{Qt::Key_Right, Qt::ControlModifier}, {Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier}})(e);
    QCOMPARE(m_form->Data->control(RowButton)->size(), start.size() + QSize(1, 10));
    QCOMPARE(stack().count(), 2);
    QCOMPARE(stack().undoText(), QStringLiteral("サイズ変更"));
    trigger(*m_form, "MnuEditUndo");
    // Two undos, one per burst, bring back the starting geometry.
    trigger(*m_form, "MnuEditUndo");
    QCOMPARE(m_form->Data->control(RowButton)->geometry(), start);
    // The menu bar, reached by Alt as on Windows, keeps its arrows: they go from menu to menu and move no element.
    std::unique_ptr<QStyle> windowsStyle(QStyleFactory::create(QStringLiteral("Windows")));
    // In the Windows style a lone Alt press activates the menu bar.
    m_form->menuBar()->setStyle(windowsStyle.get());
    m_form->activateWindow();
    // Key events reach the menu bar only while the form is the active window.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get(), kPatienceMs));
    QTest::keyClick(m_form.get(), Qt::Key_Alt);
    QVERIFY(m_form->menuBar()->activeAction());
    const QAction *first = m_form->menuBar()->activeAction();
    QTest::keyClick(m_form->menuBar(), Qt::Key_Right);
    QVERIFY(m_form->menuBar()->activeAction() != first);
    // The arrow moved between menus, and the button is untouched.
    QCOMPARE(m_form->Data->control(RowButton)->geometry(), start);
}

void TestHistory::undoItemsNameTheStepAndFollowTheMode()
{
    Editor e{*m_form, m_fixture->ui};
    QAction *undo = m_form->findChild<QAction *>(QStringLiteral("MnuEditUndo"));
    QAction *redo = m_form->findChild<QAction *>(QStringLiteral("MnuEditRedo"));
    // Undo must be the Edit menu's first entry.
    QCOMPARE(m_form->MnuEdit->actions().first(), undo);
    QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(redo->shortcuts(),
             (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    QVERIFY(!undo->isEnabled());
    // With an empty history the item shows its plain text, with no step name.
    QCOMPARE(undo->text(), QStringLiteral("元に戻す(&U)"));
    insertInto(-1, "MnuEditButton")(e);
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("元に戻す: ボタンの追加(&U)"));
    // Ctrl+Z undoes the insert, which brings the row count back to the fixture's 18.
    QTest::keyClick(m_form.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_form->Data->EntN, 18);
    QVERIFY(!undo->isEnabled());
    QCOMPARE(redo->text(), QStringLiteral("やり直し: ボタンの追加(&Y)"));
    // In display mode redo is disabled, so the Ctrl+Y below adds no row.
    trigger(*m_form, "MnuVisuDisp");
    QVERIFY(!redo->isEnabled());
    QTest::keyClick(m_form.get(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(m_form->Data->EntN, 18);
}

void TestHistory::historyOutlivesDisplayMode()
{
    Editor e{*m_form, m_fixture->ui};
    const QByteArray before = savedBytes();
    typeInto(RowText, "Edit2", QStringLiteral("変更"))(e);
    // Switching to display mode and back must keep the history.
    trigger(*m_form, "MnuVisuDisp");
    trigger(*m_form, "MnuVisuEdit");
    trigger(*m_form, "MnuEditUndo");
    QCOMPARE(savedBytes(), before);
}

void TestHistory::closingAfterUndoingToTheSavedMenuAsksNothing()
{
    Editor e{*m_form, m_fixture->ui};
    drag(e, RowButton, {30, 30});
    // Any drag that moves the button marks the menu modified.
    QVERIFY(m_form->Data->IsModified());
    trigger(*m_form, "MnuEditUndo");
    // Undoing back to the state last opened clears the modified mark, so closing asks nothing.
    QVERIFY(!m_form->Data->IsModified());
    QVERIFY(m_form->menuMayClose());
    QVERIFY(m_fixture->ui.saveQuestions.isEmpty());
    trigger(*m_form, "MnuEditRedo");
    QVERIFY(m_form->menuMayClose());
    // After the redo the menu differs again, and exactly one save question is asked. The test
    // still expects menuMayClose to return true.
    QCOMPARE(m_fixture->ui.saveQuestions.size(), 1);
}

void TestHistory::newAndOpenForgetTheHistory()
{
    Editor e{*m_form, m_fixture->ui};
    insertInto(-1, "MnuEditPanel")(e);
    // Opening a file clears the history.
    openFixture();
    QCOMPARE(stack().count(), 0);
    insertInto(-1, "MnuEditPanel")(e);
    // MnuFileNew asks for confirmation first, answered yes here.
    m_fixture->ui.confirmAnswers.enqueue(true);
    trigger(*m_form, "MnuFileNew");
    QCOMPARE(stack().count(), 0);
}

// A change made outside the history (no command of the program does that) leaves the last step unable to
// come back whole: the history ends with a word in the status bar, and the menu stays as it is.
void TestHistory::aStepThatNoLongerFitsEndsTheHistoryAndChangesNothing()
{
    Editor e{*m_form, m_fixture->ui};
    insertInto(-1, "MnuEditButton")(e);
    // Nothing is selected, so the button added next lands on the page.
    m_form->Data->SelEnt = -1;
    // AddDataBtn adds a row without recording a step. The stored insert step then no longer
    // matches the rows.
    m_form->Data->AddDataBtn(30, 30, 80, 30, 12, QStringLiteral("外"), 0);
    const QByteArray before = savedBytes();
    trigger(*m_form, "MnuEditUndo");
    // The refused undo leaves the saved bytes exactly as they were and empties the stack.
    QCOMPARE(savedBytes(), before);
    QCOMPARE(stack().count(), 0);
    QCOMPARE(m_form->StatusBar1->currentMessage(),
             QStringLiteral("メニューが編集の履歴と合わないため、元に戻す・やり直しの履歴を消しました。"));
}

void TestHistory::tabSelectsElementsInDocumentOrder()
{
    // The page's elements in row order, each container followed by what lies in it (rows 13 to 17).
    const QList<int> order{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 10, 14, 11, 15, 12, 16, 17, 0};
    QList<int> seen;
    for (int i = 0; i < order.size(); ++i) {
        QTest::keyClick(m_form.get(), Qt::Key_Tab);
        seen.append(m_form->Data->SelEnt);
    }
    QCOMPARE(seen, order);
    // The selection box follows the Tab selection.
    QVERIFY(m_form->Data->SelBoxF);
    QTest::keyClick(m_form.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    // Shift+Tab from row 0 goes back to the last row, 17.
    QCOMPARE(m_form->Data->SelEnt, 17);
    // Selecting by Tab makes no history entry.
    QCOMPARE(stack().count(), 0);
}

void TestHistory::noElementShowsItsOwnContextMenuInEditMode()
{
    // Row 4 of the fixture is a search box, built as a TKFrame with its own line edit.
    auto *search = static_cast<TKFrame *>(m_form->Data->control(4));
    bool popupShown = false;
    // A zero-interval timer fires inside any nested event loop a popup's exec() would run. It
    // notes the popup and closes it so the test cannot hang.
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            popupShown = true;
            popup->close();
        }
    });
    closer.start(0);
    // A context-menu event of keyboard reason, sent straight to the search box's line edit.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2), search->Edit1->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(search->Edit1, &event);
    // Gives the timer its chance to run if nothing opened a nested loop.
    QCoreApplication::processEvents();
    QVERIFY(!popupShown);
}

QTEST_MAIN(TestHistory)
#include "tst_history.moc"

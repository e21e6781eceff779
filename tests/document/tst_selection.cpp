// Tests of selection in edit mode: the frame, presses on every kind of control, dragging, insertion.
#include "document/TKFrame.h"
#include "support/DocumentFixture.h"
#include "support/Patience.h"

#include <QPointer>
#include <QScrollBar>
#include <QTabBar>

// QTest runs each private slot as one test. A slot ending in _data fills the table of rows that
// its partner of the same name reads with QFETCH, and the partner then runs once for each row.
class TestSelection : public QObject
{
    Q_OBJECT
private slots:
    void pressSelectsAndFramesTheElement();
    void pressesReachTheElementTheyHit_data();
    void pressesReachTheElementTheyHit();
    void dragMovesWithinTheParent_data();
    void dragMovesWithinTheParent();
    void dragEndsWhenThePointerLeaves();
    void onlyTheSelectedElementDrags();
    void rightPressOpensDialogWithoutDrag();
    void displayModeNeitherSelectsNorDrags();
    void scrollBarIsPartOfTheElementInEditMode_data();
    void scrollBarIsPartOfTheElementInEditMode();
    void containerForInsertion_data();
    void containerForInsertion();
    void emptyingKeepsTheFrame();
};

namespace {
// The selection frame is the first of the fixture's shapes. It sits two pixels outside the
// selected element on every side, so a 100×100 panel at 50,60 gives a frame of 48,58,104,104.
QRect frameOf(const DocumentFixture &f)
{
    return f.shapes[0]->geometry();
}

// Drags control w, grabbed at grab (its own coordinates), until the grab point is at to (in its parent).
void drag(QWidget *w, QPoint grab, const QList<QPoint> &to)
{
    // QTest::mouseMove takes coordinates in w's own frame. Subtracting w's current position at
    // each step turns a parent point into a point in w, even while w moves under the pointer. The
    // release at grab falls where the pointer now is on the moved widget.
    QTest::mousePress(w, Qt::LeftButton, {}, grab);
    for (const QPoint &p : to)
        QTest::mouseMove(w, p - w->pos());
    QTest::mouseRelease(w, Qt::LeftButton, {}, grab);
}

void leave(QWidget *w)
{
    // sendEvent delivers the Leave event at once, so the handler has run before this function
    // returns.
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(w, &event);
}
} // namespace

void TestSelection::pressSelectsAndFramesTheElement()
{
    DocumentFixture f;
    TFormData &d = *f.doc;
    const int panel = d.AddDataPanel(50, 60, 100, 100, 0);
    d.SelEnt = panel;
    const int inner = d.AddDataBtn(10, 20, 30, 40, 12, QString(), 0);
    d.SelEnt = -1;
    // The point 90,90 lies outside the button, which covers 10..40 by 20..60 in panel coordinates,
    // so the press lands on the panel itself.
    QTest::mouseClick(f.ctl(panel), Qt::LeftButton, {}, QPoint(90, 90));
    QCOMPARE(d.SelEnt, panel);
    QVERIFY(d.SelBoxF);
    QCOMPARE(frameOf(f), QRect(48, 58, 104, 104));
    // Each handle is an 8×8 square centred on a frame corner. For example, 48-4 gives 44 and
    // 48+104-4 gives 148.
    const QList<QPoint> corners = {{44, 54}, {148, 54}, {44, 158}, {148, 158}};
    for (int i = 1; i < 5; ++i) {
        QCOMPARE(f.shapes[i]->pos(), corners.at(i - 1));
        QCOMPARE(f.shapes[i]->size(), QSize(8, 8));
        QVERIFY(f.shapes[i]->isVisible());
        QCOMPARE(f.shapes[i]->parentWidget(), f.page);
    }
    QTest::mouseClick(f.ctl(inner), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(d.SelEnt, inner);
    // Once the inner button is selected, the frame moves into the panel, so its geometry is in
    // panel coordinates: 10-2, 20-2, 30+4, 40+4.
    QCOMPARE(f.shapes[0]->parentWidget(), f.ctl(panel));
    QCOMPARE(frameOf(f), QRect(8, 18, 34, 44));
    QTest::mouseClick(f.page, Qt::LeftButton, {}, QPoint(700, 500)); // the empty page keeps the selection
    QCOMPARE(d.SelEnt, inner);
    QVERIFY(d.SelBoxF);
}

// Which part of which element is pressed, and which element that selects.
void TestSelection::pressesReachTheElementTheyHit_data()
{
    // part is a key into the table of press targets in the test. selected is the objectName
    // expected to end up selected, and an empty string means nothing is selected.
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("selected");
    QTest::newRow("tab strip") << "tab bar"
                               << "TA1";
    QTest::newRow("tab page") << "page"
                              << "TA1";
    QTest::newRow("scroll box inside") << "scroll viewport"
                                       << "SC1";
    QTest::newRow("element in scroll box") << "scrolled text"
                                           << "LA1";
    QTest::newRow("search box border") << "frame border"
                                       << "KB1";
    QTest::newRow("search box label") << "frame label"
                                      << "KB1";
    // A press on the search box's own button is expected to leave the selection empty.
    QTest::newRow("search box button") << "frame button"
                                       << "";
    QTest::newRow("list viewport") << "list"
                                   << "LS1";
    QTest::newRow("list border") << "list frame"
                                 << "LS1";
    QTest::newRow("group caption") << "group"
                                   << "GR1";
    QTest::newRow("picture") << "picture"
                             << "IM1";
}

void TestSelection::pressesReachTheElementTheyHit()
{
    QFETCH(QString, part);
    QFETCH(QString, selected);
    DocumentFixture f;
    TFormData &d = *f.doc;
    d.AddDataTab(8, 8, 150, 120, 12, 0, 2, QStringLiteral("a|b"));
    // The scroll box stays selected while the text is added, so the text goes inside it. That row
    // then checks that a press reaches the text rather than its container.
    d.SelEnt = d.AddDataScr(200, 8, 150, 120, 0);
    d.AddDataText(5, 5, 12, 0, QStringLiteral("文字"), 0);
    d.SelEnt = -1;
    d.AddDataKen(400, 8, 300, 200, 12, 0, 0xFFFFFF);
    d.AddDataList(8, 250, 100, 100, 12, 0, 0xFFFFFF, QStringLiteral("a"));
    d.AddDataGrp(150, 250, 100, 100, 12, 0, QStringLiteral("グループ"));
    d.AddDataImage(300, 250, 50, 50, false, false, QString(), 0);
    TKFrame *frame = d.EntKen.at(0);
    // Each part maps to the widget to press and a point in that widget's own coordinates.
    const QHash<QString, QPair<QWidget *, QPoint>> parts = {
        {"tab bar", {d.EntTab.at(0)->tabBar(), QPoint(5, 5)}},
        {"page", {d.EntTab.at(0)->widget(0), QPoint(5, 5)}},
        {"scroll viewport", {d.EntScr.at(0)->viewport(), QPoint(100, 80)}},
        {"scrolled text", {d.EntText.at(0), QPoint(2, 2)}},
        {"frame border", {frame, QPoint(2, 2)}},
        {"frame label", {frame->Label1, QPoint(2, 2)}},
        {"frame button", {frame->Button1, QPoint(2, 2)}},
        {"list", {d.EntList.at(0)->viewport(), QPoint(5, 60)}},
        {"list frame", {d.EntList.at(0), QPoint(0, 0)}},
        {"group", {d.EntGrp.at(0), QPoint(20, 3)}},
        {"picture", {d.EntImage.at(0), QPoint(20, 20)}},
    };
    const auto [target, point] = parts.value(part);
    QTest::mouseClick(target, Qt::LeftButton, {}, point);
    // When SelEnt is -1, the name compared is empty, which matches rows that expect no selection.
    QCOMPARE(d.SelEnt >= 0 ? f.ctl(d.SelEnt)->objectName() : QString(), selected);
}

void TestSelection::dragMovesWithinTheParent_data()
{
    // inPanel puts the text into a 200×200 panel at 100,100. to is the final pointer point in the
    // parent's coordinates, and placed is where the element must end.
    QTest::addColumn<bool>("inPanel");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPoint>("placed");
    // The grab point is 10,10, so the element lands at to minus 10,10. For example, 5000,4000
    // gives 4990,3990. A negative coordinate stops at 0, so -30,50 gives 0,40.
    QTest::newRow("right and down, far") << false << QPoint(5000, 4000) << QPoint(4990, 3990);
    QTest::newRow("left edge stops at 0") << false << QPoint(-30, 50) << QPoint(0, 40);
    QTest::newRow("inside a panel") << true << QPoint(35, 25) << QPoint(25, 15);
    QTest::newRow("above the panel") << true << QPoint(35, -100) << QPoint(25, 0);
}

void TestSelection::dragMovesWithinTheParent()
{
    QFETCH(bool, inPanel);
    QFETCH(QPoint, to);
    QFETCH(QPoint, placed);
    DocumentFixture f;
    TFormData &d = *f.doc;
    if (inPanel)
        d.SelEnt = d.AddDataPanel(100, 100, 200, 200, 0);
    const int n = d.AddDataBText(40, 40, 50, 20, 12, 0, 0, QStringLiteral("x"), 0);
    QWidget *w = f.ctl(n);
    // The first move to 60,60 shifts the 50×20 text from 40,40 to 50,50 before the final target is
    // reached.
    drag(w, QPoint(10, 10), {QPoint(60, 60), to});
    QCOMPARE(w->pos(), placed);
    QCOMPARE(QPoint(d.Ent.at(n).x, d.Ent.at(n).y), placed);
    // The frame is 54×24, which is the 50×20 text plus two pixels on each side, offset by -2,-2.
    QCOMPARE(frameOf(f), QRect(placed - QPoint(2, 2), QSize(54, 24)));
    QCOMPARE(w->parentWidget(), inPanel ? f.ctl(0) : f.page);
    QVERIFY(d.MouF); // releasing alone does not end the drag
}

void TestSelection::dragEndsWhenThePointerLeaves()
{
    DocumentFixture f;
    TFormData &d = *f.doc;
    const int tab = d.AddDataTab(20, 20, 150, 120, 12, 0, 2, QStringLiteral("a|b"));
    QWidget *page = d.EntTab.at(0)->widget(0);
    // A press on the tab's page selects the tab itself and starts dragging it.
    QTest::mousePress(page, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(d.SelEnt, tab);
    const QPoint start = page->mapTo(f.page, QPoint(10, 10));
    // A move of 30,40 carries the whole tab from 20,20 to 50,60, and the grabbed point keeps its
    // place under the pointer.
    QTest::mouseMove(page, QPoint(10 + 30, 10 + 40));
    QCOMPARE(f.ctl(tab)->pos(), QPoint(50, 60));
    QCOMPARE(page->mapTo(f.page, QPoint(10, 10)), start + QPoint(30, 40));
    // Leave clears MouF, so the later move to 80,80 must leave the tab where it is.
    leave(page);
    QVERIFY(!d.MouF);
    QTest::mouseMove(page, QPoint(80, 80));
    QCOMPARE(f.ctl(tab)->pos(), QPoint(50, 60));
    QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(80, 80));
    // After the release, the frame surrounds the 150×120 tab at 50,60, two pixels outside it.
    QCOMPARE(frameOf(f), QRect(48, 58, 154, 124));
}

void TestSelection::onlyTheSelectedElementDrags()
{
    DocumentFixture f;
    TFormData &d = *f.doc;
    const int a = d.AddDataBtn(10, 10, 50, 20, 12, QString(), 0);
    const int b = d.AddDataBtn(10, 100, 50, 20, 12, QString(), 0);
    QTest::mousePress(f.ctl(a), Qt::LeftButton, {}, QPoint(5, 5));
    // The move is sent to b while a holds the press, and neither button may move.
    QTest::mouseMove(f.ctl(b), QPoint(30, 30));
    QTest::mouseRelease(f.ctl(a), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(f.ctl(a)->pos(), QPoint(10, 10));
    QCOMPARE(f.ctl(b)->pos(), QPoint(10, 100));
    // A move with no button held, sent after the release, must not move a either.
    QMouseEvent hover(QEvent::MouseMove, QPointF(40, 40), QPointF(40, 40), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(f.ctl(a), &hover);
    QCOMPARE(f.ctl(a)->pos(), QPoint(10, 10));
}

void TestSelection::rightPressOpensDialogWithoutDrag()
{
    DocumentFixture f;
    TFormData &d = *f.doc;
    const int n = d.AddDataPanel(10, 10, 50, 50, 0);
    // A right press records the element's dialog under its object name in the host, and selects
    // and frames the element. It sets no drag flag, so the move that follows leaves the panel at
    // 10,10.
    QTest::mousePress(f.ctl(n), Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(f.host.dialogs, QStringList{"PA1"});
    QCOMPARE(d.SelEnt, n);
    QVERIFY(d.SelBoxF);
    QVERIFY(!d.MouF);
    QTest::mouseMove(f.ctl(n), QPoint(30, 30));
    QTest::mouseRelease(f.ctl(n), Qt::RightButton, {}, QPoint(30, 30));
    QCOMPARE(f.ctl(n)->pos(), QPoint(10, 10));
}

void TestSelection::displayModeNeitherSelectsNorDrags()
{
    // The true argument builds the fixture in display mode, the same mode the scroll bar test
    // selects with its displayMode column.
    DocumentFixture f(true);
    TFormData &d = *f.doc;
    const int n = d.AddDataPanel(10, 10, 50, 50, 0);
    drag(f.ctl(n), QPoint(5, 5), {QPoint(100, 100)});
    QTest::mouseClick(f.ctl(n), Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(d.SelEnt, -1);
    QVERIFY(!d.MouF);
    QCOMPARE(f.ctl(n)->pos(), QPoint(10, 10));
    QVERIFY(f.host.dialogs.isEmpty());
}

void TestSelection::scrollBarIsPartOfTheElementInEditMode_data()
{
    QTest::addColumn<bool>("tree");
    QTest::addColumn<bool>("displayMode");
    QTest::newRow("list, edit mode") << false << false;
    QTest::newRow("tree, edit mode") << true << false;
    QTest::newRow("list, display mode") << false << true;
    QTest::newRow("tree, display mode") << true << true;
}

// In edit mode a press on a list's or tree's scroll bar selects the element and drags it, as a press anywhere
// else on it does, and scrolls nothing; in display mode the scroll bar scrolls and runs nothing.
void TestSelection::scrollBarIsPartOfTheElementInEditMode()
{
    QFETCH(bool, tree);
    QFETCH(bool, displayMode);
    DocumentFixture f(displayMode);
    TFormData &d = *f.doc;
    QStringList items;
    // Forty rows in a 160-pixel-high control with size-9 text are meant to overflow it, so that a
    // vertical scroll bar shows.
    for (int i = 1; i <= 40; ++i)
        items.append(QStringLiteral("%1:項目").arg(i));
    const QString text = items.join(QStringLiteral("\r\n"));
    const int n = tree ? d.AddDataTree(40, 40, 100, 160, 9, 0, 0xFFFFFF, text)
                       : d.AddDataList(40, 40, 100, 160, 9, 0, 0xFFFFFF, text);
    // Lists and trees are both reached as QAbstractScrollArea here, so one line finds the scroll
    // bar for either kind.
    QScrollBar *bar = static_cast<QAbstractScrollArea *>(f.ctl(n))->verticalScrollBar();
    // The scroll bar shows only after layout, so the test polls for up to kPatienceMs.
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), kPatienceMs);
    const QPoint below(bar->width() / 2, bar->height() - 24); // under the handle, above the arrow
    QTest::mousePress(bar, Qt::LeftButton, {}, below);
    if (displayMode) {
        QCOMPARE(d.SelEnt, -1);
        // In display mode, a press in the groove below the handle pages the bar forward, so its
        // value rises above 0. The empty looked list shows that nothing was run.
        QVERIFY(bar->value() > 0);
        QVERIFY(f.host.looked.isEmpty());
    } else {
        QCOMPARE(d.SelEnt, n);
        QVERIFY(d.SelBoxF);
        QCOMPARE(bar->value(), 0);
        QTest::mouseMove(bar, below + QPoint(30, 20));
        // Moving 30,20 from the press point carries the control from 40,40 to 70,60, the same as a
        // drag from anywhere else on it.
        QCOMPARE(f.ctl(n)->pos(), QPoint(70, 60));
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, below);
}

// Selected before: a row index into the layout below, -1 for none.
void TestSelection::containerForInsertion_data()
{
    // returned is the objectName of the container that SetCurrentSelParent gives back.
    // selectedAfter is the selection it leaves behind, with empty meaning none.
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("returned");
    QTest::addColumn<QString>("selectedAfter");
    // Rows: 0 PA1, 1 GR1, 2 TA1 (page 2 active), 3 button in GR1, 4 text on TB1_2, 5 text on the page,
    // 6 a deleted text.
    QTest::newRow("nothing") << -1 << "Form1"
                             << "";
    QTest::newRow("panel stays") << 0 << "PA1"
                                 << "PA1";
    QTest::newRow("tab gives its page") << 2 << "TB1_2"
                                        << "TA1";
    QTest::newRow("button gives its group") << 3 << "GR1"
                                            << "GR1";
    QTest::newRow("text on a page gives the tab") << 4 << "TB1_2"
                                                  << "TA1";
    // A text placed on the page gives Panel1 and clears the selection.
    QTest::newRow("text on the page") << 5 << "Panel1"
                                      << "";
    QTest::newRow("deleted element") << 6 << "Form1"
                                     << "";
}

void TestSelection::containerForInsertion()
{
    QFETCH(int, selected);
    QFETCH(QString, returned);
    QFETCH(QString, selectedAfter);
    DocumentFixture f;
    TFormData &d = *f.doc;
    d.AddDataPanel(8, 8, 100, 100, 0);
    d.AddDataGrp(120, 8, 100, 100, 12, 0, QString());
    d.AddDataTab(240, 8, 150, 100, 12, 0, 2, QString());
    d.EntTab.at(0)->setCurrentIndex(1);
    // Selecting the group, then the tab, before each add puts the button in GR1 and the text on
    // the tab's current page, TB1_2.
    d.SelEnt = 1;
    d.AddDataBtn(5, 5, 40, 20, 12, QString(), 0);
    d.SelEnt = 2;
    d.AddDataText(5, 5, 12, 0, QStringLiteral("t"), 0);
    d.SelEnt = -1;
    d.AddDataText(300, 300, 12, 0, QStringLiteral("t"), 0);
    // The deleted text keeps index 6, so selecting it afterwards tests an index that no longer has
    // a live element.
    d.DataDelete(d.AddDataText(300, 350, 12, 0, QStringLiteral("t"), 0));

    d.SelEnt = selected;
    QCOMPARE(d.SetCurrentSelParent()->objectName(), returned);
    QCOMPARE(d.SelEnt >= 0 ? f.ctl(d.SelEnt)->objectName() : QString(), selectedAfter);
    // The frame is shown exactly when something stays selected.
    QCOMPARE(d.SelBoxF, d.SelEnt >= 0);
    const int n = d.AddDataList(8, 8, 30, 30, 12, 0, 0, QString());
    // The list added next lands in the returned container. When the result is Form1, the list goes
    // onto Panel1 instead.
    QCOMPARE(f.parentOf(n), returned == u"Form1" ? QStringLiteral("Panel1") : returned);
}

void TestSelection::emptyingKeepsTheFrame()
{
    DocumentFixture f;
    TFormData &d = *f.doc;
    // Selecting the new scroll box places the text inside it, and selecting the text puts the
    // frame within the scroll box.
    d.SelEnt = d.AddDataScr(8, 8, 100, 100, 0);
    d.SelEnt = d.AddDataText(5, 5, 12, 0, QStringLiteral("t"), 0);
    d.SelectBoxOn();
    // containerOf maps the frame's parent back to the scroll box, which shows the frame sits
    // inside that box.
    QCOMPARE(TFormData::containerOf(f.shapes[0]->parentWidget()), f.ctl(0));
    const QPointer<QWidget> frame = f.shapes[0];
    d.DataFree();
    QVERIFY(frame);
    QCOMPARE(frame->parentWidget(), f.page);
    QVERIFY(frame->isHidden());
    QVERIFY(!d.SelBoxF);
}

QTEST_MAIN(TestSelection)
#include "tst_selection.moc"

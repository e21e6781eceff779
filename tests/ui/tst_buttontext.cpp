// Push buttons at fixed places widened to show their caption: a right-aligned bar grows to the left, a row
// without room on the left pushes its neighbours and the window to the right.
#include "ui/ButtonText.h"

#include <QDialog>
#include <QFrame>
#include <QPushButton>
#include <QTest>

namespace {
// Places a button at a fixed rectangle; the parent owns it.
QPushButton *button(QWidget *parent, const QString &text, const QRect &place)
{
    auto *b = new QPushButton(text, parent);
    b->setGeometry(place);
    return b;
}

// The caption fits when the button is at least as wide as its size hint.
bool captionFits(const QPushButton *b)
{
    return b->width() >= b->sizeHint().width();
}
} // namespace

class TestButtonText : public QObject
{
    Q_OBJECT
private slots:
    void rightAlignedBarGrowsToTheLeft();
    void rowWithoutRoomPushesToTheRight();
    void captionsThatFitStayPut();
};

// Cancel starts at x 242 with width 40, so its right edge is 241+40=281. It must keep that edge
// and grow leftwards. OK already fits at 86, so it keeps its width and moves left of Cancel. The
// window stays 300 wide.
void TestButtonText::rightAlignedBarGrowsToTheLeft()
{
    QDialog window;
    window.resize(300, 140);
    auto *bar = new QFrame(&window);
    bar->setGeometry(0, 100, 300, 38);
    QPushButton *ok = button(bar, QStringLiteral("OK(&Y)"), {150, 6, 86, 27});
    QPushButton *cancel = button(bar, QStringLiteral("キャンセル(&N)"), {242, 6, 40, 27});
    ButtonText::fit(&window);
    QVERIFY(captionFits(cancel));
    QCOMPARE(cancel->geometry().right(), 281);
    QVERIFY(ok->geometry().right() < cancel->x());
    QCOMPARE(ok->width(), 86);
    QCOMPARE(window.width(), 300);
}

// The wide button at x 4 has no room on its left, so it keeps x 4 and grows rightwards. OK must
// move past it yet still end inside the window, which fit may widen.
void TestButtonText::rowWithoutRoomPushesToTheRight()
{
    QDialog window;
    window.resize(140, 60);
    QPushButton *wide = button(&window, QStringLiteral("外部変形選択(&G)"), {4, 6, 40, 27});
    QPushButton *next = button(&window, QStringLiteral("OK"), {50, 6, 80, 27});
    ButtonText::fit(&window);
    QVERIFY(captionFits(wide));
    QCOMPARE(wide->x(), 4);
    QVERIFY(wide->geometry().right() < next->x());
    QVERIFY(next->geometry().right() < window.width());
}

// A caption that already fits at 120 px leaves the button's geometry and the window's width
// exactly as they were.
void TestButtonText::captionsThatFitStayPut()
{
    QDialog window;
    window.resize(300, 60);
    QPushButton *b = button(&window, QStringLiteral("OK"), {10, 6, 120, 27});
    ButtonText::fit(&window);
    QCOMPARE(b->geometry(), QRect(10, 6, 120, 27));
    QCOMPARE(window.width(), 300);
}

QTEST_MAIN(TestButtonText)
#include "tst_buttontext.moc"

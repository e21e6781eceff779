// Where a dialog opens before the user has given it a place: centred over the window that opens it.
#include "ui/DialogPlace.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {
// Centres its window over another on the window's first showing, then removes itself.
class FirstShowCentring : public QObject
{
public:
    FirstShowCentring(QWidget *window, const QWidget *over) : QObject(window), m_over(over) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The show event comes before the window is on the screen: moving it here shows it in place.
        if (event->type() == QEvent::Show && watched == parent()) {
            if (m_over)
                DialogPlace::centreOver(static_cast<QWidget *>(watched), m_over);
            deleteLater();
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    QPointer<const QWidget> m_over;
};
} // namespace

namespace DialogPlace {

void centreOver(QWidget *window, const QWidget *over)
{
    QRect frame(QPoint(), window->frameGeometry().size());
    frame.moveCenter(over->frameGeometry().center());
    if (const QScreen *screen = over->screen()) {
        const QRect area = screen->availableGeometry();
        frame.moveRight(qMin(frame.right(), area.right()));
        frame.moveBottom(qMin(frame.bottom(), area.bottom()));
        frame.moveLeft(qMax(frame.left(), area.left()));
        frame.moveTop(qMax(frame.top(), area.top()));
    }
    window->move(frame.topLeft());
}

void placeAt(QWidget *window, QPoint stored, const QWidget *over)
{
    if (stored.isNull() && over)
        centreOver(window, over);
    else
        window->move(stored);
}

void centreOnFirstShow(QWidget *window, const QWidget *over)
{
    window->installEventFilter(new FirstShowCentring(window, over));
}

} // namespace DialogPlace

// Push buttons placed at fixed places are widened to show their caption whole, whatever the system's font.
#include "ui/ButtonText.h"

#include <QPushButton>

#include <algorithm>

namespace {
// Room kept between the leftmost moved widget and its container's edge.
constexpr int kEdge = 4;

bool sameRow(const QWidget *a, const QWidget *b)
{
    return a->y() < b->geometry().bottom() && b->y() < a->geometry().bottom();
}

// The other children of the button's container that lie in its row, to its left or to its right.
QList<QWidget *> rowNeighbours(const QPushButton *button, bool left)
{
    QList<QWidget *> found;
    for (QWidget *w : button->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w == button || !sameRow(w, button))
            continue;
        if (left ? w->geometry().right() < button->x() : w->x() > button->geometry().right())
            found.append(w);
    }
    return found;
}

void shift(const QList<QWidget *> &widgets, int dx)
{
    for (QWidget *w : widgets)
        w->move(w->x() + dx, w->y());
}

// Widens each container from the button's up to window until it holds its children again.
void widenContainers(QWidget *from, QWidget *window, int grow)
{
    for (QWidget *w = from; w; w = w == window ? nullptr : w->parentWidget()) {
        if (w->childrenRect().right() + kEdge < w->width())
            return;
        if (w == window) {
            w->setMinimumWidth(0);
            w->setMaximumWidth(QWIDGETSIZE_MAX);
        }
        w->resize(w->width() + grow, w->height());
    }
}

void fitButton(QPushButton *button, QWidget *window)
{
    const int missing = button->sizeHint().width() - button->width();
    if (missing <= 0)
        return;
    const QList<QWidget *> left = rowNeighbours(button, true);
    int leftmost = button->x();
    for (const QWidget *w : left)
        leftmost = std::min(leftmost, w->x());
    if (leftmost - missing >= kEdge) {
        shift(left, -missing);
        button->setGeometry(button->x() - missing, button->y(), button->width() + missing, button->height());
        return;
    }
    shift(rowNeighbours(button, false), missing);
    button->resize(button->width() + missing, button->height());
    widenContainers(button->parentWidget(), window, missing);
}
} // namespace

namespace ButtonText {

void fit(QWidget *window)
{
    for (QPushButton *button : window->findChildren<QPushButton *>())
        fitButton(button, window);
}

} // namespace ButtonText

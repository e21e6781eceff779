// One piece of the selection frame: the dotted frame around the selected element or a corner handle.
#include "app/SelectionShape.h"

#include <QMouseEvent>
#include <QPainter>

SelectionShape::SelectionShape(Look look, QWidget *parent) : QWidget(parent), m_look(look)
{
    setAttribute(Qt::WA_NoSystemBackground);
    if (look == Frame)
        setAttribute(Qt::WA_TransparentForMouseEvents); // presses pass through to the element
    else
        setMouseTracking(true);
    hide();
}

void SelectionShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_look == Frame)
        painter.setPen(QPen(Qt::red, 1, Qt::DotLine));
    else
        painter.setPen(QPen(Qt::blue, 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void SelectionShape::mousePressEvent(QMouseEvent *event)
{
    if (onPress)
        onPress(event);
}

void SelectionShape::mouseMoveEvent(QMouseEvent *event)
{
    if (onMove)
        onMove(event);
}

void SelectionShape::mouseReleaseEvent(QMouseEvent *event)
{
    if (onRelease)
        onRelease(event);
}

void SelectionShape::leaveEvent(QEvent *)
{
    if (onLeave)
        onLeave();
}

// Element controls that Qt lacks as such: item views that report a press after moving their current
// item, and the picture box.
#include "ElementViews.h"

#include <QPainter>

void PictureBox::setPicture(const QPixmap &pixmap)
{
    m_picture = pixmap;
    update();
}

void PictureBox::setStretch(bool stretch)
{
    m_stretch = stretch;
    update();
}

void PictureBox::setProportional(bool proportional)
{
    m_proportional = proportional;
    update();
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    QPainter painter(this);
    if (m_picture.isNull()) {
        painter.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DashLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    QSize size = m_picture.size();
    if (m_stretch)
        size = m_proportional ? size.scaled(this->size(), Qt::KeepAspectRatio) : this->size();
    else if (m_proportional && (size.width() > width() || size.height() > height()))
        size = size.scaled(this->size(), Qt::KeepAspectRatio);
    const QRect target(m_stretch && m_proportional ? QPoint((width() - size.width()) / 2, (height() - size.height()) / 2)
                                                   : QPoint(0, 0),
                       size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, m_picture);
}

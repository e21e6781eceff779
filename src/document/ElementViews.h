// Element controls that Qt lacks as such: item views that report a press after moving their current
// item, and the picture box.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QTableWidget>
#include <QTreeWidget>
#include <functional>

// Calls onPressed after the view has handled the press, so the current item is already the pressed
// one (or unchanged on a blank area).
template <class View> class PressAfterMove : public View
{
public:
    using View::View;
    std::function<void(QWidget *self, QMouseEvent *event)> onPressed;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        View::mousePressEvent(event);
        if (onPressed)
            onPressed(this, event);
    }
};

using ElementListBox = PressAfterMove<QListWidget>;
using ElementTree = PressAfterMove<QTreeWidget>;
using ElementGrid = PressAfterMove<QTableWidget>;

// A picture that may be stretched to the control and may keep its proportions.
class PictureBox : public QLabel
{
public:
    using QLabel::QLabel;
    void setPicture(const QPixmap &pixmap);
    const QPixmap &picture() const { return m_picture; }
    void setStretch(bool stretch);
    bool stretch() const { return m_stretch; }
    void setProportional(bool proportional);
    bool proportional() const { return m_proportional; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    bool m_stretch = false;
    bool m_proportional = false;
};

// One piece of the selection frame: the dotted frame around the selected element or a corner handle.
#pragma once

#include <QWidget>
#include <functional>

class SelectionShape : public QWidget
{
public:
    enum Look { Frame, Handle };
    SelectionShape(Look look, QWidget *parent);

    std::function<void(QMouseEvent *)> onPress;
    std::function<void(QMouseEvent *)> onMove;
    std::function<void(QMouseEvent *)> onRelease;
    std::function<void()> onLeave;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    Look m_look;
};

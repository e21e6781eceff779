// A pair of small up and down arrow buttons that step a position within a range.
#pragma once

#include <QWidget>

class QToolButton;

class UpDownButtons : public QWidget
{
    Q_OBJECT
public:
    explicit UpDownButtons(QWidget *parent = nullptr);

    void setRange(int minimum, int maximum);
    int position() const { return m_position; }
    // Moves to value (kept within the range) and reports positionChanged when it moved.
    void setPosition(int value);
    // Steps by delta as an arrow click does: first reports clicking(), then moves.
    void step(int delta);

signals:
    // Before an arrow click moves the position.
    void clicking();
    void positionChanged(int position);

private:
    QToolButton *m_up;
    QToolButton *m_down;
    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
};

// A pair of small up and down arrow buttons that step a position within a range.
#include "app/UpDownButtons.h"

#include <QToolButton>
#include <QVBoxLayout>

UpDownButtons::UpDownButtons(QWidget *parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setObjectName(QStringLiteral("Up"));
    m_down->setObjectName(QStringLiteral("Down"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Both buttons fill the widget with no gaps, and auto-repeat makes a held button send clicked
    // again and again, each one a step.
    for (QToolButton *b : {m_up, m_down}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        b->setAutoRepeat(true);
        layout->addWidget(b);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
}

void UpDownButtons::setRange(int minimum, int maximum)
{
    m_min = minimum;
    m_max = maximum;
    // The current position is clamped into the new range; e.g. position 0 with range 16 to 255
    // becomes 16 and emits positionChanged.
    setPosition(m_position);
}

void UpDownButtons::setPosition(int value)
{
    const int bounded = std::clamp(value, m_min, m_max);
    // No signal when clamping leaves the value as it was.
    if (bounded == m_position)
        return;
    m_position = bounded;
    emit positionChanged(m_position);
}

void UpDownButtons::step(int delta)
{
    // Sent before the step and even at a bound, where the position then does not change.
    emit clicking();
    setPosition(m_position + delta);
}

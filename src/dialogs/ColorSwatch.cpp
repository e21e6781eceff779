// Colour swatch of the property dialogs: an opaque label painted in its colour; a click opens the colour chooser.
#include "dialogs/ColorSwatch.h"

#include "document/ElementProps.h"
#include "ui/UiService.h"

#include <QMouseEvent>

ColorSwatch::ColorSwatch(QWidget *parent) : QLabel(parent)
{
    setText(QStringLiteral("\u3000\u3000\u3000\u3000\u3000\u3000"));
    setAutoFillBackground(true);
    setColor(0);
}

void ColorSwatch::setColor(int color)
{
    m_color = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, ElementProps::toQColor(color));
    setPalette(p);
}

void ColorSwatch::chooseColor()
{
    QColor chosen = ElementProps::toQColor(m_color);
    if (UiService::get().chooseColor(window(), chosen))
        setColor(ElementProps::fromQColor(chosen));
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        chooseColor();
}

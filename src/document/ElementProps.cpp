// What every element control carries beyond Qt's own properties: transform number, hint, colours.
#include "document/ElementProps.h"

#include <QApplication>
#include <QPalette>
#include <QTableView>
#include <QWidget>

#include <algorithm>

namespace {
// Names of the dynamic properties under which each control keeps its menu values exactly as they
// were set, beside the palette and font derived from them.
const char *const kTag = "krTag";
const char *const kHint = "krHint";
const char *const kHintShown = "krHintShown";
const char *const kTextColor = "krTextColor";
const char *const kBackColor = "krBackColor";
const char *const kFontSize = "krFontSize";
const char *const kGridLine = "krGridLine";

// Windows system colours have the high byte set; the low byte indexes the system palette.
QColor systemColor(int color)
{
    // The palette is read from the application at each call, so a system colour follows the
    // current application palette; any low byte not listed falls back to the window colour.
    const QPalette p = QApplication::palette();
    switch (color & 0xFF) {
    case 5: return p.color(QPalette::Base);        // window background
    case 8: return p.color(QPalette::Text);        // window text
    case 15: return p.color(QPalette::Button);     // button face
    case 18: return p.color(QPalette::ButtonText); // button text
    case 13: return p.color(QPalette::Highlight);
    case 14: return p.color(QPalette::HighlightedText);
    default: return p.color(QPalette::Window);
    }
}
} // namespace

namespace ElementProps {

int tag(const QWidget *w)
{
    return w->property(kTag).toInt();
}

void setTag(QWidget *w, int value)
{
    w->setProperty(kTag, value);
}

QString hint(const QWidget *w)
{
    return w->property(kHint).toString();
}

void setHint(QWidget *w, const QString &text)
{
    w->setProperty(kHint, text);
    // The tooltip follows the stored hint only while the hint is shown, so a hidden hint is kept
    // without becoming a tooltip.
    w->setToolTip(hintShown(w) ? text : QString());
}

bool hintShown(const QWidget *w)
{
    return w->property(kHintShown).toBool();
}

void setHintShown(QWidget *w, bool shown)
{
    w->setProperty(kHintShown, shown);
    w->setToolTip(shown ? hint(w) : QString());
}

QColor toQColor(int color)
{
    // Any set bit in the high byte marks a system colour; otherwise red is the low byte, e.g.
    // 0x00332211 gives red 0x11, green 0x22, blue 0x33.
    const auto bits = static_cast<unsigned int>(color);
    if (bits & 0xFF000000u)
        return systemColor(color);
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

int fromQColor(const QColor &color)
{
    // The inverse of toQColor for plain colours: alpha is dropped and the high byte stays 0, so a
    // system colour never comes back from here.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

int textColor(const QWidget *w)
{
    return w->property(kTextColor).toInt();
}

void setTextColor(QWidget *w, int color)
{
    w->setProperty(kTextColor, color);
    // One colour sets WindowText, Text and ButtonText, so labels, views and buttons all take it.
    QPalette p = w->palette();
    const QColor c = toQColor(color);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

int backColor(const QWidget *w)
{
    return w->property(kBackColor).toInt();
}

void setBackColor(QWidget *w, int color)
{
    w->setProperty(kBackColor, color);
    QPalette p = w->palette();
    const QColor c = toQColor(color);
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
    // Without auto-fill the Window colour is not painted behind the widget, so the background
    // would not show.
    w->setAutoFillBackground(true);
}

int fontSize(const QWidget *w)
{
    const QVariant stored = w->property(kFontSize);
    // Without a stored size the widget's own font size is reported, which QFont gives as -1 when
    // the font is sized in pixels.
    return stored.isValid() ? stored.toInt() : w->font().pointSize();
}

int clampCoordinate(int value)
{
    return std::clamp(value, -kMaxCoordinate, kMaxCoordinate);
}

void setFontSize(QWidget *w, int points)
{
    w->setProperty(kFontSize, points);
    QFont f = w->font();
    // The stored value stays as given and only the drawn size is capped, e.g. 5000 is kept but
    // drawn at 1000; 0 or less leaves the font's size unchanged.
    if (points > 0)
        f.setPointSize(std::min(points, kMaxFontPoints));
    w->setFont(f);
}

int gridLineWidth(const QWidget *w)
{
    return w->property(kGridLine).toInt();
}

void setGridLineWidth(QTableView *grid, int width)
{
    grid->setProperty(kGridLine, width);
    // The width is only stored; Qt draws its own grid for any width above 0.
    grid->setShowGrid(width > 0);
}

} // namespace ElementProps

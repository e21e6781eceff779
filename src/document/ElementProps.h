// What every element control carries beyond Qt's own properties: transform number, hint, colours.
#pragma once

#include <QColor>
#include <QString>

class QTableView;
class QWidget;

namespace ElementProps {

// Transform number of kinds 1 to 4; 0 means none.
int tag(const QWidget *w);
void setTag(QWidget *w, int value);

// The hint is kept even when it is not shown; when shown it is the control's tooltip.
QString hint(const QWidget *w);
void setHint(QWidget *w, const QString &text);
bool hintShown(const QWidget *w);
void setHintShown(QWidget *w, bool shown);

// Colours as stored in menus: red in the low byte, blue in the third. The integer is kept as given
// (system colours included), so a menu saves back exactly what it loaded.
int textColor(const QWidget *w);
void setTextColor(QWidget *w, int color);
int backColor(const QWidget *w);
void setBackColor(QWidget *w, int color);

QColor toQColor(int color);
int fromQColor(const QColor &color);

// Positions and sizes of elements lie within plus or minus this: far beyond any page, and far enough
// from the ends of int that sums of a position, a size and a margin cannot overflow.
constexpr int kMaxCoordinate = 1000000;
int clampCoordinate(int value);
// Largest font size applied, in points; larger sizes read from a file are kept but drawn at this size.
constexpr int kMaxFontPoints = 1000;

// Font size in points, kept as given (a size of 0 or less leaves the inherited font as it is).
int fontSize(const QWidget *w);
void setFontSize(QWidget *w, int points);

// Grid line width of a table; lines are drawn when it is above 0.
int gridLineWidth(const QWidget *w);
void setGridLineWidth(QTableView *grid, int width);

} // namespace ElementProps

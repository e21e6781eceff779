// Windows whose title carries their only instruction are made wide enough to show the title whole.
#include "ui/WindowTitle.h"

#include <QFontMetrics>
#include <QWidget>

namespace {
// The window icon, the buttons a window manager may add (minimise, maximise, close) and the margins of a
// title bar.
constexpr int kTitleBarFurniture = 150;
} // namespace

namespace WindowTitle {

int widthFor(const QWidget *window)
{
    QFont bold = window->font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + kTitleBarFurniture;
}

void fit(QWidget *window)
{
    const int width = widthFor(window);
    window->setMinimumWidth(std::max(window->minimumWidth(), width));
    window->setMaximumWidth(std::max(window->maximumWidth(), width));
    if (window->width() < width)
        window->resize(width, window->height());
}

} // namespace WindowTitle

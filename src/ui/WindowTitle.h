// Windows whose title carries their only instruction are made wide enough to show the title whole.
#pragma once

class QWidget;

namespace WindowTitle {

// The window width at which the window manager shows the title whole: the title in a bold face of the
// window's font, with room for the window icon and the title bar's buttons.
int widthFor(const QWidget *window);
// Widens the window (and its minimum and maximum widths) to widthFor when it is narrower.
void fit(QWidget *window);

} // namespace WindowTitle

// The compact control metrics of classic Windows for element controls: menus are laid out pixel by pixel for
// them, so a caption that fits a classic push button or tab fits here too, at the element's own size and font.
#pragma once

class QWidget;

namespace ClassicMetrics {
// Gives a button or a tab control (its tab strip too) the compact metrics; other controls keep the program's
// style (their entries are as high as their font already).
void apply(QWidget *control);
} // namespace ClassicMetrics

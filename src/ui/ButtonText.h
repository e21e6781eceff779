// Push buttons placed at fixed places are widened to show their caption whole, whatever the system's font.
#pragma once

class QWidget;

namespace ButtonText {

// Widens every push button of window whose caption does not fit. The button grows to the left, taking the
// buttons to its left in the same row along, where the row has room there (a right-aligned button bar);
// otherwise it grows to the right, pushing what lies to its right in its row along and widening its
// containers and the window as far as needed.
void fit(QWidget *window);

} // namespace ButtonText

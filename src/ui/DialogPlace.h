// Where a dialog opens before the user has given it a place: centred over the window that opens it.
#pragma once

class QPoint;
class QWidget;

namespace DialogPlace {
// Moves window so that its frame is centred over the frame of over, inside the screen's available area.
void centreOver(QWidget *window, const QWidget *over);
// Moves window to stored, or centres it over over when nothing is stored yet (stored is 0, 0).
void placeAt(QWidget *window, QPoint stored, const QWidget *over);
// Centres window over over when it is shown for the first time; later showings keep where the user left it.
void centreOnFirstShow(QWidget *window, const QWidget *over);
} // namespace DialogPlace

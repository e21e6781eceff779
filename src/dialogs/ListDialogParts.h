// Parts the list, tree, table and tab dialogs share: number edits with arrows, and entries taken from
// the transform pickers.
#pragma once

#include <QString>
#include <QStringList>

class QLineEdit;
class QScrollBar;
class TForm8;
class TForm8s;

namespace ListDialogParts {

// Pairs a digits-only edit with its arrows: the arrows step the number within min..max, and a number
// typed into the edit within that range moves the arrows.
void pairUpDown(QLineEdit *edit, QScrollBar *arrows, int min, int max, int initial);

// The whole number in the edit (empty or non-numeric reads as 0), when it lies within min..max.
bool inRange(const QLineEdit *edit, int min, int max, int &value);

// Shows the transform picker; the picked transform as an entry "N:name", or "" when none was chosen.
QString transformEntry(TForm8 *picker, const QString &dbFile);
// Shows the multiple picker; the entries the user chose, top first, or none when cancelled.
QStringList pickSeveral(TForm8s *picker, const QString &dbFile);

} // namespace ListDialogParts

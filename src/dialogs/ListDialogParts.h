// Parts the list, tree, table, tab and pre-set search dialogs share: look, number header, colour
// swatches, number edits with arrows, and entries taken from the transform pickers.
#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollBar;
class TForm8;
class TForm8s;

namespace ListDialogParts {

// Fixed size, close box only, Tahoma 13 pixels.
void setupLook(QDialog *dialog);
// The values after "データ番号：" and "要素番号：".
void showNumbers(QLabel *rowLabel, QLabel *numberLabel, int row, int number);

// A swatch shows a colour (menu encoding) and offers the colour chooser when clicked.
void makeSwatch(QLabel *swatch);
void setSwatchColor(QLabel *swatch, int color);
int swatchColor(const QLabel *swatch);

// Pairs a digits-only edit with its arrows: the arrows step the number within min..max, and a number
// typed into the edit within that range moves the arrows.
void pairUpDown(QLineEdit *edit, QScrollBar *arrows, int min, int max, int initial);

// Whole number in the edit (empty or non-numeric reads as 0) when it lies within min..max.
bool numberInRange(const QLineEdit *edit, int min, int max, int &value);

// Shows the transform picker on catalog dbFile; the picked transform as an entry "N:name", or "" when
// the user cancelled.
QString pickOne(TForm8 *picker, const QString &dbFile);
// Shows the multiple picker; the entries the user chose, top first, or none when cancelled.
QStringList pickSeveral(TForm8s *picker, const QString &dbFile);

} // namespace ListDialogParts

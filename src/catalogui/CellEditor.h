// The cell editors of the catalog's editable grids: the current cell and the keyboard focus after a command.
#pragma once

class QAbstractItemView;
class QModelIndex;

namespace CellEditor {

// Writes every open cell editor of the view into its cell and closes it, so that none can write into a
// cell whose contents have moved.
void commitAll(QAbstractItemView *view);
// Makes index the current cell and gives it the keyboard focus, so that what the user types next goes into
// it: into its cell editor when the view edits the current cell at once, else into the view, whose first
// key opens one.
void focus(QAbstractItemView *view, const QModelIndex &index);

} // namespace CellEditor

// The cell editors of the catalog's editable grids: the current cell and the keyboard focus after a command.
#include "catalogui/CellEditor.h"

#include <QAbstractItemView>

namespace {
// The open editors are the viewport's visible children; a closed one is hidden until it is deleted.
QList<QWidget *> openEditors(const QAbstractItemView *view)
{
    QList<QWidget *> open = view->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    open.removeIf([](const QWidget *w) { return w->isHidden(); });
    return open;
}
} // namespace

namespace CellEditor {

void commitAll(QAbstractItemView *view)
{
    for (QWidget *editor : openEditors(view)) {
        emit view->itemDelegate()->commitData(editor);
        emit view->itemDelegate()->closeEditor(editor);
    }
}

void focus(QAbstractItemView *view, const QModelIndex &index)
{
    // An editor left open keeps the view editing: the view would then drop the keys typed into it, and
    // focusing the view after the current cell changed would take the focus from the new cell's editor.
    commitAll(view);
    view->setFocus();
    view->setCurrentIndex(index);
    // A change of the current cell has opened its editor already; the same cell again has not.
    if (view->editTriggers().testFlag(QAbstractItemView::CurrentChanged) && openEditors(view).isEmpty())
        view->edit(index);
}

} // namespace CellEditor

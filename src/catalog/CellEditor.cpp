// The cell editors of the catalog's editable grids: the current cell and the keyboard focus after a command.
#include "catalog/CellEditor.h"

#include <QAbstractItemView>

namespace CellEditor {

void commitAll(QAbstractItemView *view)
{
    // The open editors are the viewport's visible children; a closed one is hidden until it is deleted.
    const auto children = view->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *editor : children) {
        if (editor->isHidden())
            continue;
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
    if (view->editTriggers().testFlag(QAbstractItemView::CurrentChanged))
        view->edit(index);
}

} // namespace CellEditor

// What the author and tag pickers share: a list filled by the opener, where choosing an entry closes at once.
#include "catalogui/ListPicker.h"

#include "ui/WindowTitle.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QShowEvent>

void ListPicker::attach(QListWidget *list)
{
    m_list = list;
    m_list->installEventFilter(this);
    // A press or an arrow key selects an entry; a click on the entry already selected selects nothing new.
    connect(m_list, &QListWidget::itemSelectionChanged, this, &ListPicker::ListBox1Click);
    connect(m_list, &QListWidget::itemClicked, this, &ListPicker::ListBox1Click);
}

void ListPicker::FormShow()
{
    result.clear();
    m_open = false;
    m_list->clearSelection();
    m_list->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    m_open = true;
    m_list->setFocus();
}

void ListPicker::ListBox1Click()
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    if (!m_open || selected.isEmpty())
        return;
    result = selected.constFirst()->text();
    accept();
}

void ListPicker::showEvent(QShowEvent *event)
{
    WindowTitle::fit(this); // the title says what to choose
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void ListPicker::done(int code)
{
    m_open = false;
    QDialog::done(code);
}

bool ListPicker::eventFilter(QObject *watched, QEvent *event)
{
    // With nothing selected yet, the first arrow key picks the entry with the focus frame (the first one
    // when there is none), not the one after it.
    if (watched == m_list && event->type() == QEvent::KeyPress && m_list->selectedItems().isEmpty() &&
        m_list->count() > 0) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            const int row = m_list->currentRow();
            m_list->setCurrentRow(row < 0 ? 0 : row, QItemSelectionModel::ClearAndSelect);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

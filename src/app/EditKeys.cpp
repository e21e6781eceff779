// The layout editor's keyboard: element selection by Tab, moving and resizing by the arrow keys, and no
// element control's own keys or context menu while the layout is edited.
#include "app/EditKeys.h"

#include "app/TForm1.h"
#include "document/TFormData.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScrollArea>

namespace {
// Merge keys of the history: the presses of one burst of moving, or of resizing, are one step.
constexpr int kKeyMoveStep = 1;
constexpr int kKeyResizeStep = 2;

QPoint arrowStep(int key, int size)
{
    switch (key) {
    case Qt::Key_Left: return {-size, 0};
    case Qt::Key_Right: return {size, 0};
    case Qt::Key_Up: return {0, -size};
    case Qt::Key_Down: return {0, size};
    default: return {};
    }
}
} // namespace

EditKeys::EditKeys(TForm1 &form) : QObject(&form), m_form(form) {}

void EditKeys::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (active)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool EditKeys::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::ContextMenu)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w->window() != &m_form || !m_form.Data || m_form.Data->DispMode)
        return false;
    // The menu bar keeps its own keys: after Alt the arrows go from menu to menu.
    if (qobject_cast<QMenuBar *>(w))
        return false;
    // The menu's shortcuts (Delete, Ctrl+Z, the context-menu key) win over a focused element control, and
    // no element shows its own context menu: the right press and the context-menu key open its dialog. Alt alone
    // still reaches the menu bar, which takes the menus' keyboard navigation from it.
    if (type == QEvent::ContextMenu)
        return true;
    if (type == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        return key != Qt::Key_Alt && key != Qt::Key_Meta;
    }
    return keyPress(static_cast<QKeyEvent *>(event));
}

bool EditKeys::keyPress(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        if (mods & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        selectNext(key == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
        return true;
    }
    const QPoint step = arrowStep(key, mods & Qt::ShiftModifier ? 10 : 1);
    if (step.isNull() || (mods & ~(Qt::ShiftModifier | Qt::ControlModifier)))
        return false;
    moveOrResize(step.x(), step.y(), mods & Qt::ControlModifier);
    return true;
}

void EditKeys::selectNext(bool forward)
{
    TFormData &d = *m_form.Data;
    d.History.end();
    const int next = d.NextElement(d.SelEnt, forward);
    if (next < 0)
        return;
    d.SelEnt = next;
    d.SelectBoxOn();
    m_form.ScrollBox1->ensureWidgetVisible(d.control(next));
}

void EditKeys::moveOrResize(int dx, int dy, bool resize)
{
    TFormData &d = *m_form.Data;
    const int n = d.SelEnt;
    if (n < 0 || n >= d.EntN || d.Ent.at(n).tp <= 0)
        return;
    d.History.beginRow(resize ? QStringLiteral("サイズ変更") : QStringLiteral("移動"), n,
                       resize ? kKeyResizeStep : kKeyMoveStep);
    if (resize) {
        const TEntList &e = d.Ent.at(n);
        d.DataResize(n, e.x, e.y, std::max(1, e.w + dx), std::max(1, e.h + dy));
        d.SelectBoxOn();
    } else {
        d.DataMoveBy(n, dx, dy);
    }
    d.History.end();
    m_form.ScrollBox1->ensureWidgetVisible(d.control(n));
}

// The menu document's mouse and keyboard handling: wiring controls to the handlers, selection and dragging,
// and the keys that run an element in display mode.
#include "document/TFormData.h"

#include "document/DocumentHost.h"
#include "document/TKFrame.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace {
// Set on an item view's scroll bars: they scroll in display mode and stand for the element in edit mode.
const char *const kEditModeOnly = "krEditModeOnly";

// Space and Enter run the focused element, as a left press does.
bool isRunKey(const QKeyEvent *event)
{
    const int key = event->key();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    return plain && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter);
}

// The event's position in the coordinates of sender, an ancestor of origin (or origin itself).
QPoint pointIn(QWidget *sender, QWidget *origin, const QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    return origin == sender ? p : origin->mapTo(sender, p);
}
} // namespace

void TFormData::watch(QWidget *w, QWidget *sender, bool reportsPress, bool doubleClick)
{
    m_watched.insert(w, {sender, reportsPress, doubleClick});
    w->installEventFilter(this);
}

const TFormData::Watched *TFormData::watchedAs(const QObject *w) const
{
    const auto it = m_watched.constFind(w);
    return it == m_watched.cend() ? nullptr : &*it;
}

template <class View> void TFormData::wirePressReporter(View *view, QWidget *sender, QWidget *origin, bool doubleClick)
{
    view->onPressed = [this, sender, origin](QWidget *, QMouseEvent *e) { mousePress(sender, origin, e, false); };
    if (doubleClick)
        view->onDoubleClicked = [this, sender](QWidget *, QMouseEvent *e) {
            if (e->button() == Qt::LeftButton)
                EntDblClick(sender);
        };
}

// Passive controls (labels, pictures, panels, groups, frames, pages) report through the event filter
// and keep the events from their containers; buttons, item views and the tab strip act first and then
// report by themselves. A double click opens every kind's settings in edit mode, buttons and tab controls too;
// a tab page keeps its own rule (no double click).
void TFormData::wireElement(QWidget *c, int kind)
{
    const auto wireView = [this](auto *view) {
        wirePressReporter(view, view, view->viewport(), true);
        watch(view->viewport(), view, false, false);
        watch(view, view, true, true);
        for (QScrollBar *bar : {view->horizontalScrollBar(), view->verticalScrollBar()}) {
            watch(bar, view, true, false);
            bar->setProperty(kEditModeOnly, true);
        }
    };
    switch (kind) {
    case KindButton: {
        auto *button = static_cast<ElementButton *>(c);
        wirePressReporter(button, button, button, true);
        watch(button, button, false, false);
        break;
    }
    case KindList:
    case KindWKen: wireView(static_cast<ElementListBox *>(c)); break;
    case KindTree: wireView(static_cast<ElementTree *>(c)); break;
    case KindMat: wireView(static_cast<ElementGrid *>(c)); break;
    case KindScroll:
        watch(c, c, true, true);
        watch(static_cast<ScrollBox *>(c)->viewport(), c, true, true);
        break;
    case KindTab: {
        auto *tab = static_cast<ElementTabs *>(c);
        watch(tab, tab, true, true);
        wirePressReporter(tab->elementTabBar(), tab, tab->elementTabBar(), true);
        watch(tab->elementTabBar(), tab, false, false);
        break;
    }
    default: watch(c, c, true, true); break;
    }
}

void TFormData::wireTabPage(QWidget *page)
{
    watch(page, page, true, false);
}

bool TFormData::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress)
        return keyPress(qobject_cast<QWidget *>(watched), static_cast<QKeyEvent *>(event));
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove &&
        type != QEvent::Leave && type != QEvent::MouseButtonRelease)
        return false;
    auto *origin = qobject_cast<QWidget *>(watched);
    const Watched *as = origin ? watchedAs(origin) : nullptr;
    QWidget *sender = as ? as->sender : nullptr;
    if (!sender || (DispMode && origin->property(kEditModeOnly).toBool()))
        return false;
    if (type == QEvent::Leave) {
        if (origin == sender)
            EntMouseLeave(sender);
        return false;
    }
    if (type == QEvent::MouseButtonRelease) {
        // A drag is one step of the edit history, from press to release.
        if (!DispMode)
            History.end();
        return false;
    }
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (type == QEvent::MouseMove) {
        const QPoint p = pointIn(sender, origin, mouse);
        EntMouseMove(sender, mouse->buttons(), p.x(), p.y());
        if (DispMode)
            return false;
    } else {
        if (!as->reportsPress)
            return false;
        const bool doubleClick = type == QEvent::MouseButtonDblClick && as->doubleClick;
        mousePress(sender, origin, mouse, doubleClick);
    }
    event->accept();
    return true;
}

// In display mode Space or Enter on a focused element control runs it as a left press does (a list, tree
// or table its current entry); a held key runs it once.
bool TFormData::keyPress(QWidget *origin, QKeyEvent *event)
{
    const Watched *as = origin ? watchedAs(origin) : nullptr;
    if (!DispMode || !as || as->sender != origin || !isRunKey(event))
        return false;
    if (!event->isAutoRepeat())
        DisplayPress(origin);
    return true;
}

// A press as the element handlers see it; the second press of a double click is a press as well,
// after the double-click handler.
void TFormData::mousePress(QWidget *sender, QWidget *origin, QMouseEvent *event, bool doubleClick)
{
    if (doubleClick && event->button() == Qt::LeftButton)
        EntDblClick(sender);
    const QPoint p = pointIn(sender, origin, event);
    EntMouseDown(sender, event->button(), event->buttons(), p.x(), p.y());
}

void TFormData::EntMouseDown(QWidget *Sender, Qt::MouseButton, Qt::MouseButtons Shift, int X, int Y)
{
    if (Shift & Qt::LeftButton) {
        if (DispMode)
            DisplayPress(Sender);
        else
            editPress(Sender, X, Y);
    } else if (Shift & Qt::RightButton) {
        EntDblClick(Sender);
    }
}

// Selects the pressed element and starts dragging it.
void TFormData::editPress(QWidget *Sender, int X, int Y)
{
    int en = -1;
    int tp = 0;
    int no = 0;
    GetEntNo(Sender, en, tp, no);
    SelEnt = en;
    if (en < 0)
        return;
    SelectBoxOn();
    History.beginRow(QStringLiteral("移動"), en);
    MouF = true;
    MouX = Ent.at(en).x + X;
    MouY = Ent.at(en).y + Y;
    MouDX = X;
    MouDY = Y;
}

void TFormData::EntMouseMove(QWidget *Sender, Qt::MouseButtons Shift, int X, int Y)
{
    if (!(Shift & Qt::LeftButton) || !MouF || DispMode || SelEnt < 0)
        return;
    // Only the selected element itself (or a page of the selected tab control) drags it.
    int en = -1;
    int tp = 0;
    int no = 0;
    GetEntNo(Sender, en, tp, no);
    if (en != SelEnt)
        return;
    TEntList &e = Ent[SelEnt];
    MouX = e.x + X;
    MouY = e.y + Y;
    e.x = std::max(0, MouX - MouDX);
    e.y = std::max(0, MouY - MouDY);
    control(SelEnt)->move(e.x, e.y);
    if (SelBoxF)
        SelectBoxOn();
}

void TFormData::EntMouseLeave(QWidget *)
{
    if (DispMode || !MouF)
        return;
    if (SelBoxF)
        SelectBoxOn();
    MouF = false;
    History.end();
}

void TFormData::EntDblClick(QWidget *Sender)
{
    if (DispMode)
        return;
    int en = -1;
    int tp = 0;
    int no = 0;
    GetEntNo(Sender, en, tp, no);
    if (en < 0)
        return;
    SelEnt = en;
    SelectBoxOn();
    if (Host)
        Host->OpenPropertyDialog(control(en));
}

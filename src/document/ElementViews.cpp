// Element controls Qt lacks: press-after-handling widgets, tab control, scroll box, focusable label, picture box.
#include "document/ElementViews.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

void drawElementFocusFrame(QWidget *control, QWidget *surface)
{
    // Nothing is drawn without focus, so callers can call this on every paint.
    if (!control->hasFocus())
        return;
    QPainter painter(surface);
    if (surface != control) {
        // A list, tree or table: a dotted line just inside its box, in its text colour, as classic controls
        // mark a focused box (a style's frame may tint the whole box).
        painter.setPen(QPen(surface->palette().color(QPalette::Text), 1, Qt::DotLine));
        // Shrunk by one pixel so the right and bottom edges of the one-pixel line fall inside the
        // surface.
        painter.drawRect(surface->rect().adjusted(0, 0, -1, -1));
        return;
    }
    QStyleOptionFocusRect option;
    option.initFrom(control);
    option.rect = surface->rect();
    // Styles draw the frame only once the keyboard has moved the focus; an element shows it from the start.
    option.state |= QStyle::State_KeyboardFocusChange;
    // The control's own background is passed so a style that picks the frame colour from it
    // contrasts with what is behind.
    option.backgroundColor = surface->palette().color(surface->backgroundRole());
    control->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, control);
}

void ElementTabBar::setAddingPages(bool adding)
{
    // While adding, both size hints report 1 by 1, so inserting tabs measures nothing.
    m_adding = adding;
    // Setting a tab's text marks the strip for layout, now with measured tabs.
    if (!adding && count() > 0)
        setTabText(0, tabText(0));
}

QSize ElementTabBar::tabSizeHint(int index) const
{
    if (m_adding)
        return {1, 1};
    // The cache holds sizes for one side only; a change of side clears it, since a strip on
    // another side can measure its tabs differently.
    if (shape() != m_sizesShape) {
        m_sizes.clear();
        m_sizesShape = shape();
    }
    const QString text = tabText(index);
    // Keyed by caption alone, so e.g. 100 pages sharing 3 captions are measured 3 times.
    auto found = m_sizes.constFind(text);
    if (found == m_sizes.cend())
        found = m_sizes.insert(text, QTabBar::tabSizeHint(index));
    return *found;
}

QSize ElementTabBar::minimumTabSizeHint(int index) const
{
    return m_adding ? QSize(1, 1) : QTabBar::minimumTabSizeHint(index);
}

void ElementTabBar::changeEvent(QEvent *event)
{
    // A new font or style changes every measurement, so the cached sizes are dropped.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_sizes.clear();
    PressAfterMove::changeEvent(event);
}

ElementTabs::ElementTabs(QWidget *parent) : QTabWidget(parent), m_tabBar(new ElementTabBar)
{
    // Set in the constructor, before any page exists; the tab widget takes the bar over.
    setTabBar(m_tabBar);
}

ScrollBox::ScrollBox(QWidget *parent) : QScrollArea(parent), m_content(new QWidget)
{
    // A container, like a panel: no Tab stop of its own before the elements inside it.
    setFocusPolicy(Qt::NoFocus);
    // Not resizable, so the content keeps the size fitContent gives it instead of the viewport's,
    // and the scroll bars can appear.
    setWidgetResizable(false);
    m_content->setAutoFillBackground(true);
    setWidget(m_content);
    // Filtering the content shows the box which children are added and removed; each added widget
    // is then filtered too.
    m_content->installEventFilter(this);
}

ScrollBox *ScrollBox::ofContent(const QWidget *w)
{
    if (!w || !w->parentWidget())
        return nullptr;
    // Inside a QScrollArea the content lies in the viewport, so its grandparent is the scroll
    // area; the content() check rejects other widgets in a viewport.
    auto *box = dynamic_cast<ScrollBox *>(w->parentWidget()->parentWidget());
    return box && box->content() == w ? box : nullptr;
}

bool ScrollBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content) {
        // Only widget children get the filter, so their moves, resizes and visibility changes
        // reach fitContent.
        if (event->type() == QEvent::ChildAdded) {
            if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
                child->installEventFilter(this);
        } else if (event->type() == QEvent::ChildRemoved) {
            // A removed child may have held the far edge, so the content can shrink back.
            fitContent();
        }
        // Returning false lets every watched widget handle the event as usual.
        return false;
    }
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // A filtered widget that has since moved to another parent can still send events; only
        // children of the content refit it.
        if (static_cast<QWidget *>(watched)->parentWidget() == m_content)
            fitContent();
        break;
    default: break;
    }
    return false;
}

void ScrollBox::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fitContent();
}

void ScrollBox::fitContent()
{
    // Starts from the viewport so the content is never smaller than the visible area; e.g. a 200
    // by 100 viewport and a 100 by 50 child at (150, 80), whose bottom-right is (249, 129), give
    // content of 250 by 130.
    QRect reach(QPoint(0, 0), viewport()->size());
    for (QObject *o : m_content->children()) {
        auto *child = qobject_cast<QWidget *>(o);
        if (child && !child->isHidden())
            reach = reach.united(QRect(QPoint(0, 0), child->geometry().bottomRight()));
    }
    m_content->resize(reach.width(), reach.height());
}

ElementLabel::ElementLabel(QWidget *parent) : QLabel(parent)
{
    // Strong focus lets the label be reached both by Tab and by a click.
    setFocusPolicy(Qt::StrongFocus);
}

void ElementLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    drawElementFocusFrame(this, this);
}

PictureBox::PictureBox(QWidget *parent) : QLabel(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void PictureBox::setPicture(const QPixmap &pixmap)
{
    m_picture = pixmap;
    update();
}

void PictureBox::setFileName(const QString &path)
{
    m_fileName = path;
    update();
}

QString PictureBox::placeholderText() const
{
    // Takes the later of either separator, so both path forms work; with neither, -1 + 1 keeps the
    // whole name.
    const qsizetype slash = std::max(m_fileName.lastIndexOf(u'/'), m_fileName.lastIndexOf(u'\\'));
    return m_fileName.mid(slash + 1);
}

void PictureBox::setStretch(bool stretch)
{
    m_stretch = stretch;
    update();
}

void PictureBox::setProportional(bool proportional)
{
    m_proportional = proportional;
    update();
}

QRect PictureBox::pictureRect() const
{
    int w = m_picture.width();
    int h = m_picture.height();
    const int cw = width();
    const int ch = height();
    // The picture keeps its own size unless it is stretched, or is proportional and larger than
    // the control.
    if (!m_stretch && !(m_proportional && (w > cw || h > ch)))
        return QRect(0, 0, w, h);
    // Stretching without proportions, or a picture with no area, fills the whole control.
    if (!m_proportional || w <= 0 || h <= 0)
        return QRect(0, 0, cw, ch);
    const double aspect = double(w) / h;
    // A wide picture first takes the control's width, a tall one its height, then shrinks if the
    // other side overflows; e.g. 400 by 200 in a 100 by 100 control gives 100 by 50.
    if (w > h) {
        w = cw;
        h = int(cw / aspect);
        if (h > ch) {
            h = ch;
            w = int(ch * aspect);
        }
    } else {
        h = ch;
        w = int(ch * aspect);
        if (w > cw) {
            w = cw;
            h = int(cw / aspect);
        }
    }
    return QRect(0, 0, w, h);
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    // The label paints its background and frame first; the picture or placeholder goes on top.
    QLabel::paintEvent(event);
    {
        // The painter ends with this block, before drawElementFocusFrame opens its own painter on
        // the same widget.
        QPainter painter(this);
        if (m_picture.isNull()) {
            painter.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DashLine));
            // Shrunk by one pixel so the dashed outline's right and bottom edges are visible.
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(rect().adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWrapAnywhere, placeholderText());
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(pictureRect(), m_picture);
        }
    }
    drawElementFocusFrame(this, this);
}

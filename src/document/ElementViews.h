// Element controls Qt lacks: press-after-handling widgets, tab control, scroll box, focusable label, picture box.
#pragma once

#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <functional>
#include <type_traits>

// The focus frame around an element control that has the keyboard focus, drawn on surface (the control itself,
// or a view's viewport), whether or not the keyboard was used yet: an element shows where the focus is.
void drawElementFocusFrame(QWidget *control, QWidget *surface);

// Reports a press after the widget has handled it, so an item view's current item is already the
// pressed one (or unchanged on a blank area). A double click is reported as onDoubleClicked followed
// by one onPressed, whatever the widget does with it; the event is always accepted, so it never
// reaches the element's container. Lists, trees and tables show a focus frame while they have the focus.
template <class Base> class PressAfterMove : public Base
{
public:
    using Base::Base;
    using Handler = std::function<void(QWidget *self, QMouseEvent *event)>;
    Handler onPressed;
    Handler onDoubleClicked;

protected:
    static constexpr bool kIsView = std::is_base_of_v<QAbstractScrollArea, Base>;

    void paintEvent(QPaintEvent *event) override
    {
        Base::paintEvent(event);
        if constexpr (kIsView)
            drawElementFocusFrame(this, this->viewport());
    }

    void focusInEvent(QFocusEvent *event) override
    {
        Base::focusInEvent(event);
        if constexpr (kIsView)
            this->viewport()->update();
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        Base::focusOutEvent(event);
        if constexpr (kIsView)
            this->viewport()->update();
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        Base::mousePressEvent(event);
        if (!m_inDoubleClick)
            report(onPressed, event);
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        m_inDoubleClick = true;
        Base::mouseDoubleClickEvent(event);
        m_inDoubleClick = false;
        report(onDoubleClicked, event);
        report(onPressed, event);
    }

private:
    void report(const Handler &handler, QMouseEvent *event)
    {
        if (handler)
            handler(this, event);
        event->accept();
    }

    bool m_inDoubleClick = false;
};

using ElementButton = PressAfterMove<QPushButton>;
using ElementListBox = PressAfterMove<QListWidget>;
using ElementTree = PressAfterMove<QTreeWidget>;
using ElementGrid = PressAfterMove<QTableWidget>;

// The tab strip of a tab control. Qt lays out the whole strip again on every inserted tab, measuring
// every tab, which makes adding n pages cost n squared measurements. While pages are being added the
// tabs are not measured, and the strip is laid out once when the adding ends; measured sizes are kept
// per caption (the pages of a control mostly share a few captions) until the font, style or side changes.
class ElementTabBar : public PressAfterMove<QTabBar>
{
public:
    using PressAfterMove::PressAfterMove;
    void setAddingPages(bool adding);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void changeEvent(QEvent *event) override;

private:
    bool m_adding = false;
    mutable QHash<QString, QSize> m_sizes;
    mutable Shape m_sizesShape = RoundedNorth;
};

// A tab control whose tab strip reports presses like the other element controls.
class ElementTabs : public QTabWidget
{
public:
    explicit ElementTabs(QWidget *parent = nullptr);
    ElementTabBar *elementTabBar() const { return m_tabBar; }

private:
    ElementTabBar *m_tabBar;
};

// A scroll box: the elements inside lie on its content widget, which grows to hold every visible
// child, so the scroll bars reach all of them.
class ScrollBox : public QScrollArea
{
public:
    explicit ScrollBox(QWidget *parent = nullptr);
    QWidget *content() const { return m_content; }
    // The scroll box whose content widget w is, or nullptr.
    static ScrollBox *ofContent(const QWidget *w);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitContent();
    QWidget *m_content;
};

// A text element: a label that takes the keyboard focus, so that it can be run from the keyboard, and shows
// a focus frame while it has it.
class ElementLabel : public QLabel
{
public:
    explicit ElementLabel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A picture that may be stretched to the control and may keep its proportions; drawn from the
// top-left corner. Without a picture it shows a dashed outline with the name of its file, if any. It takes
// the keyboard focus as a text element does.
class PictureBox : public QLabel
{
public:
    explicit PictureBox(QWidget *parent = nullptr);
    void setPicture(const QPixmap &pixmap);
    const QPixmap &picture() const { return m_picture; }
    // The picture's file (Windows or Unix form); its name is shown while there is no picture.
    void setFileName(const QString &path);
    // The name shown in place of a picture: the file name without its folder.
    QString placeholderText() const;
    void setStretch(bool stretch);
    bool stretch() const { return m_stretch; }
    void setProportional(bool proportional);
    bool proportional() const { return m_proportional; }
    // Where the picture is drawn inside the control.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    QString m_fileName;
    bool m_stretch = false;
    bool m_proportional = false;
};

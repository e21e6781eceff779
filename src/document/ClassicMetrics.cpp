// The compact control metrics of classic Windows for element controls: menus are laid out pixel by pixel for
// them, so a caption that fits a classic push button or tab fits here too, at the element's own size and font.
#include "document/ClassicMetrics.h"

#include <QApplication>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>

namespace {
// A classic push button centres its caption on the whole button, cut only by the button's own edges; a classic
// tab has 6 pixels of room beside its caption and 3 above and below.
constexpr int kTabHSpace = 12;
constexpr int kTabVSpace = 6;

class ClassicMetricsStyle : public QProxyStyle
{
public:
    // The program's own style underneath, so colours and drawing stay as everywhere else.
    ClassicMetricsStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        switch (metric) {
        case PM_TabBarTabHSpace: return kTabHSpace;
        case PM_TabBarTabVSpace: return kTabVSpace;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    // The button's own drawing, with the caption on the contents rectangle above: some styles take their own
    // rectangle for the caption, not the one this style gives.
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        if (element != CE_PushButton || !button) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        drawControl(CE_PushButtonBevel, button, painter, widget);
        QStyleOptionButton label = *button;
        label.rect = subElementRect(SE_PushButtonContents, button, widget);
        drawControl(CE_PushButtonLabel, &label, painter, widget);
        if (button->state & State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(*button);
            focus.rect = subElementRect(SE_PushButtonFocusRect, button, widget);
            drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
        }
    }

    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override
    {
        if (element == SE_PushButtonContents)
            return option->rect;
        return QProxyStyle::subElementRect(element, option, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        if (type == CT_TabBarTab)
            return size;
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
};

QStyle *classicStyle()
{
    static QStyle *style = [] {
        auto *s = new ClassicMetricsStyle;
        s->setParent(qApp);
        return s;
    }();
    return style;
}
} // namespace

namespace ClassicMetrics {

void apply(QWidget *control)
{
    if (auto *tabs = qobject_cast<QTabWidget *>(control)) {
        tabs->setStyle(classicStyle());
        tabs->tabBar()->setStyle(classicStyle());
        tabs->setElideMode(Qt::ElideNone);
    } else if (qobject_cast<QPushButton *>(control)) {
        control->setStyle(classicStyle());
    }
}

} // namespace ClassicMetrics

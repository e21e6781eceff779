// The menu document's tab pages after the tab dialog: pages fitted to a new count and captions, and
// the elements of removed pages dropped.
#include "document/TFormData.h"

namespace {
constexpr int kMaxTabPages = 1000;

bool liesOnPage(int tp)
{
    const int kind = std::abs(tp);
    return kind > 0 && kind < KindPanel;
}
} // namespace

QVector<int> TFormData::ElementsOn(const QWidget *page) const
{
    QVector<int> rows;
    for (int i = 0; i < EntN; ++i) {
        const QWidget *c = liesOnPage(Ent.at(i).tp) ? control(i) : nullptr;
        if (c && c->parentWidget() == page)
            rows.append(i);
    }
    return rows;
}

void TFormData::FitTabPages(int no, int n, const QString &captions)
{
    if (no < 0 || no >= EntTabN)
        return;
    ElementTabs *tab = EntTab.at(no);
    n = std::clamp(n, 0, kMaxTabPages);
    while (tab->count() > n)
        removeTabPage(tab, tab->count() - 1);
    const QStringList texts = captions.split(u'|');
    const QString name = QStringLiteral("TB") + QString::number(no + 1) + u'_';
    for (int i = 0; i < n; ++i) {
        const QString text = texts.value(i);
        if (i < tab->count()) {
            tab->setTabText(i, text);
            continue;
        }
        auto *page = new QWidget;
        page->setObjectName(name + QString::number(i + 1));
        tab->addTab(page, text);
        wireTabPage(page);
    }
}

// Every element on the page, live or deleted, becomes a dropped row whose hidden control lies on the
// main window; then the page goes.
void TFormData::removeTabPage(ElementTabs *tab, int index)
{
    QWidget *page = tab->widget(index);
    for (int row : ElementsOn(page)) {
        QWidget *c = control(row);
        c->hide();
        c->setParent(F);
        Ent[row].tp = 0;
        Ent[row].pa = F;
        if (ClpEnt == row)
            ClpEnt = -1;
        if (SelEnt == row)
            SelEnt = -1;
    }
    tab->removeTab(index);
    delete page;
}

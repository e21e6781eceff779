// The menu document's element construction: one creation operation per kind and the choice of parent.
#include "document/TFormData.h"

#include "document/ClassicMetrics.h"
#include "document/ElementProps.h"
#include "document/ElementText.h"
#include "document/Log.h"
#include "document/PictureFile.h"
#include "document/TKFrame.h"

#include <QFileInfo>
#include <QHeaderView>

namespace {
const QString kHintDoubleClick = QStringLiteral("ダブルクリックで設定します");
const QString kHintRightClick = QStringLiteral("右クリックで設定します");

// Default column width and row height of a new table, as the grid dialog proposes them.
constexpr int kDefaultColumnWidth = 64;
constexpr int kDefaultRowHeight = 24;
// Most columns, rows and tab pages an element can have (the property dialogs' limits).
constexpr int kMaxGridSize = 1000;
constexpr int kMaxTabPages = 1000;

void setFontAndColor(QWidget *c, int siz, int col)
{
    ElementProps::setFontSize(c, siz);
    ElementProps::setTextColor(c, col);
}

void setShownHint(QWidget *c, const QString &hint)
{
    ElementProps::setHintShown(c, true);
    ElementProps::setHint(c, hint);
}

void setHiddenHint(QWidget *c, const QString &hint)
{
    ElementProps::setHintShown(c, false);
    ElementProps::setHint(c, hint);
}

// The next page caption of a tab control: the text before the first "|" (the rest moves on), or the
// whole rest, which then captions every further page as well.
QString takeCaption(QString &rest)
{
    const qsizetype bar = rest.indexOf(u'|');
    if (bar < 0)
        return rest;
    const QString caption = rest.left(bar);
    rest = rest.mid(bar + 1);
    return caption;
}
} // namespace

int TFormData::appendRow(int kind, int no)
{
    if (Ent.size() <= EntN)
        Ent.resize(EntN + 1);
    Ent[EntN] = TEntList{kind, no, 0, 0, 0, 0, nullptr};
    return EntN++;
}

// Grows the kind counter and gives the new slot a fresh hidden control.
template <class W> W *TFormData::newSlot(QVector<W *> &list, int &count, QWidget *parent)
{
    ++count;
    auto *c = new W(parent);
    c->hide();
    list.resize(count);
    list[count - 1] = c;
    return c;
}

// The steps every kind shares: row, slot, name, place, the kind's own setup, mouse wiring, showing.
template <class W, class Setup>
int TFormData::addElement(int kind, QVector<W *> &list, int &count, QWidget *parent, ElementPlace place, Setup &&setup)
{
    const int n = appendRow(kind, count);
    W *c = newSlot(list, count, parent);
    c->setObjectName(kindPrefix(kind) + QString::number(count));
    ClassicMetrics::apply(c);
    c->move(place.x, place.y);
    if (kind != KindText)
        c->resize(place.w, place.h);
    setup(c);
    wireElement(c, kind);
    c->show();
    TEntList &e = Ent[n];
    e.x = place.x;
    e.y = place.y;
    e.w = kind == KindText ? c->width() : place.w;
    e.h = kind == KindText ? c->height() : place.h;
    e.pa = parent;
    return n;
}

QWidget *TFormData::AddDataSub(int &x, int &y)
{
    QWidget *parent = Page;
    QWidget *bounds = Page;
    if (SelEnt >= 0 && SelEnt < EntN) {
        const TEntList &e = Ent.at(SelEnt);
        if (e.tp == KindTab) {
            // A tab control's elements lie on its pages: the new one goes on the page shown.
            if (QWidget *page = EntTab.at(e.no)->currentWidget())
                parent = bounds = page;
        } else if (holdsOthers(e.tp)) {
            bounds = control(SelEnt);
            parent = elementsParent(bounds);
        }
        x = std::min(x, bounds->width() - 16);
        y = std::min(y, bounds->height() - 16);
    }
    return parent;
}

QPoint TFormData::InsertPoint() const
{
    constexpr int kOffset = 8;
    if (SelEnt < 0 || SelEnt >= EntN || Ent.at(SelEnt).tp != KindGroup)
        return {kOffset, kOffset};
    // A group's contents begin below its caption.
    return {kOffset, std::max(kOffset, EntGrp.at(Ent.at(SelEnt).no)->contentsRect().top())};
}

int TFormData::AddDataText(int x, int y, int siz, int col, const QString &txt, int gno)
{
    QWidget *parent = AddDataSub(x, y);
    return addElement(KindText, EntText, EntTextN, parent, {x, y, 0, 0}, [&](ElementLabel *c) {
        ElementProps::setTag(c, gno);
        setFontAndColor(c, siz, col);
        c->setText(txt);
        c->adjustSize();
        setShownHint(c, kHintDoubleClick);
    });
}

int TFormData::AddDataBText(int x, int y, int w, int h, int siz, int col, int bcol, const QString &txt, int gno)
{
    QWidget *parent = AddDataSub(x, y);
    return addElement(KindBText, EntBText, EntBTextN, parent, {x, y, w, h}, [&](ElementLabel *c) {
        ElementProps::setTag(c, gno);
        ElementProps::setBackColor(c, bcol);
        setFontAndColor(c, siz, col);
        c->setText(txt);
        c->setAlignment(Qt::AlignCenter);
        c->setWordWrap(false);
        setShownHint(c, kHintDoubleClick);
    });
}

int TFormData::AddDataBtn(int x, int y, int w, int h, int siz, const QString &txt, int gno)
{
    QWidget *parent = AddDataSub(x, y);
    return addElement(KindButton, EntBtn, EntBtnN, parent, {x, y, w, h}, [&](ElementButton *c) {
        ElementProps::setTag(c, gno);
        ElementProps::setFontSize(c, siz);
        c->setText(txt);
        setShownHint(c, kHintRightClick);
    });
}

PictureFile::Outcome TFormData::ShowPicture(PictureBox *c, const QString &fil)
{
    // The file name stays whatever becomes of the picture, so the menu is saved as it was read.
    ElementProps::setHint(c, fil);
    c->setFileName(fil);
    QPixmap picture;
    PictureFile::Outcome outcome = PictureFile::Outcome::Loaded;
    if (!fil.isEmpty() && !QFileInfo(fil).isFile()) {
        outcome = PictureFile::Outcome::Failed;
        qCWarning(lcDocument).noquote() << "picture file not found, shown as a frame:" << fil;
    } else if (!fil.isEmpty()) {
        outcome = PictureFile::load(fil, picture);
        if (outcome == PictureFile::Outcome::Failed)
            qCWarning(lcDocument).noquote()
                << "picture file cannot be read as its extension says, shown as a frame:" << fil;
    }
    c->setPicture(picture);
    return outcome;
}

int TFormData::AddDataImage(int x, int y, int w, int h, bool fit, bool prp, const QString &fil, int gno)
{
    QWidget *parent = AddDataSub(x, y);
    return addElement(KindImage, EntImage, EntImageN, parent, {x, y, w, h}, [&](PictureBox *c) {
        ElementProps::setTag(c, gno);
        c->setStretch(fit);
        c->setProportional(prp);
        ElementProps::setHintShown(c, false);
        static_cast<void>(ShowPicture(c, fil)); // a picture that cannot be shown is logged and framed
    });
}

int TFormData::AddDataList(int x, int y, int w, int h, int siz, int col, int bcol, const QString &txt)
{
    QWidget *parent = AddDataSub(x, y);
    return addElement(KindList, EntList, EntListN, parent, {x, y, w, h}, [&](ElementListBox *c) {
        ElementProps::setBackColor(c, bcol);
        setFontAndColor(c, siz, col);
        c->addItems(ElementText::lines(txt));
        setShownHint(c, kHintRightClick);
    });
}

int TFormData::AddDataTree(int x, int y, int w, int h, int siz, int col, int bcol, const QString &txt)
{
    QWidget *parent = AddDataSub(x, y);
    const int n = addElement(KindTree, EntTree, EntTreeN, parent, {x, y, w, h}, [&](ElementTree *c) {
        c->setHeaderHidden(true);
        // The one column is as wide as its widest node, so the scroll bar shows only when a node does not
        // fit (a stretched column keeps a default width that an empty, narrow tree scrolls to).
        c->header()->setStretchLastSection(false);
        c->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        c->setEditTriggers(QAbstractItemView::NoEditTriggers);
        ElementProps::setBackColor(c, bcol);
        setFontAndColor(c, siz, col);
        setHiddenHint(c, txt);
        ElementText::buildTree(c, txt);
    });
    ElementTree *tree = EntTree.at(Ent.at(n).no);
    tree->expandAll();
    if (tree->topLevelItemCount() > 0)
        tree->setCurrentItem(tree->topLevelItem(0));
    return n;
}

int TFormData::AddDataMat(int x, int y, int w, int h, int gl, int cl, int rw, int siz, int col, int bcol,
                          const QString &txt)
{
    QWidget *parent = AddDataSub(x, y);
    return addElement(KindMat, EntMat, EntMatN, parent, {x, y, w, h}, [&](ElementGrid *c) {
        c->horizontalHeader()->hide();
        c->verticalHeader()->hide();
        for (QHeaderView *header : {c->horizontalHeader(), c->verticalHeader()}) {
            header->setMinimumSectionSize(0);
            header->setSectionResizeMode(QHeaderView::Fixed);
        }
        c->horizontalHeader()->setDefaultSectionSize(kDefaultColumnWidth);
        c->verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
        ElementProps::setGridLineWidth(c, gl);
        c->setColumnCount(std::clamp(cl, 1, kMaxGridSize));
        c->setRowCount(std::clamp(rw, 1, kMaxGridSize));
        c->setEditTriggers(QAbstractItemView::NoEditTriggers);
        c->setSelectionMode(QAbstractItemView::SingleSelection);
        // The arrow keys move between cells; Tab moves on to the next element, as it does from a list.
        c->setTabKeyNavigation(false);
        // A cell shows as much of its text as fits and cuts it off at its edge, on one line.
        c->setTextElideMode(Qt::ElideNone);
        c->setWordWrap(false);
        ElementProps::setBackColor(c, bcol);
        setFontAndColor(c, siz, col);
        setShownHint(c, txt);
    });
}

int TFormData::AddDataKen(int x, int y, int w, int h, int siz, int col, int bcol)
{
    QWidget *parent = AddDataSub(x, y);
    return addElement(KindKen, EntKen, EntKenN, parent, {x, y, w, h}, [&](TKFrame *c) {
        ElementProps::setBackColor(c, bcol);
        setFontAndColor(c, siz, col);
        setHiddenHint(c, QString());
        c->Data = this;
        c->Init(siz, col, bcol);
    });
}

int TFormData::AddDataWKen(int x, int y, int w, int h, int siz, int col, int bcol, const QString &txt)
{
    QWidget *parent = AddDataSub(x, y);
    const int n = addElement(KindWKen, EntWKen, EntWKenN, parent, {x, y, w, h}, [&](ElementListBox *c) {
        ElementProps::setBackColor(c, bcol);
        setFontAndColor(c, siz, col);
        c->clear();
        setHiddenHint(c, txt);
    });
    DataWKenItemUpdate(Ent.at(n).no);
    return n;
}

int TFormData::AddDataPanel(int x, int y, int w, int h, int col)
{
    return addElement(KindPanel, EntPanel, EntPanelN, Page, {x, y, w, h}, [&](QFrame *c) {
        c->setFrameStyle(QFrame::Panel | QFrame::Raised);
        ElementProps::setBackColor(c, col);
        setHiddenHint(c, QString());
    });
}

int TFormData::AddDataGrp(int x, int y, int w, int h, int siz, int bcol, const QString &txt)
{
    return addElement(KindGroup, EntGrp, EntGrpN, Page, {x, y, w, h}, [&](QGroupBox *c) {
        ElementProps::setBackColor(c, bcol);
        ElementProps::setFontSize(c, siz);
        c->setTitle(txt);
        setHiddenHint(c, QString());
    });
}

int TFormData::AddDataScr(int x, int y, int w, int h, int col)
{
    return addElement(KindScroll, EntScr, EntScrN, Page, {x, y, w, h}, [&](ScrollBox *c) {
        ElementProps::setBackColor(c, col);
        setHiddenHint(c, QString());
    });
}

int TFormData::AddDataTab(int x, int y, int w, int h, int siz, int pos, int n, const QString &txt)
{
    return addElement(KindTab, EntTab, EntTabN, Page, {x, y, w, h}, [&](ElementTabs *c) {
        ElementProps::setFontSize(c, siz);
        setHiddenHint(c, txt);
        c->setTabPosition(GetTabPos(pos));
        addTabPages(c, n, txt);
    });
}

// Pages TBk_1 .. TBk_n, captioned one by one from the captions text.
void TFormData::addTabPages(ElementTabs *tab, int n, const QString &txt)
{
    const QString name = QStringLiteral("TB") + tab->objectName().mid(2) + u'_';
    QString rest = txt;
    tab->elementTabBar()->setAddingPages(true);
    for (int i = 1; i <= std::min(n, kMaxTabPages); ++i) {
        auto *page = new QWidget;
        page->setObjectName(name + QString::number(i));
        tab->addTab(page, takeCaption(rest));
        wireTabPage(page);
    }
    tab->elementTabBar()->setAddingPages(false);
    tab->setCurrentIndex(0);
}

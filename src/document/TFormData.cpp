// The menu document: element table, per-kind control lists, selection, clipboard, extent and mode.
#include "document/TFormData.h"

#include "common/UnitFunc.h"
#include "document/ElementProps.h"
#include "document/TKFrame.h"

namespace {
// Deletes every control held in a kind list and empties the list; the kind's counter is left as it
// is, and DataInit resets it.
template <class T> void destroyAll(QVector<T *> &list)
{
    for (T *w : list)
        delete w;
    list.clear();
}
} // namespace

// Starts from an empty document, so the saved digest is the empty menu's and a fresh document does
// not count as modified.
TFormData::TFormData(QObject *parent) : QObject(parent)
{
    DataInit();
}

TFormData::~TFormData()
{
    // DataFree parks the selection shapes, deletes every element control and then resets the
    // tables.
    DataFree();
}

bool TFormData::isKindCode(int code)
{
    return elementKind(code) != nullptr;
}

bool TFormData::isEmpty() const
{
    // A row counts only when its stored tp is itself a kind code, so the sign that marks a row
    // deleted or dropped is not taken away before the test.
    for (int i = 0; i < EntN; ++i)
        if (isKindCode(Ent.at(i).tp))
            return false;
    return true;
}

QString TFormData::kindPrefix(int code)
{
    const ElementKind *k = elementKind(code);
    return k ? QString::fromUtf16(k->prefix) : QString();
}

QString TFormData::kindName(int code)
{
    const ElementKind *k = elementKind(code);
    return k ? QString::fromUtf16(k->name) : QString();
}

void TFormData::setUp(const DocumentSetup &setup)
{
    // The five shapes map in order onto SH1 to SH5.
    F = setup.window;
    Page = setup.page;
    Host = setup.host;
    DB = setup.catalogFile;
    AppPath = setup.appPath;
    SH1 = setup.shapes[0];
    SH2 = setup.shapes[1];
    SH3 = setup.shapes[2];
    SH4 = setup.shapes[3];
    SH5 = setup.shapes[4];
    FrmSx = setup.dialogX;
    FrmSy = setup.dialogY;
    DispMode = true;
    SelectBoxOff();
}

void TFormData::DataInit()
{
    // Only the tables are emptied here; the controls are not deleted, so a caller holding elements
    // must delete them first, as DataFree does.
    m_watched.clear();
    Ent.clear();
    EntN = 0;
    EntText.clear();
    EntTextN = 0;
    EntBText.clear();
    EntBTextN = 0;
    EntBtn.clear();
    EntBtnN = 0;
    EntImage.clear();
    EntImageN = 0;
    EntList.clear();
    EntListN = 0;
    EntTree.clear();
    EntTreeN = 0;
    EntMat.clear();
    EntMatN = 0;
    EntKen.clear();
    EntKenN = 0;
    EntWKen.clear();
    EntWKenN = 0;
    EntPanel.clear();
    EntPanelN = 0;
    EntGrp.clear();
    EntGrpN = 0;
    EntScr.clear();
    EntScrN = 0;
    EntTab.clear();
    EntTabN = 0;
    MouF = false;
    SelBoxF = false;
    MouX = MouY = MouDX = MouDY = 0;
    SelEnt = -1;
    ClpEnt = -1;
    Ha.clear();
    HaN = 0;
    MaxX = 10;
    MaxY = 10;
    // Taken after every table is empty, so IsModified measures later changes against the empty
    // menu.
    m_savedDigest = fileDigest();
    History.clear();
}

void TFormData::DataFree()
{
    // Must come first, so that no deletion below takes the selection shapes with it.
    parkShapes();
    // Code order: every element inside a container goes before its container.
    destroyAll(EntText);
    destroyAll(EntBText);
    destroyAll(EntBtn);
    for (PictureBox *p : EntImage)
        if (p)
            p->setPicture(QPixmap());
    destroyAll(EntImage);
    for (ElementListBox *l : EntList)
        if (l)
            l->clear();
    destroyAll(EntList);
    for (ElementTree *t : EntTree)
        if (t)
            t->clear();
    destroyAll(EntTree);
    destroyAll(EntMat);
    destroyAll(EntKen);
    destroyAll(EntWKen);
    destroyAll(EntPanel);
    destroyAll(EntGrp);
    destroyAll(EntScr);
    // A tab control goes with its pages at once: its page stack drops them without telling the tab bar, which
    // would lay out every remaining tab after each page removed one by one.
    destroyAll(EntTab);
    // Resets the lists, counters, watched widgets and digest, so no list keeps pointers to the
    // deleted controls.
    DataInit();
}

QTabWidget::TabPosition TFormData::GetTabPos(int pos)
{
    // File code to tab side: 1 South, 2 West, 3 East; 0 or any other value, such as 7, gives
    // North.
    switch (pos) {
    case 1: return QTabWidget::South;
    case 2: return QTabWidget::West;
    case 3: return QTabWidget::East;
    default: return QTabWidget::North;
    }
}

int TFormData::GetTabPosN(QTabWidget::TabPosition tp)
{
    // The inverse of GetTabPos: North and any other side give 0.
    switch (tp) {
    case QTabWidget::South: return 1;
    case QTabWidget::West: return 2;
    case QTabWidget::East: return 3;
    default: return 0;
    }
}

QWidget *TFormData::control(int n) const
{
    if (n < 0 || n >= EntN)
        return nullptr;
    const TEntList &e = Ent.at(n);
    // The absolute value of tp is used, so a deleted row still yields its control.
    return slotControl(std::abs(e.tp), e.no);
}

QWidget *TFormData::slotControl(int kind, int no) const
{
    const ElementKind *k = elementKind(kind);
    return k ? k->controls.at(*this, no) : nullptr;
}

QWidget *TFormData::elementsParent(QWidget *container)
{
    if (auto *box = dynamic_cast<ScrollBox *>(container))
        return box->content();
    return container;
}

QWidget *TFormData::containerOf(QWidget *parent)
{
    if (ScrollBox *box = ScrollBox::ofContent(parent))
        return box;
    return parent;
}

// Controls are named prefix plus slot number counted from 1, so "LA12" gives tp 1, no 11; a tab
// page "TB3_2" is cut to "TB3" and gives tab control slot 2.
void TFormData::GetEntNo(QWidget *Sender, int &en, int &tp, int &no) const
{
    // Tab pages (TB) stand for their tab control; the prefixes are tested in this order.
    static const struct {
        const char *prefix;
        int code;
    } prefixes[] = {{"LA", KindText},  {"LB", KindBText},  {"BT", KindButton}, {"IM", KindImage}, {"LS", KindList},
                    {"TR", KindTree},  {"MT", KindMat},    {"KB", KindKen},    {"WK", KindWKen},  {"PA", KindPanel},
                    {"GR", KindGroup}, {"SC", KindScroll}, {"TA", KindTab},    {"TB", KindTab}};
    // These values stay when Sender is null or no prefix matches.
    en = -1;
    tp = 0;
    no = 0;
    QString name = Sender ? Sender->objectName() : QString();
    for (const auto &p : prefixes) {
        if (!name.startsWith(QLatin1String(p.prefix)))
            continue;
        tp = p.code;
        if (name.startsWith(u"TB") && name.contains(u'_'))
            name = name.left(name.indexOf(u'_'));
        no = StrToIntN(name.mid(2)) - 1;
        break;
    }
    if (tp != 0)
        en = GetEntN(tp, no);
}

int TFormData::GetEntN(int tp, int no) const
{
    // Compares tp exactly, so deleted rows, whose tp is negative, never match; the first match
    // wins.
    for (int i = 0; i < EntN; ++i)
        if (Ent.at(i).tp == tp && Ent.at(i).no == no)
            return i;
    return -1;
}

// Row n's values as its control holds them (live or deleted rows alike).
ElementValues TFormData::elementValues(int n) const
{
    using namespace ElementProps;
    // No null check: n must be a row whose control exists.
    const QWidget *c = control(n);
    ElementValues v;
    v.gno = tag(c);
    v.x = c->x();
    v.y = c->y();
    v.w = c->width();
    v.h = c->height();
    v.siz = fontSize(c);
    v.col = textColor(c);
    v.bcol = backColor(c);
    v.exp = hint(c);
    // The kind's own capture adds its fields after the shared geometry, font, colours and hint.
    elementKind(std::abs(Ent.at(n).tp))->capture(c, v);
    return v;
}

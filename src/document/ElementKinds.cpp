// One record per element kind: file order of its values, its control list, creation from its values, what its
// control holds and how it is put back, and what a press on it runs.
#include "document/ElementKinds.h"

#include "document/ElementProps.h"
#include "document/ElementText.h"
#include "document/TFormData.h"
#include "document/TKFrame.h"

#include <array>

using namespace ElementProps;
using F = MenuField;

namespace {

// The slots of the kind whose controls the document keeps in List, Count in use.
template <auto List, auto Count> constexpr KindSlots slotsOf()
{
    // Three functions built from member pointers to a control list and its count: lookup by
    // number, the count in use, and removal of the last control.
    return {
        [](const TFormData &d, int no) -> QWidget * {
            const auto &list = d.*List;
            // A number outside the list gives nullptr instead of reaching at() out of range.
            return no >= 0 && no < list.size() ? list.at(no) : nullptr;
        },
        [](const TFormData &d) { return d.*Count; },
        [](TFormData &d) {
            (d.*List).removeLast();
            // Only the pointer leaves the list, and the count drops by one with it; this call does
            // not delete the widget.
            --(d.*Count);
        },
    };
}

// Kinds whose creation takes no explanation get it afterwards.
int withHint(TFormData &d, int n, const QString &exp)
{
    // A negative n means no control was created; it is passed on without a hint.
    if (n >= 0)
        setHint(d.control(n), exp);
    return n;
}

template <class W> void setTextIfOther(W *c, const QString &text)
{
    // Writing only on a difference leaves an unchanged control untouched when a row is restored.
    if (c->text() != text)
        c->setText(text);
}

// For kinds that read nothing back from their control.
void captureNothing(const QWidget *, ElementValues &) {}

void labelText(const QWidget *c, ElementValues &v)
{
    // The casts in these helpers rely on kKinds pairing each function only with kinds whose
    // control has that type.
    v.txt = static_cast<const QLabel *>(c)->text();
}

void applyLabelText(TFormData &, QWidget *c, int, const ElementValues &v, const QStringList &)
{
    setTextIfOther(static_cast<QLabel *>(c), v.txt);
}

void applyNothing(TFormData &, QWidget *, int, const ElementValues &, const QStringList &) {}

int pressedTag(const QWidget *c)
{
    // Kinds pressed as a whole report the number held in their control's tag.
    return tag(c);
}

int pressedListEntry(const QWidget *c)
{
    const auto *list = static_cast<const ElementListBox *>(c);
    // The entry number comes from the list's item texts and its current row through GetStringsNo.
    return TFormData::GetStringsNo(ElementText::itemTexts(list), list->currentRow());
}

void applyPicture(TFormData &d, QWidget *c, int, const ElementValues &v, const QStringList &)
{
    auto *picture = static_cast<PictureBox *>(c);
    // Stretch and proportion are always set; the picture itself is loaded only when the
    // explanation changed.
    picture->setStretch(v.fit);
    picture->setProportional(v.prp);
    // The control's hint is compared with v.exp, so a restore with the same explanation does not
    // load the picture again.
    if (hint(c) != v.exp)
        static_cast<void>(d.ShowPicture(picture, v.exp)); // a picture that cannot be shown is logged and framed
}

void applyListItems(TFormData &, QWidget *c, int, const ElementValues &v, const QStringList &)
{
    // Rebuilt only when the texts differ, since clearing also drops the current row.
    if (auto *list = static_cast<ElementListBox *>(c); ElementText::itemTexts(list) != v.lines) {
        list->clear();
        list->addItems(v.lines);
    }
}

void applyTreeText(TFormData &, QWidget *c, int, const ElementValues &v, const QStringList &)
{
    auto *tree = static_cast<ElementTree *>(c);
    // The hint records the text the tree was built from; when it matches, the nodes, their
    // expansion and the current node are kept.
    if (hint(tree) == v.exp)
        return;
    // Set before building, so the next apply compares against this text.
    setHint(tree, v.exp);
    ElementText::buildTree(tree, v.exp);
    tree->expandAll();
    // An empty tree is left without a current node.
    if (tree->topLevelItemCount() > 0)
        tree->setCurrentItem(tree->topLevelItem(0));
}

int pressedTreeNode(const QWidget *c)
{
    const QTreeWidgetItem *node = static_cast<const ElementTree *>(c)->currentItem();
    // No current node presses 0.
    return node ? TFormData::GetStringNo(node->text(0)) : 0;
}

void captureGrid(const QWidget *c, ElementValues &v)
{
    const auto *grid = static_cast<const ElementGrid *>(c);
    // Line width and size only; the cells travel separately through gridExtras.
    v.gl = gridLineWidth(grid);
    v.cols = grid->columnCount();
    v.rows = grid->rowCount();
}

QStringList gridExtras(const QWidget *c)
{
    // Cells are read as lines by TFormData::gridLines, the same function applyGrid compares with.
    return TFormData::gridLines(static_cast<const ElementGrid *>(c));
}

void applyGrid(TFormData &, QWidget *c, int, const ElementValues &v, const QStringList &cells)
{
    auto *grid = static_cast<ElementGrid *>(c);
    setGridLineWidth(grid, v.gl);
    // The grid is sized first; its cells are then compared with the given ones and written only
    // when they differ.
    grid->setColumnCount(v.cols);
    grid->setRowCount(v.rows);
    if (TFormData::gridLines(grid) != cells)
        TFormData::setGridLines(grid, cells);
}

int pressedCell(const QWidget *c)
{
    const auto *grid = static_cast<const ElementGrid *>(c);
    // A current cell without an item, or no current cell at all, presses 0.
    const QTableWidgetItem *cell = grid->item(grid->currentRow(), grid->currentColumn());
    return cell ? TFormData::GetStringNo(cell->text()) : 0;
}

void applySearchLook(TFormData &, QWidget *c, int, const ElementValues &v, const QStringList &)
{
    // Size and both colours go to the frame's PSet; nothing is captured back for this kind.
    static_cast<TKFrame *>(c)->PSet(v.siz, v.col, v.bcol);
}

void applySearchCondition(TFormData &d, QWidget *c, int no, const ElementValues &v, const QStringList &)
{
    // The hint holds the condition last applied; only a new one is stored and its items updated by
    // element number.
    if (hint(c) == v.exp)
        return;
    setHint(c, v.exp);
    d.DataWKenItemUpdate(no);
}

void captureTabs(const QWidget *c, ElementValues &v)
{
    const auto *tabs = static_cast<const ElementTabs *>(c);
    // The position is kept as a number through GetTabPosN; applyTabs turns it back with GetTabPos.
    v.pos = TFormData::GetTabPosN(tabs->tabPosition());
    v.pages = tabs->count();
}

QStringList pageCaptions(const QWidget *c)
{
    // Captions go into the extras because the menu file leaves them out.
    const auto *tabs = static_cast<const ElementTabs *>(c);
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions.append(tabs->tabText(i));
    return captions;
}

void applyTabs(TFormData &d, QWidget *c, int no, const ElementValues &v, const QStringList &captions)
{
    static_cast<ElementTabs *>(c)->setTabPosition(TFormData::GetTabPos(v.pos));
    // The captions are joined with "|", as the tab property dialog joins them, and the pages are
    // fitted to v.pages.
    d.FitTabPages(no, v.pages, captions.join(u'|'));
}

// Indexed by code in elementKind, so each code must lie in 0 to KindTab; fields gives the values
// in file order, and holdsOthers marks the four kinds that contain other elements.
const ElementKind kKinds[] = {
    {
        .code = KindText,
        .prefix = u"LA",
        .name = u"文字",
        .fields = {F::Gno, F::X, F::Y, F::Siz, F::Col, F::Txt, F::Exp, F::Parent},
        .holdsOthers = false,
        .controls = slotsOf<&TFormData::EntText, &TFormData::EntTextN>(),
        .create =
            [](TFormData &d, const ElementValues &v) {
                // AddDataText takes no explanation, so withHint sets it on the new control.
                return withHint(d, d.AddDataText(v.x, v.y, v.siz, v.col, v.txt, v.gno), v.exp);
            },
        .capture = labelText,
        .extras = nullptr,
        .apply = applyLabelText,
        .pressed = pressedTag,
    },
    {
        .code = KindBText,
        .prefix = u"LB",
        .name = u"背景付文字",
        .fields = {F::Gno, F::X, F::Y, F::W, F::H, F::Siz, F::Col, F::BCol, F::Txt, F::Exp, F::Parent},
        .holdsOthers = false,
        .controls = slotsOf<&TFormData::EntBText, &TFormData::EntBTextN>(),
        .create =
            [](TFormData &d, const ElementValues &v) {
                // As for text, with size and background colour added.
                return withHint(d, d.AddDataBText(v.x, v.y, v.w, v.h, v.siz, v.col, v.bcol, v.txt, v.gno), v.exp);
            },
        .capture = labelText,
        .extras = nullptr,
        .apply = applyLabelText,
        .pressed = pressedTag,
    },
    {
        .code = KindButton,
        .prefix = u"BT",
        .name = u"ボタン",
        .fields = {F::Gno, F::X, F::Y, F::W, F::H, F::Siz, F::Txt, F::Exp, F::Parent},
        .holdsOthers = false,
        .controls = slotsOf<&TFormData::EntBtn, &TFormData::EntBtnN>(),
        .create =
            [](TFormData &d, const ElementValues &v) {
                // The button's caption is both captured and applied through its text.
                return withHint(d, d.AddDataBtn(v.x, v.y, v.w, v.h, v.siz, v.txt, v.gno), v.exp);
            },
        .capture = [](const QWidget *c, ElementValues &v) { v.txt = static_cast<const ElementButton *>(c)->text(); },
        .extras = nullptr,
        .apply = [](TFormData &, QWidget *c, int, const ElementValues &v,
                    const QStringList &) { setTextIfOther(static_cast<ElementButton *>(c), v.txt); },
        .pressed = pressedTag,
    },
    {
        .code = KindImage,
        .prefix = u"IM",
        .name = u"画像",
        .fields = {F::Gno, F::X, F::Y, F::W, F::H, F::Fit, F::Prp, F::Exp, F::Parent},
        .holdsOthers = false,
        .controls = slotsOf<&TFormData::EntImage, &TFormData::EntImageN>(),
        .create = [](TFormData &d,
                     const ElementValues &v) { return d.AddDataImage(v.x, v.y, v.w, v.h, v.fit, v.prp, v.exp, v.gno); },
        .capture =
            [](const QWidget *c, ElementValues &v) {
                // Only the two flags are read back; the explanation is not taken from the control.
                v.fit = static_cast<const PictureBox *>(c)->stretch();
                v.prp = static_cast<const PictureBox *>(c)->proportional();
            },
        .extras = nullptr,
        .apply = applyPicture,
        .pressed = pressedTag,
    },
    {
        .code = KindList,
        .prefix = u"LS",
        .name = u"リストボックス",
        .fields = {F::X, F::Y, F::W, F::H, F::Siz, F::Col, F::BCol, F::Exp, F::Lines, F::Parent},
        .holdsOthers = false,
        .controls = slotsOf<&TFormData::EntList, &TFormData::EntListN>(),
        .create =
            [](TFormData &d, const ElementValues &v) {
                // The list gets its lines as one joined string, and its explanation afterwards
                // through withHint.
                const int n = d.AddDataList(v.x, v.y, v.w, v.h, v.siz, v.col, v.bcol, ElementText::joined(v.lines));
                return withHint(d, n, v.exp);
            },
        .capture = [](const QWidget *c,
                      ElementValues &v) { v.lines = ElementText::itemTexts(static_cast<const ElementListBox *>(c)); },
        .extras = nullptr,
        .apply = applyListItems,
        .pressed = pressedListEntry,
    },
    {
        .code = KindTree,
        .prefix = u"TR",
        .name = u"ツリー",
        .fields = {F::X, F::Y, F::W, F::H, F::Siz, F::Col, F::BCol, F::Lines, F::Parent},
        .holdsOthers = false,
        .controls = slotsOf<&TFormData::EntTree, &TFormData::EntTreeN>(),
        .create =
            [](TFormData &d, const ElementValues &v) {
                // Nodes come from the joined lines; capture rebuilds v.lines from v.exp rather
                // than from the control.
                return d.AddDataTree(v.x, v.y, v.w, v.h, v.siz, v.col, v.bcol, ElementText::joined(v.lines));
            },
        .capture = [](const QWidget *, ElementValues &v) { v.lines = ElementText::lines(v.exp); },
        .extras = nullptr,
        .apply = applyTreeText,
        .pressed = pressedTreeNode,
    },
    {
        .code = KindMat,
        .prefix = u"MT",
        .name = u"表",
        .fields = {F::X, F::Y, F::W, F::H, F::GL, F::Cols, F::Rows, F::Siz, F::Col, F::BCol, F::Exp, F::Parent,
                   F::Cells},
        .holdsOthers = false,
        .controls = slotsOf<&TFormData::EntMat, &TFormData::EntMatN>(),
        .create =
            [](TFormData &d, const ElementValues &v) {
                // AddDataMat takes no cells; the kind's cells travel through gridExtras and
                // applyGrid.
                return d.AddDataMat(v.x, v.y, v.w, v.h, v.gl, v.cols, v.rows, v.siz, v.col, v.bcol, v.exp);
            },
        .capture = captureGrid,
        .extras = gridExtras,
        .apply = applyGrid,
        .pressed = pressedCell,
    },
    {
        .code = KindKen,
        .prefix = u"KB",
        .name = u"検索ボックス",
        .fields = {F::X, F::Y, F::W, F::H, F::Siz, F::Col, F::BCol, F::Parent},
        .holdsOthers = false,
        .controls = slotsOf<&TFormData::EntKen, &TFormData::EntKenN>(),
        .create = [](TFormData &d,
                     const ElementValues &v) { return d.AddDataKen(v.x, v.y, v.w, v.h, v.siz, v.col, v.bcol); },
        .capture = captureNothing,
        .extras = nullptr,
        .apply = applySearchLook,
        .pressed = nullptr, // its result list runs what is picked in it
    },
    {
        .code = KindWKen,
        .prefix = u"WK",
        .name = u"指定済検索ボックス",
        .fields = {F::X, F::Y, F::W, F::H, F::Siz, F::Col, F::BCol, F::Exp, F::Parent},
        .holdsOthers = false,
        .controls = slotsOf<&TFormData::EntWKen, &TFormData::EntWKenN>(),
        .create = [](TFormData &d,
                     const ElementValues &v) { return d.AddDataWKen(v.x, v.y, v.w, v.h, v.siz, v.col, v.bcol, v.exp); },
        .capture = captureNothing,
        .extras = nullptr,
        .apply = applySearchCondition,
        .pressed = pressedListEntry,
    },
    {
        .code = KindPanel,
        .prefix = u"PA",
        .name = u"パネル",
        .fields = {F::X, F::Y, F::W, F::H, F::BCol},
        .holdsOthers = true,
        .controls = slotsOf<&TFormData::EntPanel, &TFormData::EntPanelN>(),
        .create = [](TFormData &d, const ElementValues &v) { return d.AddDataPanel(v.x, v.y, v.w, v.h, v.bcol); },
        .capture = captureNothing,
        .extras = nullptr,
        .apply = applyNothing,
        .pressed = nullptr,
    },
    {
        .code = KindGroup,
        .prefix = u"GR",
        .name = u"グループ",
        .fields = {F::X, F::Y, F::W, F::H, F::Siz, F::BCol, F::Txt},
        .holdsOthers = true,
        .controls = slotsOf<&TFormData::EntGrp, &TFormData::EntGrpN>(),
        .create = [](TFormData &d,
                     const ElementValues &v) { return d.AddDataGrp(v.x, v.y, v.w, v.h, v.siz, v.bcol, v.txt); },
        .capture = [](const QWidget *c, ElementValues &v) { v.txt = static_cast<const QGroupBox *>(c)->title(); },
        .extras = nullptr,
        .apply = [](TFormData &, QWidget *c, int, const ElementValues &v,
                    const QStringList &) { static_cast<QGroupBox *>(c)->setTitle(v.txt); },
        .pressed = nullptr,
    },
    {
        .code = KindScroll,
        .prefix = u"SC",
        .name = u"スクロール",
        .fields = {F::X, F::Y, F::W, F::H, F::BCol},
        .holdsOthers = true,
        .controls = slotsOf<&TFormData::EntScr, &TFormData::EntScrN>(),
        .create = [](TFormData &d, const ElementValues &v) { return d.AddDataScr(v.x, v.y, v.w, v.h, v.bcol); },
        .capture = captureNothing,
        .extras = nullptr,
        .apply = applyNothing,
        .pressed = nullptr,
    },
    {
        .code = KindTab,
        .prefix = u"TA",
        .name = u"タブ",
        .fields = {F::X, F::Y, F::W, F::H, F::Siz, F::Pos, F::Pages, F::Exp},
        .holdsOthers = true,
        .controls = slotsOf<&TFormData::EntTab, &TFormData::EntTabN>(),
        .create = [](TFormData &d,
                     const ElementValues &v) { return d.AddDataTab(v.x, v.y, v.w, v.h, v.siz, v.pos, v.pages, v.exp); },
        .capture = captureTabs,
        .extras = pageCaptions,
        .apply = applyTabs,
        .pressed = nullptr,
    },
};

} // namespace

// Each of the four values goes through clampCoordinate.
ElementPlace::ElementPlace(int left, int top, int width, int height)
    : x(clampCoordinate(left)), y(clampCoordinate(top)), w(clampCoordinate(width)), h(clampCoordinate(height))
{
}

const ElementKind *elementKind(int code)
{
    // Every control lookup asks for its kind: one table by code, made once.
    static const auto byCode = [] {
        // One slot per code from 0 to KindTab; codes with no entry keep the nullptr the empty
        // braces give.
        std::array<const ElementKind *, KindTab + 1> table{};
        for (const ElementKind &k : kKinds)
            table[k.code] = &k;
        return table;
    }();
    // Negative or too-large codes give nullptr, as do codes without a kind.
    return code >= 0 && code < int(byCode.size()) ? byCode[code] : nullptr;
}

bool holdsOthers(int code)
{
    const ElementKind *k = elementKind(code);
    // An unknown code holds nothing.
    return k && k->holdsOthers;
}

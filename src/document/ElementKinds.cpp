// One record per element kind: file order of its values, creation from them and what its control holds.
#include "document/ElementKinds.h"

#include "document/ElementProps.h"
#include "document/ElementText.h"
#include "document/TFormData.h"

using namespace ElementProps;
using F = MenuField;

namespace {

void labelText(const QWidget *c, ElementValues &v)
{
    v.txt = static_cast<const QLabel *>(c)->text();
}

void noExtras(const QWidget *, ElementValues &) {}

// Kinds whose creation takes no explanation get it afterwards.
int withHint(TFormData &d, int n, const QString &exp)
{
    if (n >= 0)
        setHint(d.control(n), exp);
    return n;
}

const ElementKind kKinds[] = {
    {KindText,
     u"LA",
     u"文字",
     {F::Gno, F::X, F::Y, F::Siz, F::Col, F::Txt, F::Exp, F::Parent},
     [](TFormData &d, const ElementValues &v) {
         return withHint(d, d.AddDataText(v.x, v.y, v.siz, v.col, v.txt, v.gno), v.exp);
     },
     labelText},
    {KindBText,
     u"LB",
     u"背景付文字",
     {F::Gno, F::X, F::Y, F::W, F::H, F::Siz, F::Col, F::BCol, F::Txt, F::Exp, F::Parent},
     [](TFormData &d, const ElementValues &v) {
         return withHint(d, d.AddDataBText(v.x, v.y, v.w, v.h, v.siz, v.col, v.bcol, v.txt, v.gno), v.exp);
     },
     labelText},
    {KindButton,
     u"BT",
     u"ボタン",
     {F::Gno, F::X, F::Y, F::W, F::H, F::Siz, F::Txt, F::Exp, F::Parent},
     [](TFormData &d, const ElementValues &v) {
         return withHint(d, d.AddDataBtn(v.x, v.y, v.w, v.h, v.siz, v.txt, v.gno), v.exp);
     },
     [](const QWidget *c, ElementValues &v) { v.txt = static_cast<const ElementButton *>(c)->text(); }},
    {KindImage,
     u"IM",
     u"画像",
     {F::Gno, F::X, F::Y, F::W, F::H, F::Fit, F::Prp, F::Exp, F::Parent},
     [](TFormData &d, const ElementValues &v) {
         return d.AddDataImage(v.x, v.y, v.w, v.h, v.fit, v.prp, v.exp, v.gno);
     },
     [](const QWidget *c, ElementValues &v) {
         v.fit = static_cast<const PictureBox *>(c)->stretch();
         v.prp = static_cast<const PictureBox *>(c)->proportional();
     }},
    {KindList,
     u"LS",
     u"リストボックス",
     {F::X, F::Y, F::W, F::H, F::Siz, F::Col, F::BCol, F::Exp, F::Lines, F::Parent},
     [](TFormData &d, const ElementValues &v) {
         const int n = d.AddDataList(v.x, v.y, v.w, v.h, v.siz, v.col, v.bcol, ElementText::joined(v.lines));
         return withHint(d, n, v.exp);
     },
     [](const QWidget *c, ElementValues &v) {
         v.lines = ElementText::itemTexts(static_cast<const ElementListBox *>(c));
     }},
    {KindTree,
     u"TR",
     u"ツリー",
     {F::X, F::Y, F::W, F::H, F::Siz, F::Col, F::BCol, F::Lines, F::Parent},
     [](TFormData &d, const ElementValues &v) {
         return d.AddDataTree(v.x, v.y, v.w, v.h, v.siz, v.col, v.bcol, ElementText::joined(v.lines));
     },
     [](const QWidget *, ElementValues &v) { v.lines = ElementText::lines(v.exp); }},
    {KindMat,
     u"MT",
     u"表",
     {F::X, F::Y, F::W, F::H, F::GL, F::Cols, F::Rows, F::Siz, F::Col, F::BCol, F::Exp, F::Parent, F::Cells},
     [](TFormData &d, const ElementValues &v) {
         return d.AddDataMat(v.x, v.y, v.w, v.h, v.gl, v.cols, v.rows, v.siz, v.col, v.bcol, v.exp);
     },
     [](const QWidget *c, ElementValues &v) {
         const auto *grid = static_cast<const ElementGrid *>(c);
         v.gl = gridLineWidth(grid);
         v.cols = grid->columnCount();
         v.rows = grid->rowCount();
     }},
    {KindKen,
     u"KB",
     u"検索ボックス",
     {F::X, F::Y, F::W, F::H, F::Siz, F::Col, F::BCol, F::Parent},
     [](TFormData &d, const ElementValues &v) { return d.AddDataKen(v.x, v.y, v.w, v.h, v.siz, v.col, v.bcol); },
     noExtras},
    {KindWKen,
     u"WK",
     u"指定済検索ボックス",
     {F::X, F::Y, F::W, F::H, F::Siz, F::Col, F::BCol, F::Exp, F::Parent},
     [](TFormData &d, const ElementValues &v) {
         return d.AddDataWKen(v.x, v.y, v.w, v.h, v.siz, v.col, v.bcol, v.exp);
     },
     noExtras},
    {KindPanel,
     u"PA",
     u"パネル",
     {F::X, F::Y, F::W, F::H, F::BCol},
     [](TFormData &d, const ElementValues &v) { return d.AddDataPanel(v.x, v.y, v.w, v.h, v.bcol); },
     noExtras},
    {KindGroup,
     u"GR",
     u"グループ",
     {F::X, F::Y, F::W, F::H, F::Siz, F::BCol, F::Txt},
     [](TFormData &d, const ElementValues &v) { return d.AddDataGrp(v.x, v.y, v.w, v.h, v.siz, v.bcol, v.txt); },
     [](const QWidget *c, ElementValues &v) { v.txt = static_cast<const QGroupBox *>(c)->title(); }},
    {KindScroll,
     u"SC",
     u"スクロール",
     {F::X, F::Y, F::W, F::H, F::BCol},
     [](TFormData &d, const ElementValues &v) { return d.AddDataScr(v.x, v.y, v.w, v.h, v.bcol); },
     noExtras},
    {KindTab,
     u"TA",
     u"タブ",
     {F::X, F::Y, F::W, F::H, F::Siz, F::Pos, F::Pages, F::Exp},
     [](TFormData &d, const ElementValues &v) {
         return d.AddDataTab(v.x, v.y, v.w, v.h, v.siz, v.pos, v.pages, v.exp);
     },
     [](const QWidget *c, ElementValues &v) {
         const auto *tabs = static_cast<const ElementTabs *>(c);
         v.pos = TFormData::GetTabPosN(tabs->tabPosition());
         v.pages = tabs->count();
     }},
};

} // namespace

ElementPlace::ElementPlace(int left, int top, int width, int height)
    : x(clampCoordinate(left)), y(clampCoordinate(top)), w(clampCoordinate(width)), h(clampCoordinate(height))
{
}

const ElementKind *elementKind(int code)
{
    for (const ElementKind &k : kKinds)
        if (k.code == code)
            return &k;
    return nullptr;
}

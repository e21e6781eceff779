// The menu document's file form: writing and reading ".krd" menu files, one value per line.
#include "document/TFormData.h"

#include "common/TextFile.h"
#include "common/UnitFunc.h"
#include "document/ElementProps.h"
#include "document/ElementText.h"
#include "document/TKFrame.h"

#include <QFileInfo>

using namespace ElementProps;

namespace {

// Reads a menu file's lines one value at a time; lines past the end read as empty.
class LineReader
{
public:
    explicit LineReader(QStringList lines) : m_lines(std::move(lines)) {}

    bool atEnd() const { return m_pos >= m_lines.size(); }
    QString text() { return atEnd() ? QString() : m_lines.at(m_pos++); }
    int integer() { return StrToIntN(text()); }
    bool flag() { return StrToBoolJ(text()); }
    // The line count lines further on, without moving.
    QString peek(qint64 offset) const
    {
        return offset >= 0 && offset < m_lines.size() - m_pos ? m_lines.at(m_pos + offset) : QString();
    }
    // Moves on by count lines (a negative count moves nowhere), at most to the end.
    void skip(qint64 count) { m_pos += std::clamp<qint64>(count, 0, m_lines.size() - m_pos); }
    // The next count lines as one text of lines.
    QString joinedLines(int count)
    {
        QStringList lines;
        for (int i = 0; i < count && !atEnd(); ++i)
            lines.append(text());
        return ElementText::joined(lines);
    }

private:
    QStringList m_lines;
    qsizetype m_pos = 0;
};

// The kind code of a header line: only the text before the first space counts when a space follows
// the first character.
int headerCode(const QString &line)
{
    if (line.indexOf(u' ', 1) > 0)
        return StrToIntN(line.left(line.indexOf(u' ')));
    return StrToIntN(line);
}

QString header(int code)
{
    return QString::number(code) + QStringLiteral(" [") + TFormData::kindName(code) + u']';
}

QString num(int value)
{
    return IntToStrN(value);
}

// A table's column widths, row heights and cells, which follow its block: applied to the part that
// fits the grid, and skipped as a whole, so a count larger than the file never makes a long loop.
void readGridContents(LineReader &in, int cols, int rows, ElementGrid *grid)
{
    const qint64 c = std::max(cols, 0);
    const qint64 r = std::max(rows, 0);
    if (grid) {
        for (int i = 0; i < std::min<qint64>(c, grid->columnCount()); ++i)
            grid->setColumnWidth(i, StrToIntN(in.peek(i)));
        for (int j = 0; j < std::min<qint64>(r, grid->rowCount()); ++j)
            grid->setRowHeight(j, StrToIntN(in.peek(c + j)));
        for (int j = 0; j < std::min<qint64>(r, grid->rowCount()); ++j)
            for (int i = 0; i < std::min<qint64>(c, grid->columnCount()); ++i)
                if (const QString cell = in.peek(c + r + j * c + i); !cell.isEmpty())
                    grid->setItem(j, i, new QTableWidgetItem(cell));
    }
    in.skip(c + r + r * c);
}

} // namespace

// --- saving

QString TFormData::FileSaveSub(const QString &s) const
{
    if (s.startsWith(u"Form") || s.startsWith(u"Panel"))
        return s;
    for (int i = 0; i < HaN; ++i)
        if (Ha.at(i).s1 == s)
            return Ha.at(i).s2;
    return {};
}

// Container names in memory count every row of a kind; in the file only live ones count.
void TFormData::buildRenameMap()
{
    Ha.clear();
    int all[4] = {};
    int live[4] = {};
    for (int i = 0; i < EntN; ++i) {
        const int tp = Ent.at(i).tp;
        const int kind = std::abs(tp);
        if (kind < KindPanel || kind > KindTab)
            continue;
        const int k = kind - KindPanel;
        const QString a = QString::number(++all[k]);
        const QString b = tp > 0 ? QString::number(++live[k]) : QString();
        if (kind == KindTab) {
            const int pages = EntTab.at(Ent.at(i).no)->count();
            for (int p = 1; p <= pages; ++p) {
                const QString page = u'_' + QString::number(p);
                Ha.append({QStringLiteral("TB") + a + page, b.isEmpty() ? QString() : QStringLiteral("TB") + b + page});
            }
        } else {
            const QString prefix = kindPrefix(kind);
            Ha.append({prefix + a, b.isEmpty() ? QString() : prefix + b});
        }
    }
    HaN = int(Ha.size());
}

QString TFormData::parentName(const QWidget *c) const
{
    return FileSaveSub(containerOf(c->parentWidget())->objectName());
}

// The lines of row n's block after its header.
QStringList TFormData::blockLines(int n) const
{
    const TEntList &e = Ent.at(n);
    QWidget *w = control(n);
    const QStringList place = {num(w->x()), num(w->y()), num(w->width()), num(w->height())};
    const QStringList font = {num(fontSize(w)), num(textColor(w)), num(backColor(w))};
    switch (e.tp) {
    case KindText: {
        const auto *c = static_cast<QLabel *>(w);
        return {num(tag(c)),       num(c->x()), num(c->y()), num(fontSize(c)),
                num(textColor(c)), c->text(),   hint(c),     parentName(c)};
    }
    case KindBText:
        return QStringList{num(tag(w))} + place + font +
               QStringList{static_cast<QLabel *>(w)->text(), hint(w), parentName(w)};
    case KindButton:
        return QStringList{num(tag(w))} + place +
               QStringList{num(fontSize(w)), static_cast<ElementButton *>(w)->text(), hint(w), parentName(w)};
    case KindImage: {
        const auto *c = static_cast<PictureBox *>(w);
        return QStringList{num(tag(c))} + place +
               QStringList{BoolTo01(c->stretch()), BoolTo01(c->proportional()), hint(c), parentName(w)};
    }
    case KindList: {
        const auto *c = static_cast<ElementListBox *>(w);
        QStringList lines = place + font + QStringList{hint(c), num(c->count())};
        for (int i = 0; i < c->count(); ++i)
            lines.append(c->item(i)->text());
        return lines + QStringList{parentName(w)};
    }
    case KindTree: {
        const QStringList tree = ElementText::lines(hint(w));
        return place + font + QStringList{num(int(tree.size()))} + tree + QStringList{parentName(w)};
    }
    case KindMat: {
        const auto *c = static_cast<ElementGrid *>(w);
        QStringList lines = place + QStringList{num(gridLineWidth(c)), num(c->columnCount()), num(c->rowCount())} +
                            font + QStringList{hint(c), parentName(w)};
        for (int i = 0; i < c->columnCount(); ++i)
            lines.append(num(c->columnWidth(i)));
        for (int j = 0; j < c->rowCount(); ++j)
            lines.append(num(c->rowHeight(j)));
        for (int j = 0; j < c->rowCount(); ++j)
            for (int i = 0; i < c->columnCount(); ++i)
                lines.append(c->item(j, i) ? c->item(j, i)->text() : QString());
        return lines;
    }
    case KindKen: return place + font + QStringList{parentName(w)};
    case KindWKen: return place + font + QStringList{hint(w), parentName(w)};
    case KindPanel:
    case KindScroll: return place + QStringList{num(backColor(w))};
    case KindGroup:
        return place + QStringList{num(fontSize(w)), num(backColor(w)), static_cast<QGroupBox *>(w)->title()};
    case KindTab: {
        const auto *c = static_cast<ElementTabs *>(w);
        return place + QStringList{num(fontSize(c)), num(GetTabPosN(c->tabPosition())), num(c->count()), hint(c)};
    }
    default: return {};
    }
}

// Writes through a temporary file that replaces fn only when complete, so a failed save leaves the
// previous file as it was.
bool TFormData::FileSave(const QString &fn)
{
    buildRenameMap();
    QStringList lines;
    int live = 0;
    for (int i = 0; i < EntN; ++i) {
        if (!isKindCode(Ent.at(i).tp))
            continue;
        ++live;
        lines.append(header(Ent.at(i).tp));
        lines.append(blockLines(i));
    }
    lines.prepend(num(live));
    const bool ok = TextFile::writeLines(fn, lines);
    Ha.clear();
    HaN = 0;
    return ok;
}

// --- loading

void TFormData::FileOpenSub(const QString &s)
{
    SelEnt = -1;
    static const struct {
        const char *prefix;
        int code;
    } containers[] = {{"PA", KindPanel}, {"GR", KindGroup}, {"SC", KindScroll}, {"TA", KindTab}};
    for (const auto &c : containers)
        if (s.startsWith(QLatin1String(c.prefix))) {
            SelEnt = GetEntN(c.code, StrToIntN(s.mid(2)) - 1);
            return;
        }
    if (!s.startsWith(u"TB"))
        return;
    const qsizetype bar = s.indexOf(u'_');
    const int k = StrToIntN(bar < 0 ? s.mid(2) : s.mid(2, bar - 2));
    const int page = bar < 0 ? 0 : StrToIntN(s.mid(bar + 1));
    const int row = GetEntN(KindTab, k - 1);
    if (row < 0 || page <= 0) {
        SelEnt = row;
        return;
    }
    // A page the tab control does not have: the element goes onto the page.
    ElementTabs *tab = EntTab.at(Ent.at(row).no);
    if (page > tab->count())
        return;
    tab->setCurrentIndex(page - 1);
    SelEnt = row;
}

namespace {

// Reads one block after its header and creates its element; unknown codes read nothing more.
void readBlock(TFormData &d, int code, LineReader &in)
{
    // Kinds 1, 2, 3 and 5 take their explanation after creation.
    const auto withHint = [&d](int n, const QString &explanation) {
        if (n >= 0)
            setHint(d.control(n), explanation);
    };
    switch (code) {
    case KindText: {
        const int gno = in.integer(), x = in.integer(), y = in.integer(), siz = in.integer(), col = in.integer();
        const QString txt = in.text(), exp = in.text();
        d.FileOpenSub(in.text());
        withHint(d.AddDataText(x, y, siz, col, txt, gno), exp);
        break;
    }
    case KindBText: {
        const int gno = in.integer(), x = in.integer(), y = in.integer(), w = in.integer(), h = in.integer();
        const int siz = in.integer(), col = in.integer(), bcol = in.integer();
        const QString txt = in.text(), exp = in.text();
        d.FileOpenSub(in.text());
        withHint(d.AddDataBText(x, y, w, h, siz, col, bcol, txt, gno), exp);
        break;
    }
    case KindButton: {
        const int gno = in.integer(), x = in.integer(), y = in.integer(), w = in.integer(), h = in.integer();
        const int siz = in.integer();
        const QString txt = in.text(), exp = in.text();
        d.FileOpenSub(in.text());
        withHint(d.AddDataBtn(x, y, w, h, siz, txt, gno), exp);
        break;
    }
    case KindImage: {
        const int gno = in.integer(), x = in.integer(), y = in.integer(), w = in.integer(), h = in.integer();
        const bool fit = in.flag(), prp = in.flag();
        const QString fil = in.text();
        d.FileOpenSub(in.text());
        d.AddDataImage(x, y, w, h, fit, prp, fil, gno);
        break;
    }
    case KindList: {
        const int x = in.integer(), y = in.integer(), w = in.integer(), h = in.integer();
        const int siz = in.integer(), col = in.integer(), bcol = in.integer();
        const QString exp = in.text();
        const QString items = in.joinedLines(in.integer());
        d.FileOpenSub(in.text());
        withHint(d.AddDataList(x, y, w, h, siz, col, bcol, items), exp);
        break;
    }
    case KindTree: {
        const int x = in.integer(), y = in.integer(), w = in.integer(), h = in.integer();
        const int siz = in.integer(), col = in.integer(), bcol = in.integer();
        const QString tree = in.joinedLines(in.integer());
        d.FileOpenSub(in.text());
        d.AddDataTree(x, y, w, h, siz, col, bcol, tree);
        break;
    }
    case KindMat: {
        const int x = in.integer(), y = in.integer(), w = in.integer(), h = in.integer();
        const int gl = in.integer(), cols = in.integer(), rows = in.integer();
        const int siz = in.integer(), col = in.integer(), bcol = in.integer();
        const QString exp = in.text();
        d.FileOpenSub(in.text());
        const int n = d.AddDataMat(x, y, w, h, gl, cols, rows, siz, col, bcol, exp);
        readGridContents(in, cols, rows, n >= 0 ? d.EntMat.at(d.Ent.at(n).no) : nullptr);
        break;
    }
    case KindKen: {
        const int x = in.integer(), y = in.integer(), w = in.integer(), h = in.integer();
        const int siz = in.integer(), col = in.integer(), bcol = in.integer();
        d.FileOpenSub(in.text());
        d.AddDataKen(x, y, w, h, siz, col, bcol);
        break;
    }
    case KindWKen: {
        const int x = in.integer(), y = in.integer(), w = in.integer(), h = in.integer();
        const int siz = in.integer(), col = in.integer(), bcol = in.integer();
        const QString condition = in.text();
        d.FileOpenSub(in.text());
        d.AddDataWKen(x, y, w, h, siz, col, bcol, condition);
        break;
    }
    case KindPanel:
    case KindScroll: {
        const int x = in.integer(), y = in.integer(), w = in.integer(), h = in.integer(), col = in.integer();
        if (code == KindPanel)
            d.AddDataPanel(x, y, w, h, col);
        else
            d.AddDataScr(x, y, w, h, col);
        break;
    }
    case KindGroup: {
        const int x = in.integer(), y = in.integer(), w = in.integer(), h = in.integer();
        const int siz = in.integer(), bcol = in.integer();
        d.AddDataGrp(x, y, w, h, siz, bcol, in.text());
        break;
    }
    case KindTab: {
        const int x = in.integer(), y = in.integer(), w = in.integer(), h = in.integer();
        const int siz = in.integer(), pos = in.integer(), pages = in.integer();
        d.AddDataTab(x, y, w, h, siz, pos, pages, in.text());
        break;
    }
    default: break;
    }
    d.SelEnt = -1;
}

} // namespace

// The file is read whole before the document is emptied, so a file that cannot be read leaves the
// current menu in place. Reading ends at the end of the file whatever count line 1 gives.
bool TFormData::FileOpen(const QString &fn)
{
    if (!QFileInfo::exists(fn))
        return true;
    QStringList lines;
    if (!TextFile::readLines(fn, lines))
        return false;
    DataFree();
    LineReader in(std::move(lines));
    const int count = in.integer();
    for (int i = 0; i < count && !in.atEnd(); ++i)
        readBlock(*this, headerCode(in.text()), in);
    for (int i = 0; i < EntTabN; ++i)
        EntTab.at(i)->setCurrentIndex(0);
    SelEnt = -1;
    return true;
}

// The menu document's file form: writing and reading ".krd" menu files, one value per line.
#include "document/TFormData.h"

#include "common/TextFile.h"
#include "common/UnitFunc.h"
#include "document/ElementKinds.h"
#include "document/ElementProps.h"
#include "document/TKFrame.h"

#include <QCryptographicHash>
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
        // Sizes kept small enough that the grid's sum of them cannot overflow.
        const auto size = [](const QString &line) { return std::clamp(StrToIntN(line), 0, kMaxCoordinate); };
        for (int i = 0; i < std::min<qint64>(c, grid->columnCount()); ++i)
            grid->setColumnWidth(i, size(in.peek(i)));
        for (int j = 0; j < std::min<qint64>(r, grid->rowCount()); ++j)
            grid->setRowHeight(j, size(in.peek(c + j)));
        for (int j = 0; j < std::min<qint64>(r, grid->rowCount()); ++j)
            for (int i = 0; i < std::min<qint64>(c, grid->columnCount()); ++i)
                if (const QString cell = in.peek(c + r + j * c + i); !cell.isEmpty())
                    grid->setItem(j, i, new QTableWidgetItem(cell));
    }
    in.skip(c + r + r * c);
}

// The text of one plain value of a block.
QString fieldText(const ElementValues &v, MenuField f)
{
    switch (f) {
    case MenuField::Gno: return num(v.gno);
    case MenuField::X: return num(v.x);
    case MenuField::Y: return num(v.y);
    case MenuField::W: return num(v.w);
    case MenuField::H: return num(v.h);
    case MenuField::Siz: return num(v.siz);
    case MenuField::Col: return num(v.col);
    case MenuField::BCol: return num(v.bcol);
    case MenuField::GL: return num(v.gl);
    case MenuField::Cols: return num(v.cols);
    case MenuField::Rows: return num(v.rows);
    case MenuField::Pos: return num(v.pos);
    case MenuField::Pages: return num(v.pages);
    case MenuField::Fit: return BoolTo01(v.fit);
    case MenuField::Prp: return BoolTo01(v.prp);
    case MenuField::Txt: return v.txt;
    case MenuField::Exp: return v.exp;
    default: return {};
    }
}

// Reads one plain value of a block into v.
void readField(LineReader &in, MenuField f, ElementValues &v)
{
    switch (f) {
    case MenuField::Gno: v.gno = in.integer(); break;
    case MenuField::X: v.x = in.integer(); break;
    case MenuField::Y: v.y = in.integer(); break;
    case MenuField::W: v.w = in.integer(); break;
    case MenuField::H: v.h = in.integer(); break;
    case MenuField::Siz: v.siz = in.integer(); break;
    case MenuField::Col: v.col = in.integer(); break;
    case MenuField::BCol: v.bcol = in.integer(); break;
    case MenuField::GL: v.gl = in.integer(); break;
    case MenuField::Cols: v.cols = in.integer(); break;
    case MenuField::Rows: v.rows = in.integer(); break;
    case MenuField::Pos: v.pos = in.integer(); break;
    case MenuField::Pages: v.pages = in.integer(); break;
    case MenuField::Fit: v.fit = in.flag(); break;
    case MenuField::Prp: v.prp = in.flag(); break;
    case MenuField::Txt: v.txt = in.text(); break;
    case MenuField::Exp: v.exp = in.text(); break;
    default: break;
    }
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

// The lines of row n's block after its header, in its kind's field order.
QStringList TFormData::blockLines(int n) const
{
    const ElementValues v = elementValues(n);
    QStringList lines;
    for (MenuField f : elementKind(Ent.at(n).tp)->fields) {
        switch (f) {
        case MenuField::Lines:
            lines.append(num(int(v.lines.size())));
            lines.append(v.lines);
            break;
        case MenuField::Parent: lines.append(parentName(control(n))); break;
        case MenuField::Cells: lines.append(gridLines(static_cast<const ElementGrid *>(control(n)))); break;
        default: lines.append(fieldText(v, f)); break;
        }
    }
    return lines;
}

void TFormData::forEachBlock(const std::function<void(const QString &header, const QStringList &block)> &take)
{
    buildRenameMap();
    for (int i = 0; i < EntN; ++i)
        if (isKindCode(Ent.at(i).tp))
            take(header(Ent.at(i).tp), blockLines(i));
    Ha.clear();
    HaN = 0;
}

QStringList TFormData::FileLines()
{
    QStringList lines;
    int live = 0;
    forEachBlock([&](const QString &header, const QStringList &block) {
        ++live;
        lines.append(header);
        lines.append(block);
    });
    lines.prepend(num(live));
    return lines;
}

// A digest of the file lines, taken block by block: a big menu is never held as lines twice.
QByteArray TFormData::fileDigest()
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const auto add = [&hash](const QString &line) {
        const qint64 length = line.size(); // before each line, so that no two lists of lines read the same
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(&length), sizeof length));
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(line.constData()), line.size() * 2));
    };
    int live = 0;
    forEachBlock([&](const QString &header, const QStringList &block) {
        ++live;
        add(header);
        for (const QString &line : block)
            add(line);
    });
    add(num(live));
    return hash.result();
}

bool TFormData::IsModified()
{
    return fileDigest() != m_savedDigest;
}

// Writes through a temporary file that replaces fn only when complete, so a failed save leaves the
// previous file as it was.
SaveStatus TFormData::FileSave(const QString &fn)
{
    History.end();
    const QStringList lines = FileLines();
    if (QString error; !TextFile::writeLines(fn, lines, &error))
        return SaveStatus::failed(error);
    m_savedDigest = fileDigest();
    History.markSaved();
    return {};
}

// --- loading

// The row of the k-th container of a kind (k from 1), or -1. Numbers that name no container of the
// document (0, negative, beyond its count) are answered without a search.
int TFormData::containerRow(int code, int k) const
{
    const ElementKind *kind = elementKind(code);
    const int count = kind ? kind->controls.count(*this) : 0;
    return k >= 1 && k <= count ? GetEntN(code, k - 1) : -1;
}

void TFormData::FileOpenSub(const QString &s)
{
    SelEnt = -1;
    static const struct {
        const char *prefix;
        int code;
    } containers[] = {{"PA", KindPanel}, {"GR", KindGroup}, {"SC", KindScroll}, {"TA", KindTab}};
    for (const auto &c : containers)
        if (s.startsWith(QLatin1String(c.prefix))) {
            SelEnt = containerRow(c.code, StrToIntN(s.mid(2)));
            return;
        }
    if (!s.startsWith(u"TB"))
        return;
    const qsizetype bar = s.indexOf(u'_');
    const int k = StrToIntN(bar < 0 ? s.mid(2) : s.mid(2, bar - 2));
    const int page = bar < 0 ? 0 : StrToIntN(s.mid(bar + 1));
    const int row = containerRow(KindTab, k);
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

// Reads one block after its header and creates its element; unknown codes read nothing more. The parent
// line selects the container the element goes into; a table's contents follow its creation.
void readBlock(TFormData &d, int code, LineReader &in)
{
    const ElementKind *kind = elementKind(code);
    if (!kind)
        return;
    ElementValues v;
    for (MenuField f : kind->fields) {
        if (f == MenuField::Lines) {
            const int count = in.integer();
            for (int i = 0; i < count && !in.atEnd(); ++i)
                v.lines.append(in.text());
        } else if (f == MenuField::Parent) {
            d.FileOpenSub(in.text());
        } else if (f != MenuField::Cells) {
            readField(in, f, v);
        }
    }
    const int n = kind->create(d, v);
    if (code == KindMat)
        readGridContents(in, v.cols, v.rows, n >= 0 ? d.EntMat.at(d.Ent.at(n).no) : nullptr);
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
    // The elements are made on a hidden page and shown with it at once: each shown on a shown page would be
    // laid out, polished and looked for under the pointer one by one, among ever more siblings.
    const bool pageShown = Page && Page->isVisible();
    if (pageShown)
        Page->hide();
    LineReader in(std::move(lines));
    const int count = in.integer();
    for (int i = 0; i < count && !in.atEnd(); ++i)
        readBlock(*this, headerCode(in.text()), in);
    for (int i = 0; i < EntTabN; ++i)
        EntTab.at(i)->setCurrentIndex(0);
    if (pageShown)
        Page->show();
    SelEnt = -1;
    m_savedDigest = fileDigest();
    return true;
}

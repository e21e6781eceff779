// Catalog text files: one transform per line, six fields, TAB- or comma-separated; the line reader, the line
// writer and the file-name rules.
#include "catalog/CatalogText.h"

#include "common/UnitFunc.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace CatalogText {

namespace {
bool isBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 0x20;
}

qsizetype plainItemEnd(QStringView line, qsizetype i)
{
    while (i < line.size() && line.at(i) != u',' && !isBlank(line.at(i)))
        ++i;
    return i;
}

void skipBlanks(QStringView line, qsizetype &i)
{
    while (i < line.size() && isBlank(line.at(i)))
        ++i;
}

QStringList toStrings(const QList<QStringView> &views)
{
    QStringList strings;
    strings.reserve(views.size());
    for (const QStringView view : views)
        strings.append(view.toString());
    return strings;
}

void appendNonEmpty(const QList<QStringView> &items, QList<QStringView> &out)
{
    for (const QStringView item : items)
        if (!item.isEmpty())
            out.append(item);
}

// The field that holds the batch file's path. An apostrophe is a legal character of a file name, and every
// catalog value is a bound parameter, so this field keeps its apostrophes: removing them would name another file.
constexpr qsizetype kBatchField = 1;

bool isRemoved(QChar c, bool keepApostrophe)
{
    return c.unicode() < 0x20 || c == u'"' || (c == u'\'' && !keepApostrophe);
}

bool needsCleaning(QStringView s, bool keepApostrophe)
{
    return std::any_of(s.cbegin(), s.cend(), [&](QChar c) { return isRemoved(c, keepApostrophe); });
}

// Field number field of a line, cleaned: double quotes and control characters removed, and apostrophes too except
// in the batch-file field; copied to out, which has room for all of s. Returns where the copy ends.
QChar *copyCleanedField(QChar *out, QStringView s, qsizetype field)
{
    const bool keepApostrophe = field == kBatchField;
    if (!needsCleaning(s, keepApostrophe))
        return std::copy(s.cbegin(), s.cend(), out);
    return std::copy_if(s.cbegin(), s.cend(), out, [&](QChar c) { return !isRemoved(c, keepApostrophe); });
}
} // namespace

const QList<QStringView> &ItemSplitter::split(QStringView text, int capacity)
{
    m_pieces.clear();
    m_unquoted.truncate(0);
    const qsizetype n = text.size();
    qsizetype i = 0;
    skipBlanks(text, i);
    while (i < n && m_pieces.size() < capacity) {
        if (text.at(i) == u'"') {
            ++i;
            m_pieces.append(quotedPiece(text, i));
        } else {
            const qsizetype start = i;
            i = plainItemEnd(text, i);
            m_pieces.append({false, start, i - start});
        }
        skipBlanks(text, i);
        if (i < n && text.at(i) == u',') {
            ++i;
            if (i == n && m_pieces.size() < capacity)
                m_pieces.append({false, n, 0});
            skipBlanks(text, i);
        }
    }
    // The views are made last: m_unquoted may have moved while it grew.
    m_items.clear();
    for (const Piece &p : m_pieces)
        m_items.append((p.unquoted ? QStringView(m_unquoted) : text).sliced(p.start, p.size));
    return m_items;
}

// The quoted item that starts after the opening quote at i; i ends after the closing quote.
ItemSplitter::Piece ItemSplitter::quotedPiece(QStringView text, qsizetype &i)
{
    const qsizetype n = text.size();
    qsizetype close = text.indexOf(u'"', i);
    if (close < 0 || close + 1 >= n || text.at(close + 1) != u'"') {
        // The usual case, no doubled quote inside: one piece of the text.
        const qsizetype end = close < 0 ? n : close;
        const Piece piece{false, i, end - i};
        i = close < 0 ? n : close + 1;
        return piece;
    }
    const qsizetype start = m_unquoted.size();
    AppendQuotedItem(text, i, m_unquoted);
    return {true, start, m_unquoted.size() - start};
}

bool LineParser::parse(QStringView line)
{
    if (line.isEmpty())
        return false;
    // Only the first six items are used: the line is cut no further.
    const QList<QStringView> &items = m_items.split(line, 6);
    if (items.size() < 6)
        return false;
    m_cleaned.truncate(0);
    std::array<bool, 6> cleaned{};
    std::array<qsizetype, 7> cleanedEnds{};
    for (qsizetype i = 0; i < 6; ++i) {
        cleaned[i] = needsCleaning(items.at(i), i == kBatchField);
        if (cleaned[i]) {
            const qsizetype start = m_cleaned.size();
            m_cleaned.resize(start + items.at(i).size());
            m_cleaned.truncate(copyCleanedField(m_cleaned.data() + start, items.at(i), i) - m_cleaned.constData());
        }
        cleanedEnds[i + 1] = m_cleaned.size();
    }
    // The views are made last: m_cleaned may have moved while it grew.
    for (qsizetype i = 0; i < 6; ++i)
        m_fields[i] = cleaned[i] ? QStringView(m_cleaned).sliced(cleanedEnds[i], cleanedEnds[i + 1] - cleanedEnds[i])
                                 : items.at(i);
    return true;
}

const QList<QStringView> &LineParser::tags()
{
    m_tags.clear();
    appendNonEmpty(m_tagItems.split(m_fields[5], MaxTags), m_tags);
    return m_tags;
}

QStringList parseLine(QStringView line)
{
    ItemSplitter splitter;
    return toStrings(splitter.split(line, MaxItems));
}

std::optional<Fields> parseTransform(QStringView line)
{
    LineParser parser;
    if (!parser.parse(line))
        return std::nullopt;
    Fields fields;
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i] = parser.fields()[i].toString();
    return fields;
}

QStringList parseTags(QStringView tagField)
{
    ItemSplitter splitter;
    QList<QStringView> tags;
    appendNonEmpty(splitter.split(tagField, MaxTags), tags);
    return toStrings(tags);
}

Format formatOf(const QString &path)
{
    const QString suffix = StrUpper(QFileInfo(path).suffix());
    if (suffix == QStringLiteral("TXT"))
        return Format::Tab;
    if (suffix == QStringLiteral("CSV"))
        return Format::Comma;
    return Format::None;
}

QString exportFileName(const QString &path, bool firstFilter)
{
    const QFileInfo info(path);
    if (info.suffix().isEmpty())
        return path + (firstFilter ? QStringLiteral(".txt") : QStringLiteral(".csv"));
    const QString typed = path.left(path.size() - info.suffix().size() - 1);
    if (formatOf(path) != Format::None && formatOf(typed) != Format::None)
        return typed;
    return path;
}

void appendExportLine(QString &out, std::span<const QStringView> texts, Format format)
{
    // The line is written into room made for it at once; cleaning may leave some of the room unused.
    qsizetype room = qsizetype(texts.size()) * 3;
    for (const QStringView text : texts)
        room += text.size();
    const qsizetype start = out.size();
    out.resize(start + room);
    QChar *p = out.data() + start;
    const QChar separator = format == Format::Comma ? u',' : u'\t';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            *p++ = separator;
        *p++ = u'"';
        p = copyCleanedField(p, texts[i], static_cast<qsizetype>(i));
        *p++ = u'"';
    }
    out.truncate(p - out.constData());
}

QString exportLine(const QStringList &texts, Format format)
{
    const std::vector<QStringView> views(texts.cbegin(), texts.cend());
    QString line;
    appendExportLine(line, views, format);
    return line;
}

} // namespace CatalogText

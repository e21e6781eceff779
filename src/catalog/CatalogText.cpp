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

// The quoted item that starts after the opening quote at i; i ends after the closing quote.
QString quotedItem(QStringView line, qsizetype &i)
{
    const qsizetype n = line.size();
    qsizetype close = line.indexOf(u'"', i);
    if (close < 0 || close + 1 >= n || line.at(close + 1) != u'"') {
        // The usual case, no doubled quote inside: one piece of the line.
        const qsizetype end = close < 0 ? n : close;
        QString item = line.sliced(i, end - i).toString();
        i = close < 0 ? n : close + 1;
        return item;
    }
    QString item;
    while (i < n) {
        if (line.at(i) == u'"') {
            if (i + 1 < n && line.at(i + 1) == u'"') {
                item.append(u'"');
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        item.append(line.at(i));
        ++i;
    }
    return item;
}

QString plainItem(QStringView line, qsizetype &i)
{
    const qsizetype start = i;
    while (i < line.size() && line.at(i) != u',' && !isBlank(line.at(i)))
        ++i;
    return line.sliced(start, i - start).toString();
}

void skipBlanks(QStringView line, qsizetype &i)
{
    while (i < line.size() && isBlank(line.at(i)))
        ++i;
}

// Cuts s into at most capacity items (see parseLine); pieces are taken whole, not built character by character.
QStringList splitItems(QStringView s, int capacity)
{
    QStringList items;
    items.reserve(std::min(capacity, 8));
    qsizetype i = 0;
    const qsizetype n = s.size();
    skipBlanks(s, i);
    while (i < n && items.size() < capacity) {
        if (s.at(i) == u'"') {
            ++i;
            items.append(quotedItem(s, i));
        } else {
            items.append(plainItem(s, i));
        }
        skipBlanks(s, i);
        if (i < n && s.at(i) == u',') {
            ++i;
            if (i == n && items.size() < capacity)
                items.append(QString());
            skipBlanks(s, i);
        }
    }
    return items;
}

// The field that holds the batch file's path. An apostrophe is a legal character of a file name, and every
// catalog value is a bound parameter, so this field keeps its apostrophes: removing them would name another file.
constexpr qsizetype kBatchField = 1;

bool isRemoved(QChar c, bool keepApostrophe)
{
    return c.unicode() < 0x20 || c == u'"' || (c == u'\'' && !keepApostrophe);
}

// StrNoQuote (or, with keepApostrophe, StrNoQuote that keeps apostrophes) without a copy when there is
// nothing to remove.
QString cleaned(const QString &s, bool keepApostrophe)
{
    if (std::none_of(s.cbegin(), s.cend(), [&](QChar c) { return isRemoved(c, keepApostrophe); }))
        return s;
    if (!keepApostrophe)
        return StrNoQuote(s);
    QString out;
    out.reserve(s.size());
    for (const QChar c : s)
        if (!isRemoved(c, true))
            out.append(c);
    return out;
}

QString cleanedField(const QString &s, qsizetype field)
{
    return cleaned(s, field == kBatchField);
}

// cleanedField appended to out.
void appendCleanedField(QString &out, QStringView s, qsizetype field)
{
    const bool keepApostrophe = field == kBatchField;
    if (std::none_of(s.cbegin(), s.cend(), [&](QChar c) { return isRemoved(c, keepApostrophe); })) {
        out += s;
        return;
    }
    for (const QChar c : s)
        if (!isRemoved(c, keepApostrophe))
            out += c;
}
} // namespace

QStringList parseLine(QStringView line)
{
    return splitItems(line, MaxItems);
}

std::optional<Fields> parseTransform(QStringView line)
{
    if (line.isEmpty())
        return std::nullopt;
    // Only the first six items are used: the line is cut no further.
    const QStringList items = splitItems(line, 6);
    if (items.size() < 6)
        return std::nullopt;
    Fields fields;
    for (int i = 0; i < 6; ++i)
        fields[i] = cleanedField(items.at(i), i);
    return fields;
}

QStringList parseTags(QStringView tagField)
{
    QStringList tags = splitItems(tagField, MaxTags);
    tags.removeAll(QString());
    return tags;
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

QString withDefaultExtension(const QString &path, bool firstFilter)
{
    if (!QFileInfo(path).suffix().isEmpty())
        return path;
    return path + (firstFilter ? QStringLiteral(".txt") : QStringLiteral(".csv"));
}

void appendExportLine(QString &out, std::span<const QStringView> texts, Format format)
{
    const QChar separator = format == Format::Comma ? u',' : u'\t';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out += separator;
        out += u'"';
        appendCleanedField(out, texts[i], static_cast<qsizetype>(i));
        out += u'"';
    }
}

QString exportLine(const QStringList &texts, Format format)
{
    const std::vector<QStringView> views(texts.cbegin(), texts.cend());
    QString line;
    appendExportLine(line, views, format);
    return line;
}

} // namespace CatalogText

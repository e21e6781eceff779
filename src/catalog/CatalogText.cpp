// Catalog text files: one transform per line, six fields, TAB- or comma-separated; the line reader, the line
// writer and the file-name rules.
#include "catalog/CatalogText.h"

#include "common/UnitFunc.h"

#include <QFileInfo>

namespace CatalogText {

QStringList parseLine(const QString &line)
{
    QStringList items;
    SplitComma(line, items, MaxItems);
    return items;
}

std::optional<Fields> parseTransform(const QString &line)
{
    if (line.isEmpty())
        return std::nullopt;
    const QStringList items = parseLine(line);
    if (items.size() < 6)
        return std::nullopt;
    Fields fields;
    for (int i = 0; i < 6; ++i)
        fields[i] = StrNoQuote(items.at(i));
    return fields;
}

QStringList parseTags(const QString &tagField)
{
    QStringList tags;
    SplitComma(tagField, tags, MaxTags);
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

QString exportLine(const QStringList &texts, Format format)
{
    const QChar separator = format == Format::Comma ? u',' : u'\t';
    QString line;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            line += separator;
        line += u'"' + StrNoQuote(texts.at(i)) + u'"';
    }
    return line;
}

} // namespace CatalogText

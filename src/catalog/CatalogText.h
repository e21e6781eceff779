// Catalog text files: one transform per line, six fields, TAB- or comma-separated; the line reader, the line
// writer and the file-name rules.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <span>

namespace CatalogText {

// Items kept of one line; the rest of a longer line is ignored (only the first six are used).
inline constexpr int MaxItems = 100;
// Tags registered of one tag field; the rest are not registered (the transform keeps its whole tag text).
inline constexpr int MaxTags = 1000;

// GNAME, BFILE, PNAME, EXP, URL, TAG.
using Fields = std::array<QString, 6>;

// Cuts texts into items by the comma-text rule (see parseLine) without a string of its own per item: each item is a
// view into the text, or into the splitter's own text for an item whose doubled quotes it made single. The views
// are valid until the next split.
class ItemSplitter
{
public:
    const QList<QStringView> &split(QStringView text, int capacity);

private:
    // Where an item lies: in the text, or in m_unquoted.
    struct Piece {
        bool unquoted;
        qsizetype start;
        qsizetype size;
    };
    Piece quotedPiece(QStringView text, qsizetype &i);

    QList<Piece> m_pieces;
    QString m_unquoted;
    QList<QStringView> m_items;
};

// Reads import lines one after another: a line's six fields and its tags as parseTransform and parseTags give them,
// but as views into the line or into the parser's own text, valid until the next line. Reading a line makes no
// string of its own per field or tag.
class LineParser
{
public:
    // False for an empty line or one of fewer than six items.
    bool parse(QStringView line);
    const std::array<QStringView, 6> &fields() const { return m_fields; }
    // The tags of the last line's tag field.
    const QList<QStringView> &tags();

private:
    ItemSplitter m_items;
    ItemSplitter m_tagItems;
    QString m_cleaned; // the fields that lost characters to cleaning
    std::array<QStringView, 6> m_fields;
    QList<QStringView> m_tags;
};

// Cuts a line into items by the comma-text rule: blanks and control characters separate items as a comma
// does, except inside double quotes; a doubled double quote stands for one. At most MaxItems items.
QStringList parseLine(QStringView line);
// The six fields of a line with double quotes and control characters removed, and apostrophes too except
// in the batch-file field (a file name may hold one); nothing for an empty line or one of fewer than six items.
std::optional<Fields> parseTransform(QStringView line);
// The non-empty tags of a tag field, split like a line; at most MaxTags.
QStringList parseTags(QStringView tagField);

enum class Format { None, Tab, Comma };
// By the extension, in any case: ".txt" TAB-separated, ".csv" comma-separated, anything else none.
Format formatOf(const QString &path);
// The export file for the name a save dialog returned: the name the user typed wins. A typed ".txt" or ".csv"
// stays the only extension (a dialog that appended its filter's extension to it, as "a.csv.txt", has that
// one dropped again); a name without an extension gets ".txt" (the first filter was chosen) or ".csv".
QString exportFileName(const QString &path, bool firstFilter);
// One line of an export: every text cleaned as parseTransform cleans a field, between double quotes, joined
// by TAB or ",".
QString exportLine(const QStringList &texts, Format format);
// exportLine appended to out, without a string of its own per line or per field.
void appendExportLine(QString &out, std::span<const QStringView> texts, Format format);

} // namespace CatalogText

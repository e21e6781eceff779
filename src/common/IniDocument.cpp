// INI reader and writer that keeps sections and keys in their order and values exactly as written.
#include "common/IniDocument.h"

#include "common/TextFile.h"
#include "common/UnitFunc.h"

namespace {
// load parses lines into m_sections, a list of sections, each holding its entries in file order.
// Reads go through find, and writes through sectionFor, which appends a missing section at the
// end. toLines rebuilds the text from that list alone, so comment and blank lines of the file are
// not written back. Names are compared with Qt::CaseInsensitive.
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString trimBlanks(const QString &s)
{
    // Only spaces and tabs are stripped, so " a\t" gives "a", while other whitespace stays part of
    // the text.
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && (s.at(b) == u' ' || s.at(b) == u'\t'))
        ++b;
    while (e > b && (s.at(e - 1) == u' ' || s.at(e - 1) == u'\t'))
        --e;
    return s.mid(b, e - b);
}
} // namespace

bool IniDocument::load(const QString &path)
{
    // Cleared first, so a failed read leaves an empty document.
    m_sections.clear();
    QStringList lines;
    if (!TextFile::readLines(path, lines))
        return false;
    Section *current = nullptr;
    for (const QString &raw : lines) {
        const QString line = trimBlanks(raw);
        // Lines starting with ';' after trimming are comments.
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // "[ Main ]" gives "Main". Without a ']', the rest of the line is taken, so "[Main"
            // also gives "Main".
            const QString name = trimBlanks(line.mid(1, close < 0 ? -1 : close - 1));
            // A repeated section header continues the earlier section, so its keys join it.
            current = &sectionFor(name);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Skipped: lines before any section, lines without '=', and lines whose key is empty (eq
        // 0).
        if (current == nullptr || eq <= 0)
            continue;
        const QString key = trimBlanks(line.left(eq));
        // The value starts after the first '=', so "a=b=c" gives key "a" and value "b=c".
        const QString value = trimBlanks(line.mid(eq + 1));
        bool duplicate = false;
        for (Entry &e : current->entries) {
            if (sameName(e.key, key)) {
                duplicate = true; // the first occurrence wins, as Windows reads it
                break;
            }
        }
        if (!duplicate)
            current->entries.append({key, value});
    }
    return true;
}

QStringList IniDocument::toLines() const
{
    QStringList lines;
    for (const Section &s : m_sections) {
        // Sections are written one after the other, with no blank line between them.
        lines.append(QLatin1Char('[') + s.name + QLatin1Char(']'));
        for (const Entry &e : s.entries)
            lines.append(e.key + QLatin1Char('=') + e.value);
    }
    return lines;
}

bool IniDocument::save(const QString &path, QString *error) const
{
    return TextFile::writeLines(path, toLines(), error);
}

const IniDocument::Entry *IniDocument::find(const QString &section, const QString &key) const
{
    for (const Section &s : m_sections) {
        if (!sameName(s.name, section))
            continue;
        for (const Entry &e : s.entries)
            if (sameName(e.key, key))
                return &e;
    }
    return nullptr;
}

IniDocument::Section &IniDocument::sectionFor(const QString &name)
{
    for (Section &s : m_sections)
        if (sameName(s.name, name))
            return s;
    // A new section is appended, so a write to a missing section puts it last.
    m_sections.append({name, {}});
    return m_sections.last();
}

bool IniDocument::contains(const QString &section, const QString &key) const
{
    return find(section, key) != nullptr;
}

QString IniDocument::readString(const QString &section, const QString &key, const QString &def) const
{
    const Entry *e = find(section, key);
    return e ? e->value : def;
}

int32_t IniDocument::readInteger(const QString &section, const QString &key, int32_t def) const
{
    const Entry *e = find(section, key);
    int32_t value = 0;
    // A missing key, or a value StrToIntOk does not accept, gives def.
    if (e == nullptr || !StrToIntOk(e->value, value))
        return def;
    return value;
}

bool IniDocument::readBool(const QString &section, const QString &key, bool def) const
{
    const Entry *e = find(section, key);
    int32_t value = 0;
    if (e == nullptr || !StrToIntOk(e->value, value))
        return def;
    // "2" reads as true and "0" as false.
    return value != 0;
}

void IniDocument::writeString(const QString &section, const QString &key, const QString &value)
{
    Section &s = sectionFor(section);
    for (Entry &e : s.entries) {
        if (sameName(e.key, key)) {
            e.value = value;
            return;
        }
    }
    // A new key goes after the last entry of its section; an existing one keeps its place.
    s.entries.append({key, value});
}

void IniDocument::writeInteger(const QString &section, const QString &key, int32_t value)
{
    writeString(section, key, IntToStrN(value));
}

void IniDocument::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, BoolTo01(value));
}

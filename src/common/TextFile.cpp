// The program's own text files: code page 932 with CR LF on disk, tolerant reading, atomic writing.
#include "common/TextFile.h"

#include "common/Log.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {

#ifdef Q_OS_WIN
QStringEncoder makeEncoder()
{
    return QStringEncoder(QStringConverter::System);
}
QStringDecoder makeDecoder()
{
    return QStringDecoder(QStringConverter::System);
}
#else
QStringEncoder makeEncoder()
{
    return QStringEncoder("windows-31j");
}
QStringDecoder makeDecoder()
{
    return QStringDecoder("windows-31j");
}
#endif

// The characters that Windows maps to a look-alike of code page 932 when it encodes.
QChar bestFit(QChar c)
{
    switch (c.unicode()) {
    case 0x301C: return QChar(0xFF5E); // wave dash
    case 0x2212: return QChar(0xFF0D); // minus sign
    case 0x2016: return QChar(0x2225); // double vertical line
    case 0x2014: return QChar(0x2015); // em dash
    case 0x00A2: return QChar(0xFFE0); // cent
    case 0x00A3: return QChar(0xFFE1); // pound
    case 0x00AC: return QChar(0xFFE2); // not
    case 0x00A5: return QChar(u'\\');  // yen
    default: return c;
    }
}

bool needsMapping(QChar c)
{
    return c.isSurrogate() || bestFit(c) != c;
}

// The text with the look-alikes mapped, and each character outside the Basic Multilingual Plane (none is in
// code page 932) as one "?": the encoders differ there, Windows's writing one "?" for each UTF-16 unit.
QString mappedForCodePage(const QString &text)
{
    QString mapped;
    mapped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isSurrogate()) {
            mapped.append(u'?');
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
        } else {
            mapped.append(bestFit(c));
        }
    }
    return mapped;
}

#ifndef Q_OS_WIN
// Qt's encoder for code page 932 off Windows marks what it cannot map; Windows's own encoder does not.
bool isLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The encoder writes FC FC for a character it cannot map; that pair is unassigned in code page 932.
QByteArray replaceUnmapped(const QByteArray &in)
{
    if (!in.contains('\xFC'))
        return in;
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const auto b = static_cast<unsigned char>(in.at(i));
        if (isLeadByte(b) && i + 1 < in.size()) {
            const auto t = static_cast<unsigned char>(in.at(i + 1));
            if (b == 0xFC && t == 0xFC)
                out.append('?');
            else {
                out.append(in.at(i));
                out.append(in.at(i + 1));
            }
            ++i;
        } else {
            out.append(in.at(i));
        }
    }
    return out;
}
#endif

// True when the bytes hold a lead byte of a UTF-8 sequence of three or more bytes (E0 to F4).
// Japanese text in UTF-8 always has one; valid UTF-8 made only of two-byte sequences is far more
// likely to be code page 932 half-width katakana (C3 BD is ﾃｽ).
bool hasLongUtf8Sequence(const QByteArray &bytes)
{
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0xE0 && b <= 0xF4)
            return true;
    }
    return false;
}

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return !utf8.hasError();
}

// True when the bytes encode gave for text decode to that text with its look-alikes mapped: nothing of it
// became "?" or a best-fit neighbour. No character outside the Basic Multilingual Plane reads back.
bool readsBack(QByteArrayView bytes, const QString &text)
{
    if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSurrogate(); }))
        return false;
    QStringDecoder decoder = makeDecoder();
    const QString back = decoder.decode(bytes);
    const bool mapped = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return needsMapping(c); });
    return back == (mapped ? mappedForCodePage(text) : text);
}

} // namespace

namespace TextFile {

QByteArray encode(const QString &text)
{
    QStringEncoder encoder = makeEncoder();
    // The text is copied only when it holds a character to map.
    const bool toMap = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return needsMapping(c); });
    QByteArray bytes = encoder.encode(toMap ? mappedForCodePage(text) : text);
#ifdef Q_OS_WIN
    return bytes;
#else
    return replaceUnmapped(bytes);
#endif
}

QString firstUnencodable(const QString &text)
{
    QStringEncoder encoder = makeEncoder();
    QStringDecoder decoder = makeDecoder();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        // What the file holds is the look-alike when there is one; a character is kept when it reads back.
        const QString written = length == 1 ? QString(bestFit(character.at(0))) : character;
        if (decoder.decode(encoder.encode(written)) != written)
            return character;
        i += length - 1;
    }
    return {};
}

QString decode(const QByteArray &bytes)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    if (bytes.startsWith(bom))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (hasLongUtf8Sequence(bytes) && isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    QStringDecoder decoder = makeDecoder();
    return decoder.decode(bytes);
}

QStringList splitLines(const QByteArray &bytes)
{
    // Decoding before cutting is safe: CR and LF are never trail bytes in code page 932 or UTF-8.
    const QString text = decode(bytes);
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

bool readLines(const QString &path, QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    lines = splitLines(bytes);
    return true;
}

bool writeLines(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        const qsizetype start = bytes.size();
        bytes.append(encode(line)); // the first line's bytes are taken over, not copied
        const QString lost = readsBack(QByteArrayView(bytes).sliced(start), line) ? QString() : firstUnencodable(line);
        if (!lost.isEmpty()) {
            qCWarning(lcCommon).noquote() << "not written, the code page cannot hold" << lost << "of" << path;
            if (error)
                *error = QStringLiteral("「%1」はファイルの文字コードで表せない文字のため、書き込めませんでした。")
                             .arg(lost);
            return false;
        }
        bytes.append("\r\n", 2);
    }
    QSaveFile file(path);
    // Qt's commit() misses a short write found when the buffer is flushed at close (a full disk, a
    // file size limit), so flush first and check; without commit the temporary file is discarded.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace TextFile

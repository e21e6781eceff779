// The program's own text files: code page 932 with CR LF on disk, tolerant reading, atomic writing.
#include "common/TextFile.h"

#include "common/Log.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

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
    // Most characters are below the first look-alike, the cent sign.
    return c.unicode() >= 0xA2 && (c.isSurrogate() || bestFit(c) != c);
}

// The text with the look-alikes mapped, and each character outside the Basic Multilingual Plane (none is in
// code page 932) as one "?": the encoders differ there, Windows's writing one "?" for each UTF-16 unit.
QString mappedForCodePage(QStringView text)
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
    if (!in.contains("\xFC\xFC"))
        return in;
    QByteArray out;
    out.reserve(in.size());
    qsizetype copied = 0; // bytes of in that out holds, runs copied whole
    for (qsizetype i = 0; i + 1 < in.size(); ++i) {
        const auto b = static_cast<unsigned char>(in.at(i));
        if (!isLeadByte(b))
            continue;
        if (b == 0xFC && static_cast<unsigned char>(in.at(i + 1)) == 0xFC) {
            out.append(in.constData() + copied, i - copied);
            out.append('?');
            copied = i + 2;
        }
        ++i;
    }
    out.append(in.constData() + copied, in.size() - copied);
    return out;
}
#endif

// True when the bytes hold a lead byte of a UTF-8 sequence of three or more bytes (E0 to F4).
// Japanese text in UTF-8 always has one; valid UTF-8 made only of two-byte sequences is far more
// likely to be code page 932 half-width katakana (C3 BD is ﾃｽ).
bool hasLongUtf8Sequence(QByteArrayView bytes)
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

const QByteArray &utf8Bom()
{
    static const QByteArray bom("\xEF\xBB\xBF");
    return bom;
}

// How many bytes at the end of bytes begin a UTF-8 sequence that the next bytes must complete (0 to 3).
qsizetype incompleteUtf8Tail(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    for (qsizetype back = 1; back <= 3 && back <= n; ++back) {
        const auto b = static_cast<unsigned char>(bytes.at(n - back));
        if ((b & 0xC0) == 0x80)
            continue; // a continuation byte: its lead lies further back
        const qsizetype length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

// What a first reading of a file, piece after piece, learns for decode's rule: whether it starts with a
// byte-order mark, whether it is valid UTF-8 holding a sequence of three or more bytes, and whether it holds NUL.
class Classifier
{
public:
    void add(QByteArrayView piece)
    {
        m_holdsNul = m_holdsNul || piece.contains('\0');
        if (m_head.size() < 6)
            m_head.append(piece.first(std::min<qsizetype>(6 - m_head.size(), piece.size())));
        if (!m_valid)
            return;
        m_long = m_long || hasLongUtf8Sequence(piece);
        // A sequence cut by the end of the piece is checked with the next piece.
        m_tail.append(piece);
        const qsizetype complete = m_tail.size() - incompleteUtf8Tail(m_tail);
        m_valid = QByteArrayView(m_tail).first(complete).isValidUtf8();
        m_tail.remove(0, complete);
    }
    bool startsWithBom() const { return m_head.startsWith(utf8Bom()); }
    // The bytes at the start that are no part of the first line: the byte-order mark, and a second one after it,
    // which QString::fromUtf8 skips as decode reads the rest.
    qsizetype bomBytes() const
    {
        if (!startsWithBom())
            return 0;
        return m_head.sliced(3).startsWith(utf8Bom()) ? 6 : 3;
    }
    // At the end: a sequence left incomplete makes the file invalid UTF-8.
    bool isUtf8() const { return startsWithBom() || (m_valid && m_tail.isEmpty() && m_long); }
    bool holdsNul() const { return m_holdsNul; }

private:
    QByteArray m_head;
    QByteArray m_tail;
    bool m_valid = true;
    bool m_long = false;
    bool m_holdsNul = false;
};

// Appends the lines that text ends to lines: CR LF, LF alone and CR alone each end a line. pendingCr carries a CR
// that ended the text before, so that an LF starting this one ends no line of its own. Returns where the text
// after the last line end starts.
qsizetype appendLines(QStringView text, QList<QStringView> &lines, bool &pendingCr)
{
    const qsizetype n = text.size();
    qsizetype start = 0;
    if (n > 0) {
        start = pendingCr && text.at(0) == u'\n' ? 1 : 0;
        pendingCr = false;
    }
    for (qsizetype i = start; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        else if (c == u'\r' && i + 1 == n)
            pendingCr = true;
        start = i + 1;
    }
    return start;
}

// The decoder of a file's lines. UTF-8 is decoded line by line as QString::fromUtf8 decodes a whole file: every
// U+FEFF kept, a sequence that the end of the file cuts short read as a replacement character.
QStringDecoder lineDecoder(bool utf8)
{
    if (!utf8)
        return makeDecoder();
    return QStringDecoder(QStringConverter::Utf8,
                          QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
}

std::unique_ptr<QIODevice> readOnlyBuffer(const QByteArray &bytes)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

// Where the bytes after the last CR or LF at or after from start; 0 when there is none.
qsizetype endOfLastLine(QByteArrayView bytes, qsizetype from)
{
    for (qsizetype i = bytes.size(); i > from; --i) {
        const char c = bytes.at(i - 1);
        if (c == '\n' || c == '\r')
            return i;
    }
    return 0;
}

// encode's work with an encoder made once: it keeps no state between calls, as no surrogate reaches it.
QByteArray encodedByEncoder(QStringEncoder &encoder, QStringView text)
{
    // The text is copied only when it holds a character to map.
    const bool toMap = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return needsMapping(c); });
    const QString mapped = toMap ? mappedForCodePage(text) : QString();
    QByteArray bytes = encoder.encode(toMap ? QStringView(mapped) : text);
#ifdef Q_OS_WIN
    return bytes;
#else
    return replaceUnmapped(bytes);
#endif
}

// What encodedByEncoder gives for each character of the Basic Multilingual Plane on its own. Code page 932 encodes
// every character apart from its neighbours, so a text is encoded by looking its characters up; the table is made
// once, by the encoder itself, and leaves to the encoder what it cannot say in one or two bytes, and surrogates.
class EncodingTable
{
public:
    EncodingTable() : m_bytes(0x10000, kNone)
    {
        QStringEncoder encoder = makeEncoder();
        fill(encoder);
        const QByteArray lineEnd = encodedByEncoder(encoder, u"\n");
        if (lineEnd.size() == 1)
            m_bytes[u'\n'] = quint8(lineEnd.at(0));
    }
    // The text's bytes, or nothing when it holds a character the table leaves to the encoder.
    std::optional<QByteArray> encode(QStringView text) const
    {
        QByteArray out(text.size() * 2, Qt::Uninitialized);
        char *p = out.data();
        for (const QChar c : text) {
            const quint16 bytes = m_bytes[c.unicode()];
            if (bytes == kNone)
                return std::nullopt;
            if (bytes > 0xFF)
                *p++ = char(bytes >> 8);
            *p++ = char(bytes & 0xFF);
        }
        out.truncate(p - out.constData());
        return out;
    }

private:
    // The characters (but LF, the separator) each followed by LF, encoded at once: LF is one byte never found
    // inside a longer character, so the bytes part at each LF.
    void fill(QStringEncoder &encoder)
    {
        QString probe;
        probe.reserve(2 * 0x10000);
        for (char32_t c = 0; c < 0x10000; ++c) {
            if (!QChar::isSurrogate(c) && c != u'\n') {
                probe += QChar(c);
                probe += u'\n';
            }
        }
        const QByteArray bytes = encodedByEncoder(encoder, probe);
        qsizetype at = 0;
        for (qsizetype i = 0; i < probe.size(); i += 2) {
            const qsizetype end = bytes.indexOf('\n', at);
            if (end < 0)
                return;
            m_bytes[probe.at(i).unicode()] = packed(QByteArrayView(bytes).sliced(at, end - at));
            at = end + 1;
        }
    }
    static quint16 packed(QByteArrayView bytes)
    {
        if (bytes.size() == 1)
            return quint8(bytes.at(0));
        if (bytes.size() == 2 && bytes.at(0) != 0 && (quint8(bytes.at(0)) != 0xFF || quint8(bytes.at(1)) != 0xFF))
            return quint16(quint8(bytes.at(0)) << 8 | quint8(bytes.at(1)));
        return kNone;
    }

    static constexpr quint16 kNone = 0xFFFF;
    std::vector<quint16> m_bytes; // one byte, or two with the first in the high byte
};

QByteArray encodedWith(QStringEncoder &encoder, QStringView text)
{
    static const EncodingTable table;
    std::optional<QByteArray> bytes = table.encode(text);
    return bytes ? std::move(*bytes) : encodedByEncoder(encoder, text);
}

} // namespace

namespace TextFile {

QByteArray encode(QStringView text)
{
    QStringEncoder encoder = makeEncoder();
    return encodedWith(encoder, text);
}

namespace {
// The first character of text whose bytes do not read back: as itself, or (lookAlikesHeld) as the look-alike
// encode writes in its place.
QString firstNotReadBack(const QString &text, bool lookAlikesHeld)
{
    QStringEncoder encoder = makeEncoder();
    QStringDecoder decoder = makeDecoder();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        const QString written = length == 1 ? QString(bestFit(character.at(0))) : character;
        const QString expected = lookAlikesHeld ? written : character;
        if (decoder.decode(encoder.encode(written)) != expected)
            return character;
        i += length - 1;
    }
    return {};
}
} // namespace

QString firstUnencodable(const QString &text)
{
    // What the file holds is the look-alike when there is one; a character is kept when it reads back.
    return firstNotReadBack(text, true);
}

QString firstChangedInPath(const QString &path)
{
    return firstNotReadBack(path, false);
}

QString decode(const QByteArray &bytes)
{
    const QByteArray &bom = utf8Bom();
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
    return splitText(decode(bytes));
}

QStringList splitText(QStringView text)
{
    QList<QStringView> views;
    bool pendingCr = false;
    const qsizetype rest = appendLines(text, views, pendingCr);
    QStringList lines;
    lines.reserve(views.size() + 1);
    for (const QStringView line : views)
        lines.append(line.toString());
    if (rest < text.size())
        lines.append(text.mid(rest).toString());
    return lines;
}

LineReader::LineReader(const QString &path, qsizetype pieceSize)
    : m_file(path), m_pieceSize(std::max<qsizetype>(pieceSize, 1))
{
}

LineReader::~LineReader() = default;

bool LineReader::open()
{
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    // A sequential file (a pipe, a device) cannot be read twice: its bytes are kept from the first reading.
    QByteArray held;
    Classifier classifier;
    QByteArray piece(m_pieceSize, Qt::Uninitialized);
    qint64 got = 0;
    // A file that holds NUL is no text file: the reading ends there (a device may never end).
    while (!classifier.holdsNul() && (got = m_file.read(piece.data(), m_pieceSize)) > 0) {
        const QByteArrayView bytes(piece.constData(), got);
        classifier.add(bytes);
        m_size += got;
        if (m_file.isSequential())
            held.append(bytes);
    }
    m_failed = got < 0;
    m_holdsNul = classifier.holdsNul();
    m_decoder = lineDecoder(classifier.isUtf8());
    if (m_file.isSequential())
        m_held = readOnlyBuffer(held);
    m_read = classifier.bomBytes();
    if (!source().seek(m_read))
        m_failed = true;
    return true;
}

QIODevice &LineReader::source()
{
    return m_held ? static_cast<QIODevice &>(*m_held) : m_file;
}

bool LineReader::readPiece()
{
    if (m_over)
        return false;
    // Only the bytes the first reading saw: its encoding holds for them.
    const qint64 want = std::min<qint64>(m_pieceSize, m_size - m_read);
    const qsizetype old = m_pending.size();
    m_pending.resize(old + want);
    const qint64 got = want > 0 ? source().read(m_pending.data() + old, want) : 0;
    m_pending.resize(old + std::max<qint64>(got, 0));
    if (got <= 0) {
        m_failed = m_failed || want > 0;
        m_over = true;
        return false;
    }
    m_read += got;
    return true;
}

void LineReader::appendDecoded(QByteArrayView bytes)
{
    const qsizetype old = m_text.size();
    m_text.resize(old + m_decoder.requiredSpace(bytes.size()));
    const QChar *end = m_decoder.appendToBuffer(m_text.data() + old, bytes);
    m_text.truncate(end - m_text.constData());
}

QList<QStringView> LineReader::takeLines()
{
    // What the last call decoded after its last line end stays, to begin the next line.
    m_text.remove(0, m_taken);
    // Whole lines are decoded: CR and LF are never part of a longer character in code page 932 or UTF-8. (A
    // decoder may still take a line end into a broken character: its text then waits for the next line end.)
    const qsizetype end = endOfLastLine(m_pending, m_scanned);
    if (end > 0) {
        appendDecoded(QByteArrayView(m_pending).first(end));
        const qsizetype rest = m_pending.size() - end;
        std::memmove(m_pending.data(), m_pending.constData() + end, rest);
        m_pending.resize(rest);
    }
    m_scanned = m_pending.size();
    // After a read error the line under way is dropped: only lines read to their end count.
    if (m_over && !m_failed)
        appendDecoded(m_pending);
    if (m_over)
        m_pending.clear();
    QList<QStringView> lines;
    m_taken = appendLines(m_text, lines, m_pendingCr);
    if (m_over) {
        m_lastLineUnended = !m_failed && m_taken < m_text.size();
        if (m_lastLineUnended)
            lines.append(QStringView(m_text).sliced(m_taken));
        m_taken = m_text.size();
    }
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

Writer::Writer(const QString &path, Unheld unheld) : m_file(path), m_encoder(makeEncoder()), m_unheld(unheld)
{
    m_ok = m_file.open(QIODevice::WriteOnly);
}

void Writer::write(QStringView text)
{
    if (!m_ok)
        return;
    const QByteArray bytes = encodedWith(m_encoder, text);
    if (m_unheld == Unheld::Refuse && !readsBack(bytes, text.toString())) {
        // A replacement character stands for bytes that were lost before they reached this text: writing it as
        // "?" loses nothing more.
        const QString lost = firstUnencodable(text.toString().remove(QChar::ReplacementCharacter));
        if (!lost.isEmpty()) {
            qCWarning(lcCommon).noquote()
                << "not written, the code page cannot hold" << lost << "of" << m_file.fileName();
            m_error =
                QStringLiteral("「%1」はファイルの文字コードで表せない文字のため、書き込めませんでした。").arg(lost);
            m_ok = false;
            return;
        }
    }
    m_ok = m_file.write(bytes) == bytes.size();
}

bool Writer::commit(QString *error)
{
    // Qt's commit() misses a short write found when the buffer is flushed at close (a full disk, a
    // file size limit), so flush first and check; without commit the temporary file is discarded.
    if (m_ok && m_file.flush() && m_file.commit())
        return true;
    if (error)
        *error = m_error.isEmpty() ? m_file.errorString() : m_error;
    return false;
}

bool writeLines(const QString &path, const QStringList &lines, QString *error)
{
    Writer writer(path);
    for (const QString &line : lines) {
        writer.write(line);
        writer.write(u"\r\n");
    }
    return writer.commit(error);
}

} // namespace TextFile

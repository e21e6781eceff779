// The program's own text files: code page 932 with CR LF on disk, tolerant reading, atomic writing.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <memory>

namespace TextFile {

// Encodes to the ANSI code page (932), mapping look-alike characters the way Windows does and
// writing "?" for anything the code page cannot hold.
QByteArray encode(QStringView text);

// The first character of text that the ANSI code page cannot hold (encode writes "?" or another
// character for it), or "" when it holds them all. Look-alikes that encode maps count as held.
QString firstUnencodable(const QString &text);
// The same for a path that another program must open: a look-alike names another file (¥ becomes a backslash,
// another folder), so a character that encode writes as a look-alike counts as not held either.
QString firstChangedInPath(const QString &path);

// Decodes one file's bytes: UTF-8 when the data starts with a UTF-8 byte-order mark or is valid UTF-8
// holding at least one sequence of three or more bytes, else the ANSI code page (the rule: files from
// Windows and the program's own files). Invalid bytes decode to U+001A.
QString decode(const QByteArray &bytes);

// Splits decoded file contents into lines; CR LF, LF alone and CR alone (old Macintosh files) each end a
// line. A final line end does not start another line.
QStringList splitLines(const QByteArray &bytes);
// The same rule for text decoded already.
QStringList splitText(QStringView text);

// A text file read piece by piece, for files too large to hold whole: the lines splitLines gives for the whole
// file's bytes, with only a piece and the line under way in memory.
class LineReader
{
public:
    explicit LineReader(const QString &path, qsizetype pieceSize = 1 << 20);
    ~LineReader();
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;

    // Opens the file and reads it through once, to learn its encoding by decode's rule and whether it holds NUL
    // bytes (the reading stops at the first); false when it cannot be opened.
    [[nodiscard]] bool open();
    bool holdsNul() const { return m_holdsNul; }
    // Reads the next piece; false when the file is read to its end or reading failed (failed() tells which).
    bool readPiece();
    // The lines the pieces read so far complete, and once reading is over the last line too: views into the
    // reader's text, valid until the next call. After a read error the line under way is dropped: only lines read
    // to their end count.
    QList<QStringView> takeLines();
    bool failed() const { return m_failed; }
    QString errorString() const { return m_file.errorString(); }
    // Whether the file's last line has no line end; known once reading is over.
    bool lastLineUnended() const { return m_lastLineUnended; }

private:
    QIODevice &source();
    // Decodes bytes onto the end of m_text.
    void appendDecoded(QByteArrayView bytes);

    QFile m_file;
    qsizetype m_pieceSize;
    std::unique_ptr<QIODevice> m_held; // a sequential file's bytes, kept from the first reading
    qint64 m_size = 0;                 // bytes the first reading got
    qint64 m_read = 0;                 // bytes the second reading is past
    bool m_holdsNul = false;
    bool m_failed = false;
    bool m_over = false;
    bool m_pendingCr = false; // the last line taken ended in CR: an LF that follows belongs to it
    bool m_lastLineUnended = false;
    QStringDecoder m_decoder;
    QByteArray m_pending;    // bytes read and not yet decoded; the buffer keeps its size from piece to piece
    qsizetype m_scanned = 0; // leading bytes of m_pending known to hold no line end
    QString m_text;          // the lines last taken, and the text after them
    qsizetype m_taken = 0;   // characters of m_text given out as lines
};

// Reads a whole file as lines. Returns false when the file cannot be opened or read.
[[nodiscard]] bool readLines(const QString &path, QStringList &lines);

// A text file written piece by piece, each piece encoded as encode does, into a temporary file that replaces path
// only when everything was written, so a failed write leaves the previous file intact. A piece holding a character
// the code page cannot hold is not written as "?": nothing more is written, and commit fails naming the character.
// Files for other programs (the catalog's text files) keep "?" for such a character, as they always have.
class Writer
{
public:
    enum class Unheld { Refuse, QuestionMark };
    explicit Writer(const QString &path, Unheld unheld = Unheld::Refuse);
    // Encodes text and writes it; after a write has failed nothing more is written.
    void write(QStringView text);
    // Puts the file in place when every write went through; otherwise the temporary file is discarded and
    // error tells why.
    [[nodiscard]] bool commit(QString *error = nullptr);

private:
    QSaveFile m_file;
    QStringEncoder m_encoder;
    bool m_ok = false;
    Unheld m_unheld;
    QString m_error; // why a write was refused
};

// Writes every line followed by CR LF through a Writer.
[[nodiscard]] bool writeLines(const QString &path, const QStringList &lines, QString *error = nullptr);

} // namespace TextFile

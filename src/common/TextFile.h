// The program's own text files: code page 932 with CR LF on disk, tolerant reading, atomic writing.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace TextFile {

// Encodes to the ANSI code page (932), mapping look-alike characters the way Windows does and
// writing "?" for anything the code page cannot hold.
QByteArray encode(const QString &text);

// The first character of text that the ANSI code page cannot hold (encode writes "?" or another
// character for it), or "" when it holds them all. Look-alikes that encode maps count as held.
QString firstUnencodable(const QString &text);

// Decodes one file's bytes: UTF-8 when the data starts with a UTF-8 byte-order mark or is valid UTF-8
// holding at least one sequence of three or more bytes, else the ANSI code page (the rule: files from
// Windows and the program's own files). Invalid bytes decode to U+001A.
QString decode(const QByteArray &bytes);

// Splits decoded file contents into lines; CR LF, LF alone and CR alone (old Macintosh files) each end a
// line. A final line end does not start another line.
QStringList splitLines(const QByteArray &bytes);

// Reads a whole file as lines. Returns false when the file cannot be opened or read.
[[nodiscard]] bool readLines(const QString &path, QStringList &lines);

// Writes every line followed by CR LF through a temporary file that replaces path only when
// everything was written, so a failed write leaves the previous file intact. A line holding a character
// the code page cannot hold is not written as "?": nothing is written, and error names the character.
[[nodiscard]] bool writeLines(const QString &path, const QStringList &lines, QString *error = nullptr);

} // namespace TextFile

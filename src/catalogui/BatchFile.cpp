// What a Jw_cad external transform's batch file says of itself: its title comment and its control lines.
#include "catalogui/BatchFile.h"

#include "common/TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {
// A batch file is read up to this size: control lines and the title stand at its top, and a file of another
// kind (no line ends) is never read whole.
constexpr qint64 kReadLimit = 256 * 1024;

// Trims characters up to the blank from both ends, as the batch files' own tools do.
QString trimBlanks(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b) <= u' ')
        ++b;
    while (e > b && s.at(e - 1) <= u' ')
        --e;
    return s.mid(b, e - b).toString();
}

// The text of a comment line (REM or @REM, any letter case, then a blank or the end), else nothing.
std::optional<QString> commentText(const QString &trimmed)
{
    const qsizetype head = trimmed.startsWith(u'@') ? 1 : 0;
    if (trimmed.mid(head, 3).compare(QStringLiteral("REM"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    if (trimmed.size() > head + 3 && trimmed.at(head + 3) > u' ')
        return std::nullopt;
    return trimBlanks(QStringView(trimmed).mid(head + 3));
}

bool isControl(const QString &trimmed)
{
    const std::optional<QString> comment = commentText(trimmed);
    return comment && comment->startsWith(u'#');
}

bool isEchoOff(const QString &trimmed)
{
    const QString command = trimmed.startsWith(u'@') ? trimmed.mid(1) : trimmed;
    return command.simplified().compare(QStringLiteral("echo off"), Qt::CaseInsensitive) == 0;
}

// The title by the rule of fromLines.
QString titleOf(const QStringList &lines)
{
    if (lines.isEmpty() || trimBlanks(lines.constFirst()).isEmpty())
        return {};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = trimBlanks(lines.at(i));
        if (line.isEmpty() || isControl(line))
            continue;
        // A first line that starts with REM or @REM is the title as it stands, whatever follows the word.
        const qsizetype head = line.startsWith(u'@') ? 1 : 0;
        if (i == 0 && line.mid(head, 3).compare(QStringLiteral("REM"), Qt::CaseInsensitive) == 0)
            return trimBlanks(QStringView(line).mid(head + 3));
        if (const std::optional<QString> comment = commentText(line))
            return *comment;
        if (!isEchoOff(line))
            return {};
    }
    return {};
}

} // namespace

namespace BatchFile {

bool isControlLine(const QString &line)
{
    return isControl(trimBlanks(line));
}

Header fromLines(const QStringList &lines)
{
    Header header;
    header.title = titleOf(lines);
    header.controlLine = std::any_of(lines.begin(), lines.end(), isControlLine);
    return header;
}

Header read(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.suffix().compare(QStringLiteral("bat"), Qt::CaseInsensitive) != 0)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromLines(TextFile::splitLines(file.read(kReadLimit)));
}

} // namespace BatchFile

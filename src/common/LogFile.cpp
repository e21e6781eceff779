// The program's log file: every log line, with its time, level and category, in a file of bounded size that is
// rotated through a few older copies.
#include "common/LogFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>

namespace {
LogFile *installedFile = nullptr;
QtMessageHandler previousHandler = nullptr;

char levelLetter(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return 'D';
    case QtInfoMsg: return 'I';
    case QtWarningMsg: return 'W';
    case QtCriticalMsg: return 'C';
    case QtFatalMsg: return 'F';
    }
    return '?';
}

// "2026-12-13 18:40:01.123 W krondo.catalog: text" and a line feed.
QByteArray logLine(QtMsgType type, const char *category, const QString &text)
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8() + ' ' +
           levelLetter(type) + ' ' + (category ? category : "default") + ": " + text.toUtf8() + '\n';
}

// The window system's own chatter (Qt's platform plugin: DPI scaling refused under Wine, a plugin that does not
// support a call) says nothing about the program and would bury its lines: the file leaves it to stderr, unless it
// is critical.
bool isPlatformNoise(QtMsgType type, const char *category)
{
    return type != QtCriticalMsg && type != QtFatalMsg && category && qstrncmp(category, "qt.qpa.", 7) == 0;
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (installedFile && !isPlatformNoise(type, context.category))
        installedFile->write(type, context.category, text);
    if (previousHandler)
        previousHandler(type, context, text);
}
} // namespace

LogFile::LogFile(const QString &path, qint64 maxBytes, int keep)
    : m_path(path), m_maxBytes(qMax<qint64>(maxBytes, 1024)), m_keep(qBound(1, keep, 9)), m_file(path)
{
}

LogFile::~LogFile()
{
    if (installedFile != this)
        return;
    qInstallMessageHandler(previousHandler);
    installedFile = nullptr;
}

QString LogFile::olderPath(int n) const
{
    const QFileInfo info(m_path);
    return info.dir().filePath(info.completeBaseName() + QLatin1Char('.') + QString::number(n) + QLatin1Char('.') +
                               info.suffix());
}

bool LogFile::openFile()
{
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text | QIODevice::Unbuffered);
}

bool LogFile::open()
{
    QMutexLocker lock(&m_mutex);
    if (!openFile()) {
        m_error = m_file.errorString();
        return false;
    }
    m_nextRotation = m_maxBytes;
    return true;
}

void LogFile::write(QtMsgType type, const char *category, const QString &text)
{
    const QByteArray line = logLine(type, category, text);
    QMutexLocker lock(&m_mutex);
    if (!m_file.isOpen() && !reopen())
        return;
    if (m_file.size() > 0 && m_file.size() + line.size() > m_nextRotation)
        rotate();
    m_file.write(line);
}

// Another copy of the program may hold the files (Windows refuses to rename them then): the file goes on
// growing, and the rotation is tried again once another eighth of the bound is written.
void LogFile::rotate()
{
    m_file.close();
    QFile::remove(olderPath(m_keep));
    bool moved = true;
    for (int n = m_keep - 1; n >= 1; --n)
        if (QFile::exists(olderPath(n)))
            moved = QFile::rename(olderPath(n), olderPath(n + 1)) && moved;
    moved = moved && QFile::rename(m_path, olderPath(1));
    m_reopen = true;
    if (!openFile())
        return;
    m_reopen = false;
    m_nextRotation = moved ? m_maxBytes : m_file.size() + m_maxBytes / 8;
}

// After a rotation could not make the file again (no free inode, a quota), each line tries once more, so that the
// log goes on as soon as the folder allows it; the lines lost meanwhile are counted and told.
bool LogFile::reopen()
{
    if (!m_reopen)
        return false;
    if (!openFile()) {
        ++m_lost;
        return false;
    }
    m_reopen = false;
    m_nextRotation = m_file.size() + m_maxBytes;
    if (m_lost > 0)
        m_file.write(
            logLine(QtWarningMsg, "krondo.log",
                    QString::number(m_lost) + QStringLiteral(" lines were lost while the log file could not be made")));
    m_lost = 0;
    return true;
}

void LogFile::install(LogFile *file)
{
    installedFile = file;
    QtMessageHandler previous = qInstallMessageHandler(handleMessage);
    if (previous != handleMessage)
        previousHandler = previous;
}

// The program's log file: every log line, with its time, level and category, in a file of bounded size that is
// rotated through a few older copies, besides wherever Qt writes log lines anyway (stderr where there is one).
#pragma once

#include <QFile>
#include <QMutex>
#include <QString>
#include <QtGlobal>

class LogFile
{
public:
    // path is the current file ("k-rondo.log"); once it would grow past maxBytes it becomes "k-rondo.1.log", the
    // one before that "k-rondo.2.log" and so on, and the oldest of keep older copies is removed.
    LogFile(const QString &path, qint64 maxBytes, int keep);
    // An installed file hands the log lines back to the handler before it.
    ~LogFile();
    LogFile(const LogFile &) = delete;
    LogFile &operator=(const LogFile &) = delete;

    // Opens the file for appending; false with the reason in errorString() when it cannot be written.
    [[nodiscard]] bool open();
    QString errorString() const { return m_error; }
    QString path() const { return m_path; }
    // The name of the older copy number n (1 is the newest of them).
    QString olderPath(int n) const;

    // Appends one line: "2026-12-13 18:40:01.123 W krondo.catalog: text".
    void write(QtMsgType type, const char *category, const QString &text);

    // Makes this file receive every log line of the process, which still reaches the handler that was installed
    // before. The file must outlive the installation.
    static void install(LogFile *file);

private:
    void rotate();
    bool reopen();
    bool openFile();

    QString m_path;
    qint64 m_maxBytes;
    int m_keep;
    QFile m_file;
    QString m_error;
    qint64 m_nextRotation = 0; // size from which a rotation is tried again after one failed
    bool m_reopen = false;     // a rotation closed the file and could not make it again
    qint64 m_lost = 0;         // lines not written since then
    QMutex m_mutex;
};

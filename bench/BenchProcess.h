// What the benchmarks read of their own process: its memory, from /proc/self/status, and its processor time.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <ctime>

namespace BenchProcess {

// A field of /proc/self/status in kilobytes ("VmRSS:" now, "VmHWM:" at the peak), -1 when it cannot be read.
inline long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Processor time of this thread in milliseconds, so the figures hold on a machine busy with other work.
inline qint64 cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

} // namespace BenchProcess

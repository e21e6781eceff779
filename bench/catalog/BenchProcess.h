// What the catalog benchmarks read of their own process: its memory, from /proc/self/status.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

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

} // namespace BenchProcess

// Whether a file lies on a network file system (a shared folder), where SQLite's file locks cannot be trusted.
#pragma once

#include <QString>

#include <functional>

namespace NetworkShare {

// What the system says about the file system of a folder: on Linux statfs's f_type, on Windows GetDriveType's
// answer for the folder's drive; -1 when it cannot say.
using Probe = std::function<qint64(const QString &folder)>;

// The network file system holding path ("cifs", "smb", "nfs"; on Windows "UNC" for a \\server\share path and
// "network drive"), or "" when it is local or the system cannot say.
QString kindOf(const QString &path);

// The kind a Linux statfs type stands for.
QString kindOfStatfsType(qint64 type);
// The kind a Windows drive type stands for.
QString kindOfDriveType(qint64 type);
// Whether path is a Windows UNC path (\\server\share\... or //server/share/...).
bool isUncPath(const QString &path);

// For tests: answers in place of the system; an empty function gives the system's answers again.
void setProbe(Probe probe);

} // namespace NetworkShare

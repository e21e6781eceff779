// Whether a file lies on a network file system: statfs on Linux, the drive type on Windows, behind a probe that
// tests replace.
#include "common/NetworkShare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/vfs.h>
#endif

namespace {
// statfs's f_type of the network file systems (the kernel's magic numbers).
constexpr qint64 kCifsMagic = 0xFF534D42;
constexpr qint64 kSmb2Magic = 0xFE534D42;
constexpr qint64 kSmbMagic = 0x517B;
constexpr qint64 kNfsMagic = 0x6969;
// GetDriveType's answer for a network drive.
constexpr qint64 kDriveRemote = 4;

NetworkShare::Probe &probe()
{
    static NetworkShare::Probe installed;
    return installed;
}

// The nearest folder of path that exists: a catalog file is made only after it has been looked at.
QString existingFolderOf(const QString &path)
{
    const QFileInfo info(path);
    QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            break;
        folder = parent;
    }
    return folder;
}

qint64 systemAnswer(const QString &folder)
{
#ifdef Q_OS_WIN
    const QString root = QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath()).left(3);
    return GetDriveTypeW(reinterpret_cast<const wchar_t *>(root.utf16()));
#else
    struct statfs fs {
    };
    if (statfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return -1;
    return qint64(fs.f_type) & 0xFFFFFFFF;
#endif
}
} // namespace

namespace NetworkShare {

QString kindOfStatfsType(qint64 type)
{
    switch (type) {
    case kCifsMagic: return QStringLiteral("cifs");
    case kSmb2Magic:
    case kSmbMagic: return QStringLiteral("smb");
    case kNfsMagic: return QStringLiteral("nfs");
    default: return {};
    }
}

QString kindOfDriveType(qint64 type)
{
    return type == kDriveRemote ? QStringLiteral("network drive") : QString();
}

bool isUncPath(const QString &path)
{
    return path.size() > 2 && (path.startsWith(QLatin1String("\\\\")) || path.startsWith(QLatin1String("//"))) &&
           path.at(2) != u'?' && path.at(2) != u'.';
}

QString kindOf(const QString &path)
{
#ifdef Q_OS_WIN
    if (isUncPath(path))
        return QStringLiteral("UNC");
#endif
    const QString folder = existingFolderOf(path);
    const qint64 answer = probe() ? probe()(folder) : systemAnswer(folder);
#ifdef Q_OS_WIN
    return kindOfDriveType(answer);
#else
    return kindOfStatfsType(answer);
#endif
}

void setProbe(Probe answer)
{
    probe() = std::move(answer);
}

} // namespace NetworkShare

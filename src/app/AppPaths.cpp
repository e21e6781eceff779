// Where the program keeps its settings file, catalog and scratch files.
#include "app/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString withSeparator(const QString &dir)
{
    QString native = QDir::toNativeSeparators(QDir::cleanPath(dir));
    if (!native.endsWith(QDir::separator()))
        native += QDir::separator();
    return native;
}

#ifdef Q_OS_WIN
// The installer leaves this file beside the program it installs (and its uninstaller removes it). A copy
// unpacked from the portable archive has none. Under Program Files the folder is the program's, not the
// user's, even where it happens to be writable.
bool isInstalledCopy(const QString &appDir)
{
    return QFileInfo::exists(QDir(appDir).filePath(QStringLiteral("k-rondo.installed")));
}

// %APPDATA%\k-rondo: the user's roaming application data, as Windows programs keep it.
QString userDataFolder()
{
    const QString appData = qEnvironmentVariable("APPDATA");
    if (appData.isEmpty())
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(QDir::fromNativeSeparators(appData)).filePath(QStringLiteral("k-rondo"));
}
#else
// An installed copy lies in a bin folder beside a share folder that holds its desktop entry. Its folder
// may well be writable (installed by root, or unpacked into a user's folder), but it is the program's,
// not the user's.
bool isInstalledCopy(const QString &appDir)
{
    const QDir dir(appDir);
    return dir.dirName() == u"bin" &&
           QFileInfo::exists(dir.filePath(QStringLiteral("../share/applications/org.krondo.KRondo.desktop")));
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}
#endif
} // namespace

QString programDataPath()
{
    const QString overridden = qEnvironmentVariable("KRONDO_DATA_DIR");
    if (!overridden.isEmpty()) {
        QDir().mkpath(overridden);
        return withSeparator(QDir(overridden).absolutePath());
    }
    const QString appDir = QCoreApplication::applicationDirPath();
    if (!isInstalledCopy(appDir) && QFileInfo(appDir).isWritable())
        return withSeparator(appDir);
    const QString data = userDataFolder();
    QDir().mkpath(data);
    return withSeparator(data);
}

QString logFilePath()
{
    return programDataPath() + QStringLiteral("k-rondo.log");
}

QString programBaseName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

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
} // namespace

QString programDataPath()
{
    const QString overridden = qEnvironmentVariable("KRONDO_DATA_DIR");
    if (!overridden.isEmpty()) {
        QDir().mkpath(overridden);
        return withSeparator(QDir(overridden).absolutePath());
    }
    const QString appDir = QCoreApplication::applicationDirPath();
    if (QFileInfo(appDir).isWritable())
        return withSeparator(appDir);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return withSeparator(data);
}

QString programBaseName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

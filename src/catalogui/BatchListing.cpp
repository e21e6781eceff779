// The batch files below a folder, in path order, with their headers and whether they are registered.
#include "catalogui/BatchListing.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {
// A path as Windows compares it: one separator, letter case folded.
QString comparable(const QString &path)
{
    return QString(path).replace(u'\\', u'/').toCaseFolded();
}

// Whether the path a (split into its parts) comes before b: part by part in Windows' order, a folder's files
// and subfolders together by name.
bool inPathOrder(const QStringList &a, const QStringList &b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), inWindowsOrder);
}
} // namespace

QString folderWithSeparator(const QString &folder)
{
    return folder.endsWith(QDir::separator()) || folder.endsWith(u'/') ? folder : folder + QDir::separator();
}

bool inWindowsOrder(const QString &a, const QString &b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

BatchListing listBatchFiles(const QString &folder, const std::function<bool()> &stop)
{
    BatchListing listing;
    QVector<QPair<QStringList, QString>> found; // the parts of the path below folder, and the path
    const QDir base(folder);
    QDirIterator it(folder, {QStringLiteral("*.bat")}, QDir::Files | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (stop()) {
            listing.stopped = true;
            break;
        }
        const QString path = it.next();
        found.append({base.relativeFilePath(path).split(u'/'), path});
    }
    if (listing.stopped)
        return listing;
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return inPathOrder(a.first, b.first); });
    listing.files.reserve(found.size());
    for (const auto &[parts, path] : std::as_const(found)) {
        if (stop()) {
            listing.stopped = true;
            break;
        }
        listing.files.append(
            {QDir::toNativeSeparators(path), QFileInfo(path).completeBaseName(), BatchFile::read(path)});
    }
    return listing;
}

void markRegistered(QVector<ListedBatch> &files, const QStringList &registered)
{
    QSet<QString> paths;
    for (const QString &path : registered)
        paths.insert(comparable(path));
    for (ListedBatch &file : files)
        file.registered = paths.contains(comparable(file.path));
}

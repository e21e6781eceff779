// The batch files below a folder, as the transform editor's registration from a folder lists them: in path order
// as Windows sorts names, each with its title comment, whether it holds Jw_cad's control lines and whether its
// path is registered already.
#pragma once

#include "catalogui/BatchFile.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

struct ListedBatch {
    QString path; // with the system's separators
    QString name; // the file name without its extension
    BatchFile::Header header;
    bool registered = false;
};

struct BatchListing {
    QVector<ListedBatch> files;
    bool stopped = false; // stop() ended the listing: files holds what was found before
};

// folder with a separator at its end.
QString folderWithSeparator(const QString &folder);
// Names in the order Windows lists them: without letter case, then by their characters.
bool inWindowsOrder(const QString &a, const QString &b);
// Every file below folder (subfolders included, links to folders not followed) whose extension is .bat in any
// letter case, in path order: folder by folder, each name in Windows' order. stop is asked between entries.
BatchListing listBatchFiles(const QString &folder, const std::function<bool()> &stop);
// Marks the files whose path one of the registered batch files names, compared as Windows compares paths:
// without letter case, either separator.
void markRegistered(QVector<ListedBatch> &files, const QStringList &registered);

// Import of a catalog text file into the catalog and export of the catalog's transforms to one.
#pragma once

#include "catalog/CatalogText.h"

#include <QString>

class Catalog;

// What JwSw1 asks of a line whose author and transform name are registered already.
enum class DuplicateRule { Skip = 0, Add = 1, Update = 2 };

struct ImportReport {
    enum class Failure {
        None,
        Open,          // the file could not be opened: nothing imported
        Read,          // reading stopped early: the lines before were imported
        Truncated,     // the last line ends in the middle of a field: the lines before were imported
        NumbersUsedUp, // a table's highest number is 2147483647: the lines before were imported
        Database,      // the catalog refused the import: nothing imported
    };
    Failure failure = Failure::None;
    int linesDone = 0; // lines of the file handled and kept (skipped lines included)
    int added = 0;     // transforms added
    int updated = 0;   // transforms updated
};

// Reads every line of path into the catalog in one transaction: authors and tags first, then the transform
// by the duplicate rule, numbers following the highest of each table. Kept lines stay when reading fails.
[[nodiscard]] ImportReport importCatalogFile(Catalog &catalog, const QString &path, DuplicateRule rule);

// Writes every transform (GNAME to TAG) in stored order to path through a temporary file; on failure the
// file of that name stays as it was. error tells why.
[[nodiscard]] bool exportCatalogFile(Catalog &catalog, const QString &path, CatalogText::Format format,
                                     QString *error = nullptr);

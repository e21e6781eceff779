// Import of a catalog text file into the catalog, export of the catalog's transforms to one, and the copy of a
// whole catalog between the seat's file and a catalog server.
#pragma once

#include "catalog/CatalogStatus.h"
#include "catalog/CatalogText.h"

#include <QString>

#include <functional>

class Catalog;
class CatalogServer;

// What JwSw1 asks of a line whose author and transform name are registered already.
enum class DuplicateRule { Skip = 0, Add = 1, Update = 2 };
// The rule of a JwSw1 setting; a value other than 0, 1 or 2 (a settings file edited by hand) does nothing with
// a duplicate, as 0 does.
DuplicateRule duplicateRuleOf(int JwSw1);

// Milliseconds an import spent in each of its phases, for the benchmark and the log.
struct ImportPhases {
    double read = 0;     // reading the file (twice: its encoding is learnt from the whole file)
    double decode = 0;   // turning its bytes into lines and the lines into fields
    double existing = 0; // reading the registered names and the highest numbers, once the write lock is held
    double inserts = 0;  // each line's statements
    double commit = 0;
};

struct ImportReport {
    enum class Failure {
        None,
        Open,          // the file could not be opened: nothing imported
        NotText,       // the file holds NUL bytes, so it is no text file: nothing imported
        Read,          // reading stopped early: the lines before were imported
        Truncated,     // the last line ends in the middle of a field: the lines before were imported
        NumbersUsedUp, // a table's highest number is 2147483647: the lines before were imported
        Database,      // the catalog refused the import (database says why): nothing imported
    };
    Failure failure = Failure::None;
    CatalogStatus database; // why the catalog refused it, with Failure::Database
    int linesDone = 0;      // lines of the file handled and kept (skipped lines included)
    int added = 0;          // transforms added
    int updated = 0;        // transforms updated
    int skipped = 0;        // lines not imported because they hold fewer than six items (empty lines aside)
    int duplicates = 0;     // lines not imported because their author and name are registered (rule Skip)
    bool direct = false;    // the rows went through the database's own interface (SQLite's, or the server's COPY)
    ImportPhases phases;
};

// Reads every line of path into the catalog in one write: the write lock first, then the registered authors,
// tags and transforms and the highest numbers; for each line its author and tags, then the transform by the
// duplicate rule. The first statement the catalog refuses ends the import and nothing of it is kept; the
// lines before a read error or a cut-off last line are kept. The file is read piece by piece, never held whole.
[[nodiscard]] ImportReport importCatalogFile(Catalog &catalog, const QString &path, DuplicateRule rule);

// One transform to register from a folder: its name, batch file, author, explanation and tags ("," between them).
struct NewTransform {
    QString name;
    QString batchFile;
    QString author;
    QString explanation;
    QString tags;
};

// Registers transforms in one write under the catalog's write rule, as an import of their lines with the rule
// 追加登録: numbers after the highest, a new author or tag registered too. The first refusal, or numbers that
// do not reach, keeps nothing (Failure::Database or Failure::NumbersUsedUp, added 0).
[[nodiscard]] ImportReport registerTransforms(Catalog &catalog, const QVector<NewTransform> &transforms);

struct ExportReport {
    enum class Failure {
        None,
        Database, // the catalog could not be read (database says why): the file was not written
        File,     // the file could not be written (fileError says why)
    };
    Failure failure = Failure::None;
    CatalogStatus database; // why the catalog could not be read, with Failure::Database
    QString fileError;      // why the file could not be written, with Failure::File
};

// Writes every transform (GNAME to TAG) in stored order to path through a temporary file; on any failure the
// file of that name stays as it was.
[[nodiscard]] ExportReport exportCatalogFile(Catalog &catalog, const QString &path, CatalogText::Format format);

// How many rows of each table.
struct CatalogCounts {
    qint64 transforms = 0;
    qint64 authors = 0;
    qint64 tags = 0;
    qint64 total() const { return transforms + authors + tags; }
};

struct CopyReport {
    enum class Failure {
        None,
        Server,     // the catalog server could not be opened (database says why): nothing copied
        SourceFile, // the catalog file copied from could not be opened (database says why): nothing copied
        TargetFile, // the file copied to could not be opened as a catalog (database says why): nothing copied
        Source,     // the catalog copied from could not be read (database says why): nothing copied
        Target,     // the catalog copied to refused the rows (database says why): nothing copied
        NotEmpty,   // the catalog copied to holds rows already (found says how many): nothing copied
        Cancelled,  // the user stopped the copy: nothing copied
        NotText,    // a text of the catalog copied from is stored as bytes that are not UTF-8 (notText says where):
                    // nothing copied, since the server would hold other characters
    };
    // Where a text that is not UTF-8 lies: its table, the row's number and the column.
    struct Place {
        QString table;
        QString number;
        QString column;
    };
    Failure failure = Failure::None;
    CatalogStatus database; // why, with Failure::Server, SourceFile, TargetFile, Source or Target
    CatalogCounts found;    // the rows the target held, with Failure::NotEmpty
    CatalogCounts copied;   // the rows copied, when the copy succeeded
    Place notText;          // with Failure::NotText

    // Whether both catalogs were opened, so that the copy itself was tried.
    bool opened() const
    {
        return failure != Failure::Server && failure != Failure::SourceFile && failure != Failure::TargetFile;
    }
};

// Told how many rows of how many are copied, now and then; false stops the copy.
using CopyProgress = std::function<bool(qint64 done, qint64 total)>;

// Copies every author, tag and transform of from into to with its number and every column as stored (NULL stays
// NULL, an empty text stays empty), in one write on to: the write lock first, then to must hold no rows (else
// refused, never merged); the first row refused ends the copy and to keeps nothing of it. from is read as one
// snapshot, row by row, never held whole.
[[nodiscard]] CopyReport copyCatalog(Catalog &from, Catalog &to, const CopyProgress &progress);
// The seat's catalog file, as it is, onto server's catalog (copyCatalog): every number kept, so that every menu runs
// the same transforms from the server. The file is opened first, then the server.
[[nodiscard]] CopyReport copyFileToServer(const QString &file, const CatalogServer &server,
                                          const CopyProgress &progress);
// server's catalog into the catalog file file (copyCatalog), made when missing: a backup, or the way back from the
// server. The server is opened first; a file made for the copy is removed again when nothing was copied into it.
[[nodiscard]] CopyReport copyServerToFile(const CatalogServer &server, const QString &file,
                                          const CopyProgress &progress);
// The report of a copy in one Japanese sentence or two, for the user.
QString copyReportText(const CopyReport &report);

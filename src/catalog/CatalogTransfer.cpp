// Import of a catalog text file into the catalog, export of the catalog's transforms to one, and the copy of a
// whole catalog between the seat's file and a catalog server.
#include "catalog/CatalogTransfer.h"

#include "catalog/Catalog.h"
#include "catalog/CatalogBulk.h"
#include "catalog/CatalogServer.h"
#include "catalog/Log.h"
#include "catalog/NameSet.h"
#include "common/TextFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMultiHash>

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <utility>
#include <vector>

namespace {
using Failure = ImportReport::Failure;
using Statement = CatalogBulk::Statement;
using Query = CatalogBulk::Query;
using Fields = std::array<QStringView, 6>; // GNAME, BFILE, PNAME, EXP, URL, TAG
using Tags = QList<QStringView>;

// Runs work and adds the milliseconds it took to ms.
template <typename Work> auto timed(double &ms, Work &&work)
{
    QElapsedTimer timer;
    timer.start();
    auto result = work();
    ms += double(timer.nsecsElapsed()) / 1e6;
    return result;
}

// The one write of an import: the write lock first, then the existence sets and the highest numbers, then one
// line after another with every statement checked. What is not committed is rolled back when it ends.
class Importer
{
public:
    Importer(Catalog &catalog, DuplicateRule rule) : m_write(catalog), m_catalog(catalog), m_rule(rule) {}

    // Whether the statements run through the database's own interface (SQLite's, or the server's COPY).
    bool direct() const { return m_direct; }
    // Takes the write lock, then chooses how the statements run: on the connection as it is once the lock is
    // held, which may have been made again.
    [[nodiscard]] CatalogStatus lock();
    // The registered authors, tags and (author, name) pairs, and the highest numbers.
    [[nodiscard]] CatalogStatus loadExisting();
    // Whether the tables have numbers left for a line with tagCount tags.
    bool numbersLeft(qsizetype tagCount) const;
    // Writes one line's author, tags and transform; the first statement refused ends it.
    [[nodiscard]] CatalogStatus addLine(const Fields &f, const Tags &tags, ImportReport &report);
    [[nodiscard]] CatalogStatus commit();

private:
    [[nodiscard]] CatalogStatus loadNames(Query query, NameSet &names);
    [[nodiscard]] CatalogStatus loadTransforms();
    // Notes key as a row of the pair of index pair (rule Update only, which finds the rows of a duplicate).
    void addKey(qsizetype pair, qint64 key);
    [[nodiscard]] CatalogStatus loadNumbers();
    [[nodiscard]] CatalogStatus registerAuthor(QStringView p);
    [[nodiscard]] CatalogStatus registerTags(const Tags &tags);
    [[nodiscard]] CatalogStatus insertTransform(const Fields &f, ImportReport &report);
    [[nodiscard]] CatalogStatus updateTransforms(const Fields &f, ImportReport &report);

    Catalog::Write m_write; // first member: it ends after the statements below
    Catalog &m_catalog;
    std::optional<CatalogBulk> m_bulk;
    DuplicateRule m_rule;
    bool m_direct = false;
    NameSet m_authors;
    NameSet m_tags;
    NameSet m_pairs; // (PNAME, GNAME) of every transform that has both
    // With rule Update, the keys of each pair's rows (CatalogBulk::lastTransformKey): the first by the pair's
    // index, any further ones apart (a pair is seldom held twice).
    std::vector<qint64> m_firstKeys;
    QMultiHash<qsizetype, qint64> m_moreKeys;
    qint64 m_maker = 0; // highest numbers so far
    qint64 m_tag = 0;
    qint64 m_gaihen = 0;
};

CatalogStatus Importer::lock()
{
    CatalogStatus status = m_write.begin();
    if (status) {
        m_bulk.emplace(m_catalog);
        m_direct = m_bulk->direct();
    }
    return status;
}

CatalogStatus Importer::loadExisting()
{
    CatalogStatus status = loadNames(Query::AuthorNames, m_authors);
    if (status)
        status = loadNames(Query::TagNames, m_tags);
    if (status)
        status = loadTransforms();
    if (status)
        status = loadNumbers();
    return status;
}

CatalogStatus Importer::loadNames(Query query, NameSet &names)
{
    return m_bulk->read(query, [&](CatalogBulk::Row row) { names.insert(row[0]); });
}

CatalogStatus Importer::loadTransforms()
{
    return m_bulk->read(Query::TransformKeys, [&](CatalogBulk::Row row) {
        if (!row[0].isEmpty() && !row[1].isEmpty())
            addKey(m_pairs.insert(row[0], row[1]), row[2].toLongLong());
    });
}

void Importer::addKey(qsizetype pair, qint64 key)
{
    if (m_rule != DuplicateRule::Update)
        return;
    if (pair == qsizetype(m_firstKeys.size()))
        m_firstKeys.push_back(key);
    else
        m_moreKeys.insert(pair, key);
}

CatalogStatus Importer::loadNumbers()
{
    const std::pair<Catalog::Table, qint64 *> tables[] = {
        {Catalog::Table::Authors, &m_maker}, {Catalog::Table::Tags, &m_tag}, {Catalog::Table::Transforms, &m_gaihen}};
    for (const auto &[table, highest] : tables) {
        const CatalogResult<int> n = m_catalog.highestNumber(table);
        if (!n.ok())
            return n.status();
        *highest = n.value();
    }
    return {};
}

bool Importer::numbersLeft(qsizetype tagCount) const
{
    return m_maker < INT_MAX && m_tag + tagCount <= INT_MAX && m_gaihen < INT_MAX;
}

CatalogStatus Importer::addLine(const Fields &f, const Tags &tags, ImportReport &report)
{
    CatalogStatus status = registerAuthor(f[2]);
    if (status)
        status = registerTags(tags);
    if (!status)
        return status;
    const bool duplicate = !f[2].isEmpty() && !f[0].isEmpty() && m_pairs.contains(f[2], f[0]);
    if (!duplicate || m_rule == DuplicateRule::Add)
        return insertTransform(f, report);
    if (m_rule == DuplicateRule::Update)
        return updateTransforms(f, report);
    ++report.duplicates;
    return {};
}

CatalogStatus Importer::registerAuthor(QStringView p)
{
    if (p.isEmpty() || m_authors.contains(p))
        return {};
    CatalogStatus status = m_bulk->run(Statement::InsertAuthor, {m_maker + 1, p});
    if (!status)
        return status;
    ++m_maker;
    m_authors.insert(p);
    return {};
}

CatalogStatus Importer::registerTags(const Tags &tags)
{
    for (const QStringView x : tags) {
        if (m_tags.contains(x))
            continue;
        CatalogStatus status = m_bulk->run(Statement::InsertTag, {m_tag + 1, x});
        if (!status)
            return status;
        ++m_tag;
        m_tags.insert(x);
    }
    return {};
}

CatalogStatus Importer::insertTransform(const Fields &f, ImportReport &report)
{
    using V = BulkValue;
    CatalogStatus status =
        m_bulk->run(Statement::InsertTransform, {m_gaihen + 1, V::orNull(f[0]), V::orNull(f[1]), V::orNull(f[2]),
                                                 V::orNull(f[3]), V::orNull(f[4]), V::orNull(f[5])});
    if (!status)
        return status;
    ++m_gaihen;
    ++report.added;
    if (!f[2].isEmpty() && !f[0].isEmpty())
        addKey(m_pairs.insert(f[2], f[0]), m_bulk->lastTransformKey());
    return {};
}

CatalogStatus Importer::updateTransforms(const Fields &f, ImportReport &report)
{
    // Every row of the author and name, each found by its key: the rows an UPDATE by PNAME and GNAME would change,
    // without reading the whole table for each line.
    using V = BulkValue;
    const qsizetype pair = m_pairs.indexOf(f[2], f[0]);
    const auto update = [&](qint64 key) {
        return m_bulk->run(Statement::UpdateTransform,
                           {V::orNull(f[1]), V::orNull(f[3]), V::orNull(f[4]), V::orNull(f[5]), key});
    };
    CatalogStatus status = update(m_firstKeys[std::size_t(pair)]);
    for (auto more = m_moreKeys.constFind(pair); status && more != m_moreKeys.constEnd() && more.key() == pair; ++more)
        status = update(more.value());
    if (status)
        ++report.updated;
    return status;
}

CatalogStatus Importer::commit()
{
    const CatalogStatus status = m_bulk->finish();
    m_bulk.reset();
    return status ? m_write.commit() : status;
}

// Adds the time since the last lap to a phase.
class PhaseClock
{
public:
    PhaseClock() { m_clock.start(); }
    void lap(double &phase)
    {
        const qint64 now = m_clock.nsecsElapsed();
        phase += double(now - m_last) / 1e6;
        m_last = now;
    }

private:
    QElapsedTimer m_clock;
    qint64 m_last = 0;
};

// Adds the lines to the import; a line the numbers do not reach stops it (report says so). Reading a line counts
// as decoding, its statements as inserts.
CatalogStatus importLines(Importer &importer, CatalogText::LineParser &parser, const QList<QStringView> &lines,
                          ImportReport &report)
{
    PhaseClock clock;
    for (const QStringView line : lines) {
        if (!parser.parse(line)) {
            if (!CatalogText::parseLine(line).isEmpty())
                ++report.skipped;
            ++report.linesDone;
            clock.lap(report.phases.decode);
            continue;
        }
        const Tags &tags = parser.tags();
        clock.lap(report.phases.decode);
        if (!importer.numbersLeft(tags.size())) {
            report.failure = Failure::NumbersUsedUp;
            return {};
        }
        const CatalogStatus status = importer.addLine(parser.fields(), tags, report);
        clock.lap(report.phases.inserts);
        if (!status)
            return status;
        ++report.linesDone;
    }
    return {};
}

// A last line without its line end whose field or item list breaks off.
bool isCutShort(QStringView line)
{
    return line.count(u'"') % 2 != 0 || !CatalogText::parseTransform(line);
}

// The lines of the last piece: a read error, or a last line that breaks off in the middle, is noted in report
// (and such a line left out).
void checkTheEnd(const TextFile::LineReader &reader, const QString &path, QList<QStringView> &lines,
                 ImportReport &report)
{
    if (reader.failed()) {
        qCWarning(lcCatalog) << "import read stopped:" << path << reader.errorString();
        report.failure = Failure::Read;
    } else if (reader.lastLineUnended() && isCutShort(lines.constLast())) {
        lines.removeLast();
        report.failure = Failure::Truncated;
    }
}

ImportReport refused(const CatalogStatus &status)
{
    qCWarning(lcCatalog).noquote() << "import not stored:" << status.detail();
    ImportReport report;
    report.failure = Failure::Database;
    report.database = status;
    return report;
}

void logPhases(const ImportReport &r, bool direct)
{
    qCDebug(lcCatalog).nospace() << "import of " << r.linesDone << " lines through "
                                 << (direct ? "the database's own interface" : "Qt SQL") << ": read " << r.phases.read
                                 << " ms, decode " << r.phases.decode << " ms, existence sets " << r.phases.existing
                                 << " ms, inserts " << r.phases.inserts << " ms, commit " << r.phases.commit << " ms";
}
CatalogResult<CatalogCounts> countRows(Catalog &catalog)
{
    CatalogCounts counts;
    const std::array<std::pair<Catalog::Table, qint64 *>, 3> tables = {{
        {Catalog::Table::Transforms, &counts.transforms},
        {Catalog::Table::Authors, &counts.authors},
        {Catalog::Table::Tags, &counts.tags},
    }};
    for (const auto &[table, count] : tables) {
        CatalogResult<qint64> rows = catalog.rowCount(table);
        if (!rows.ok())
            return rows.status();
        *count = rows.value();
    }
    return counts;
}

// The one write of a copy: the source's snapshot and the target's write lock first, then the counts, then each
// table's rows. What is not committed is rolled back when it ends.
class Copier
{
public:
    Copier(Catalog &from, Catalog &to, const CopyProgress &progress)
        : m_snapshot(from), m_write(to), m_from(from), m_to(to), m_progress(progress)
    {
    }
    CopyReport run();

private:
    CopyReport begin();
    // Copies the rows of query by statement; false when the copy ended early (report says why).
    bool copyTable(Query query, Statement statement, qint64 &copied);
    bool step();
    CopyReport &fail(CopyReport::Failure failure, const CatalogStatus &status);

    Catalog::Snapshot m_snapshot;
    Catalog::Write m_write; // before the statements below: it ends after them
    std::optional<CatalogBulk> m_in;
    std::optional<CatalogBulk> m_out;
    Catalog &m_from;
    Catalog &m_to;
    const CopyProgress &m_progress;
    CopyReport m_report;
    qint64 m_total = 0;
    qint64 m_done = 0;
};

CopyReport &Copier::fail(CopyReport::Failure failure, const CatalogStatus &status)
{
    qCWarning(lcCatalog).noquote() << "catalog copy:"
                                   << (failure == CopyReport::Failure::Source ? "reading" : "writing")
                                   << "failed, nothing copied:" << status.detail();
    m_report.failure = failure;
    m_report.database = status;
    return m_report;
}

CopyReport Copier::begin()
{
    if (CatalogStatus status = m_snapshot.begin(); !status)
        return fail(CopyReport::Failure::Source, status);
    const CatalogResult<CatalogCounts> source = countRows(m_from);
    if (!source.ok())
        return fail(CopyReport::Failure::Source, source.status());
    m_total = source.value().total();
    if (CatalogStatus status = m_write.begin(); !status)
        return fail(CopyReport::Failure::Target, status);
    const CatalogResult<CatalogCounts> target = countRows(m_to);
    if (!target.ok())
        return fail(CopyReport::Failure::Target, target.status());
    if (target.value().total() > 0) {
        qCWarning(lcCatalog) << "catalog copy refused: the target holds" << target.value().total() << "rows";
        m_report.failure = CopyReport::Failure::NotEmpty;
        m_report.found = target.value();
    }
    return m_report;
}

CopyReport Copier::run()
{
    if (begin().failure != CopyReport::Failure::None)
        return m_report;
    m_in.emplace(m_from);
    m_out.emplace(m_to);
    CatalogCounts &copied = m_report.copied;
    const bool done = copyTable(Query::AuthorRows, Statement::InsertAuthorRow, copied.authors) &&
                      copyTable(Query::TagRows, Statement::InsertTag, copied.tags) &&
                      copyTable(Query::TransformRows, Statement::InsertTransform, copied.transforms);
    if (!done)
        return m_report;
    CatalogStatus status = m_out->finish();
    if (status)
        status = m_write.commit();
    if (!status)
        return fail(CopyReport::Failure::Target, status);
    m_progress(m_done, m_total);
    qCInfo(lcCatalog) << "catalog copied:" << copied.transforms << "transforms," << copied.authors << "authors,"
                      << copied.tags << "tags";
    return m_report;
}

// Where row holds a text that is not UTF-8, or nothing when every value can be copied as it stands.
std::optional<CopyReport::Place> undecodableIn(Query query, CatalogBulk::ValueRow row)
{
    const auto found = std::find_if(row.begin(), row.end(),
                                    [](const BulkValue &v) { return v.kind() == BulkValue::Kind::Undecodable; });
    if (found == row.end())
        return std::nullopt;
    const BulkValue &number = row.front();
    return CopyReport::Place{CatalogBulk::tableOf(query),
                             number.kind() == BulkValue::Kind::Number ? QString::number(number.number())
                                                                      : number.text().toString(),
                             CatalogBulk::columnsOf(query).value(int(found - row.begin()))};
}

bool Copier::copyTable(Query query, Statement statement, qint64 &copied)
{
    CatalogStatus written;
    bool cancelled = false;
    const CatalogStatus read = m_in->readValues(query, [&](CatalogBulk::ValueRow row) {
        if (const std::optional<CopyReport::Place> place = undecodableIn(query, row)) {
            qCWarning(lcCatalog).noquote() << "catalog copy refused: the text of" << place->table << "N"
                                           << place->number << "column" << place->column << "is not UTF-8";
            m_report.failure = CopyReport::Failure::NotText;
            m_report.notText = *place;
            return false;
        }
        written = m_out->run(statement, row);
        if (!written)
            return false;
        ++copied;
        cancelled = !step();
        return !cancelled;
    });
    if (!read) {
        fail(CopyReport::Failure::Source, read);
    } else if (!written) {
        fail(CopyReport::Failure::Target, written);
    } else if (cancelled) {
        qCInfo(lcCatalog) << "catalog copy cancelled after" << m_done << "rows; nothing copied";
        m_report.failure = CopyReport::Failure::Cancelled;
    }
    if (m_report.failure == CopyReport::Failure::None)
        return true;
    // Nothing of a copy that ended early is kept: the report counts nothing copied.
    m_report.copied = {};
    return false;
}

// Counts one row copied, and tells the progress now and then; false when the user stops the copy.
bool Copier::step()
{
    constexpr qint64 kRowsBetweenProgress = 500;
    ++m_done;
    return m_done % kRowsBetweenProgress != 0 || m_progress(m_done, m_total);
}

// The connections of a copy between the seat's file and a server.
const QString kCopyFrom = QStringLiteral("k-rondo-copy-from");
const QString kCopyTo = QStringLiteral("k-rondo-copy-to");

// A copy that ended before it began: a catalog of it could not be opened.
CopyReport unopened(CopyReport::Failure failure, const CatalogStatus &status)
{
    CopyReport report;
    report.failure = failure;
    report.database = status;
    return report;
}

// Copies from into the catalog file file; the file's connection has ended when this returns, so that the file can
// be removed.
CopyReport copyIntoFile(Catalog &from, const QString &file, const CopyProgress &progress)
{
    Catalog to(kCopyTo);
    to.setPlace(CatalogServer());
    if (const CatalogStatus status = to.openForUse(file); !status)
        return unopened(CopyReport::Failure::TargetFile, status);
    return copyCatalog(from, to, progress);
}

QString countsText(const CatalogCounts &counts)
{
    return QStringLiteral("外部変形 %1 件、作成者 %2 件、タグ %3 件")
        .arg(counts.transforms)
        .arg(counts.authors)
        .arg(counts.tags);
}
} // namespace

CopyReport copyCatalog(Catalog &from, Catalog &to, const CopyProgress &progress)
{
    Copier copier(from, to, progress);
    return copier.run();
}

CopyReport copyFileToServer(const QString &file, const CatalogServer &server, const CopyProgress &progress)
{
    Catalog from(kCopyFrom);
    from.setPlace(CatalogServer());
    if (const CatalogStatus status = from.openForUse(file); !status)
        return unopened(CopyReport::Failure::SourceFile, status);
    Catalog to(kCopyTo);
    to.setPlace(server);
    if (const CatalogStatus status = to.openForUse(QString()); !status)
        return unopened(CopyReport::Failure::Server, status);
    return copyCatalog(from, to, progress);
}

CopyReport copyServerToFile(const CatalogServer &server, const QString &file, const CopyProgress &progress)
{
    Catalog from(kCopyFrom);
    from.setPlace(server);
    if (const CatalogStatus status = from.openForUse(QString()); !status)
        return unopened(CopyReport::Failure::Server, status);
    const bool made = !QFileInfo::exists(file);
    const CopyReport report = copyIntoFile(from, file, progress);
    if (made && report.failure != CopyReport::Failure::None && !QFile::remove(file))
        qCWarning(lcCatalog) << "the catalog file made for a failed copy could not be removed:" << file;
    return report;
}

QString copyReportText(const CopyReport &report)
{
    const QString nothing = QStringLiteral("何もコピーしていません。");
    switch (report.failure) {
    case CopyReport::Failure::None:
        return countsText(report.copied) + QStringLiteral("を、番号もそのままにコピーしました。");
    case CopyReport::Failure::NotEmpty:
        return QStringLiteral("コピー先のカタログには既に %1 行あります（%2）。コピー先が空のときだけコピーできます。")
                   .arg(report.found.total())
                   .arg(countsText(report.found)) +
               nothing;
    case CopyReport::Failure::Cancelled: return QStringLiteral("コピーを中止しました。") + nothing;
    case CopyReport::Failure::NotText:
        return QStringLiteral("コピー元の表 %1 の番号 %2 の列 %3 の文字は UTF-8 ではない文字コードで書かれているため、"
                              "そのままコピーできません（別のプログラムで書かれたものです）。")
                   .arg(report.notText.table, report.notText.number, report.notText.column) +
               nothing;
    case CopyReport::Failure::Server:
        return QStringLiteral("サーバーに接続できませんでした。") + report.database.reason();
    case CopyReport::Failure::SourceFile:
        return QStringLiteral("このパソコンのカタログファイルを開けませんでした。") + report.database.reason();
    case CopyReport::Failure::TargetFile:
        return QStringLiteral("コピー先のファイルをカタログとして開けませんでした。") + report.database.reason();
    case CopyReport::Failure::Source:
        return QStringLiteral("コピー元のカタログを読めませんでした。") + report.database.reason() + nothing;
    case CopyReport::Failure::Target:
        return QStringLiteral("コピー先のカタログに書き込めませんでした。") + report.database.reason() + nothing;
    }
    return {};
}

DuplicateRule duplicateRuleOf(int JwSw1)
{
    switch (JwSw1) {
    case 1: return DuplicateRule::Add;
    case 2: return DuplicateRule::Update;
    default: return DuplicateRule::Skip;
    }
}

ImportReport importCatalogFile(Catalog &catalog, const QString &path, DuplicateRule rule)
{
    ImportReport report;
    TextFile::LineReader reader(path);
    if (!timed(report.phases.read, [&] { return reader.open(); })) {
        report.failure = Failure::Open;
        return report;
    }
    if (reader.holdsNul()) {
        qCWarning(lcCatalog) << "import refused, not a text file:" << path;
        report.failure = Failure::NotText;
        return report;
    }
    Importer importer(catalog, rule);
    if (CatalogStatus status = importer.lock(); !status)
        return refused(status);
    if (CatalogStatus status = timed(report.phases.existing, [&] { return importer.loadExisting(); }); !status)
        return refused(status);
    CatalogText::LineParser parser;
    for (bool more = true; more && report.failure != Failure::NumbersUsedUp;) {
        more = timed(report.phases.read, [&] { return reader.readPiece(); });
        QList<QStringView> lines = timed(report.phases.decode, [&] { return reader.takeLines(); });
        if (!more)
            checkTheEnd(reader, path, lines, report);
        if (const CatalogStatus status = importLines(importer, parser, lines, report); !status)
            return refused(status);
    }
    if (CatalogStatus status = timed(report.phases.commit, [&] { return importer.commit(); }); !status)
        return refused(status);
    report.direct = importer.direct();
    qCInfo(lcCatalog).noquote() << "import of" << path << "stored:" << report.added << "added," << report.updated
                                << "updated," << report.duplicates << "skipped as registered already," << report.skipped
                                << "skipped with fewer than six items";
    logPhases(report, importer.direct());
    return report;
}

ImportReport registerTransforms(Catalog &catalog, const QVector<NewTransform> &transforms)
{
    ImportReport report;
    Importer importer(catalog, DuplicateRule::Add);
    if (CatalogStatus status = importer.lock(); !status)
        return refused(status);
    if (CatalogStatus status = importer.loadExisting(); !status)
        return refused(status);
    for (const NewTransform &t : transforms) {
        Tags tags;
        for (const QStringView tag : QStringView(t.tags).split(u',', Qt::SkipEmptyParts))
            if (!tag.trimmed().isEmpty())
                tags.append(tag.trimmed());
        if (!importer.numbersLeft(tags.size())) {
            qCWarning(lcCatalog) << "registration refused: the numbers are used up";
            ImportReport used;
            used.failure = Failure::NumbersUsedUp;
            return used;
        }
        const Fields f{t.name, t.batchFile, t.author, t.explanation, {}, t.tags};
        if (CatalogStatus status = importer.addLine(f, tags, report); !status)
            return refused(status);
    }
    if (CatalogStatus status = importer.commit(); !status)
        return refused(status);
    qCInfo(lcCatalog) << "registered" << report.added << "transforms from a folder";
    return report;
}

ExportReport exportCatalogFile(Catalog &catalog, const QString &path, CatalogText::Format format)
{
    // Rows are turned into lines as they are read and written in pieces of many lines: the code page converter
    // is called once a piece, and the whole text is never held.
    constexpr qsizetype kPieceChars = 1 << 19;
    TextFile::Writer writer(path, TextFile::Writer::Unheld::QuestionMark);
    QString text;
    ExportReport report;
    CatalogBulk bulk(catalog);
    const CatalogStatus status = bulk.read(Query::Transforms, [&](CatalogBulk::Row row) {
        // The columns after N; a table edited by hand may have fewer.
        std::array<QStringView, 6> fields;
        for (std::size_t c = 0; c < fields.size() && c + 1 < row.size(); ++c)
            fields[c] = row[c + 1];
        CatalogText::appendExportLine(text, fields, format);
        text += u"\r\n";
        if (text.size() >= kPieceChars) {
            writer.write(text);
            text.truncate(0);
        }
    });
    if (!status) {
        qCWarning(lcCatalog).noquote() << "export: the catalog could not be read:" << status.detail();
        report.failure = ExportReport::Failure::Database;
        report.database = status;
        return report;
    }
    writer.write(text);
    if (!writer.commit(&report.fileError))
        report.failure = ExportReport::Failure::File;
    return report;
}

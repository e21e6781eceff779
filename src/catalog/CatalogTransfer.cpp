// Import of a catalog text file into the catalog and export of the catalog's transforms to one.
#include "catalog/CatalogTransfer.h"

#include "catalog/Catalog.h"
#include "catalog/Log.h"
#include "common/TextFile.h"

#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <climits>
#include <utility>

namespace {
using Failure = ImportReport::Failure;

QVariant valueOf(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The one write of an import: the write lock first, then the existence sets and the highest numbers, then one
// line after another with every statement checked. What is not committed is rolled back when it ends.
class Importer
{
public:
    Importer(Catalog &catalog, DuplicateRule rule) : m_write(catalog), m_catalog(catalog), m_rule(rule) {}

    [[nodiscard]] CatalogStatus begin();
    // Whether the tables have numbers left for a line with tagCount tags.
    bool numbersLeft(qsizetype tagCount) const;
    // Writes one line's author, tags and transform; the first statement refused ends it.
    [[nodiscard]] CatalogStatus addLine(const CatalogText::Fields &f, const QStringList &tags, ImportReport &report);
    [[nodiscard]] CatalogStatus commit();

private:
    [[nodiscard]] CatalogStatus loadNames(const QString &table, const QString &column, QSet<QString> &names);
    // The (PNAME, GNAME) pairs of the registered transforms.
    [[nodiscard]] CatalogStatus loadPairs();
    [[nodiscard]] CatalogStatus loadNumbers();
    [[nodiscard]] CatalogStatus prepareStatements();
    [[nodiscard]] CatalogStatus registerAuthor(const QString &p);
    [[nodiscard]] CatalogStatus registerTags(const QStringList &tags);
    [[nodiscard]] CatalogStatus insertTransform(const CatalogText::Fields &f, ImportReport &report);
    [[nodiscard]] CatalogStatus updateTransforms(const CatalogText::Fields &f, ImportReport &report);

    Catalog::Write m_write; // first member: it ends after the statements below
    Catalog &m_catalog;
    DuplicateRule m_rule;
    QSet<QString> m_authors;
    QSet<QString> m_tags;
    QSet<std::pair<QString, QString>> m_pairs; // (PNAME, GNAME) of every transform that has both
    qint64 m_maker = 0;                        // highest numbers so far
    qint64 m_tag = 0;
    qint64 m_gaihen = 0;
    std::optional<QSqlQuery> m_insertMaker;
    std::optional<QSqlQuery> m_insertTag;
    std::optional<QSqlQuery> m_insertGaihen;
    std::optional<QSqlQuery> m_update;
};

CatalogStatus Importer::begin()
{
    CatalogStatus status = m_write.begin();
    if (status)
        status = loadNames(QStringLiteral("maker"), QStringLiteral("PNAME"), m_authors);
    if (status)
        status = loadNames(QStringLiteral("tags"), QStringLiteral("T"), m_tags);
    if (status)
        status = loadPairs();
    if (status)
        status = loadNumbers();
    if (status)
        status = prepareStatements();
    return status;
}

CatalogStatus Importer::loadNames(const QString &table, const QString &column, QSet<QString> &names)
{
    // The table name is one of two constants, never outside input.
    const CatalogResult<QStringList> read =
        m_catalog.column({QStringLiteral("SELECT * FROM ") + table + u';', {}}, column);
    if (!read.ok())
        return read.status();
    names = QSet<QString>(read.value().cbegin(), read.value().cend());
    return {};
}

CatalogStatus Importer::loadPairs()
{
    CatalogResult<QSqlQuery> found = m_catalog.select({QStringLiteral("SELECT PNAME, GNAME FROM gaihen;"), {}});
    if (!found.ok())
        return found.status();
    QSqlQuery query = std::move(found).value();
    while (query.next()) {
        const QString p = query.value(0).toString();
        const QString g = query.value(1).toString();
        if (!p.isEmpty() && !g.isEmpty())
            m_pairs.insert({p, g});
    }
    return query.lastError().isValid() ? CatalogStatus::of(query.lastError()) : CatalogStatus();
}

CatalogStatus Importer::loadNumbers()
{
    const std::pair<QString, qint64 *> tables[] = {
        {QStringLiteral("maker"), &m_maker}, {QStringLiteral("tags"), &m_tag}, {QStringLiteral("gaihen"), &m_gaihen}};
    for (const auto &[table, highest] : tables) {
        const CatalogResult<int> n = m_catalog.highestNumber(table);
        if (!n.ok())
            return n.status();
        *highest = n.value();
    }
    return {};
}

CatalogStatus Importer::prepareStatements()
{
    m_insertMaker = m_catalog.prepare(QStringLiteral("INSERT INTO maker ( N, PNAME, URL) VALUES (?,?,NULL);"));
    m_insertTag = m_catalog.prepare(QStringLiteral("INSERT INTO tags ( N, T) VALUES (?,?);"));
    m_insertGaihen = m_catalog.prepare(
        QStringLiteral("INSERT INTO gaihen ( N, GNAME, BFILE, PNAME, EXP, URL, TAG) VALUES (?,?,?,?,?,?,?);"));
    m_update = m_catalog.prepare(
        QStringLiteral("UPDATE gaihen SET BFILE = ?,EXP = ?,URL = ?,TAG = ? WHERE PNAME = ? AND GNAME = ?;"));
    if (!m_insertMaker || !m_insertTag || !m_insertGaihen || !m_update)
        return {CatalogFault::Failed, QStringLiteral("the import statements cannot be prepared")};
    return {};
}

bool Importer::numbersLeft(qsizetype tagCount) const
{
    return m_maker < INT_MAX && m_tag + tagCount <= INT_MAX && m_gaihen < INT_MAX;
}

CatalogStatus Importer::addLine(const CatalogText::Fields &f, const QStringList &tags, ImportReport &report)
{
    CatalogStatus status = registerAuthor(f[2]);
    if (status)
        status = registerTags(tags);
    if (!status)
        return status;
    const bool duplicate = !f[2].isEmpty() && !f[0].isEmpty() && m_pairs.contains({f[2], f[0]});
    if (!duplicate || m_rule == DuplicateRule::Add)
        return insertTransform(f, report);
    if (m_rule == DuplicateRule::Update)
        return updateTransforms(f, report);
    return {};
}

CatalogStatus Importer::registerAuthor(const QString &p)
{
    if (p.isEmpty() || m_authors.contains(p))
        return {};
    CatalogStatus status = Catalog::run(*m_insertMaker, {m_maker + 1, p});
    if (!status)
        return status;
    ++m_maker;
    m_authors.insert(p);
    return {};
}

CatalogStatus Importer::registerTags(const QStringList &tags)
{
    for (const QString &x : tags) {
        if (m_tags.contains(x))
            continue;
        CatalogStatus status = Catalog::run(*m_insertTag, {m_tag + 1, x});
        if (!status)
            return status;
        ++m_tag;
        m_tags.insert(x);
    }
    return {};
}

CatalogStatus Importer::insertTransform(const CatalogText::Fields &f, ImportReport &report)
{
    QVariantList values{m_gaihen + 1};
    for (const QString &text : f)
        values.append(valueOf(text));
    CatalogStatus status = Catalog::run(*m_insertGaihen, values);
    if (!status)
        return status;
    ++m_gaihen;
    ++report.added;
    if (!f[2].isEmpty() && !f[0].isEmpty())
        m_pairs.insert({f[2], f[0]});
    return {};
}

CatalogStatus Importer::updateTransforms(const CatalogText::Fields &f, ImportReport &report)
{
    CatalogStatus status =
        Catalog::run(*m_update, {valueOf(f[1]), valueOf(f[3]), valueOf(f[4]), valueOf(f[5]), f[2], f[0]});
    if (status)
        ++report.updated;
    return status;
}

CatalogStatus Importer::commit()
{
    m_insertMaker.reset();
    m_insertTag.reset();
    m_insertGaihen.reset();
    m_update.reset();
    return m_write.commit();
}

// The file's bytes; failure says whether it could not be opened or not be read to its end.
QByteArray readAllBytes(const QString &path, Failure &failure)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        failure = Failure::Open;
        return {};
    }
    const qint64 expected = file.size();
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || (!file.isSequential() && bytes.size() < expected)) {
        qCWarning(lcCatalog) << "import read stopped:" << path << file.errorString();
        failure = Failure::Read;
        // The last line read may be cut short: only whole lines count.
        bytes.truncate(bytes.lastIndexOf('\n') + 1);
    }
    return bytes;
}

// A last line without its line end whose field or item list breaks off.
bool isCutShort(const QString &line)
{
    return line.count(u'"') % 2 != 0 || !CatalogText::parseTransform(line);
}

ImportReport refused(const CatalogStatus &status)
{
    qCWarning(lcCatalog).noquote() << "import not stored:" << status.detail();
    ImportReport report;
    report.failure = Failure::Database;
    report.database = status;
    return report;
}

// The file's lines, without a last line that breaks off in the middle (report says so).
QStringList wholeLines(const QByteArray &bytes, ImportReport &report)
{
    QStringList lines = TextFile::splitLines(bytes);
    const bool lineEnded = bytes.isEmpty() || bytes.endsWith('\n') || bytes.endsWith('\r');
    if (!lineEnded && !lines.isEmpty() && isCutShort(lines.constLast())) {
        lines.removeLast();
        report.failure = Failure::Truncated;
    }
    return lines;
}
} // namespace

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
    QByteArray bytes = readAllBytes(path, report.failure);
    if (report.failure == Failure::Open)
        return report;
    if (bytes.contains('\0')) {
        qCWarning(lcCatalog) << "import refused, not a text file:" << path;
        report.failure = Failure::NotText;
        return report;
    }
    const QStringList lines = wholeLines(bytes, report);
    bytes.clear();
    Importer importer(catalog, rule);
    if (CatalogStatus status = importer.begin(); !status)
        return refused(status);
    for (const QString &line : lines) {
        const std::optional<CatalogText::Fields> fields = CatalogText::parseTransform(line);
        if (!fields) {
            if (!CatalogText::parseLine(line).isEmpty())
                ++report.skipped;
            ++report.linesDone;
            continue;
        }
        const QStringList tags = CatalogText::parseTags((*fields)[5]);
        if (!importer.numbersLeft(tags.size())) {
            report.failure = Failure::NumbersUsedUp;
            break;
        }
        if (CatalogStatus status = importer.addLine(*fields, tags, report); !status)
            return refused(status);
        ++report.linesDone;
    }
    if (CatalogStatus status = importer.commit(); !status)
        return refused(status);
    return report;
}

bool exportCatalogFile(Catalog &catalog, const QString &path, CatalogText::Format format, QString *error)
{
    // Rows are turned into lines as they are read, and the whole text is encoded at once: the code page
    // converter is set up once, not once per line.
    CatalogResult<QSqlQuery> found = catalog.select({QStringLiteral("SELECT * FROM gaihen;"), {}});
    if (!found.ok()) {
        if (error)
            *error = found.status().detail();
        return false;
    }
    QSqlQuery query = std::move(found).value();
    QString text;
    QStringList fields;
    while (query.next()) {
        fields.clear();
        for (int c = 1; c <= 6; ++c)
            fields.append(query.value(c).toString());
        CatalogText::appendExportLine(text, fields, format);
        text += u"\r\n";
    }
    if (query.lastError().isValid()) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    text.chop(2);
    return TextFile::writeLines(path, text.isEmpty() ? QStringList() : QStringList{text}, error);
}

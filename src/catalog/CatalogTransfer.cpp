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

// What the import holds for one run: the existence sets loaded once, the next numbers and the prepared
// statements, all inside one transaction.
class Importer
{
public:
    Importer(Catalog &catalog, DuplicateRule rule) : m_catalog(catalog), m_rule(rule) {}

    [[nodiscard]] bool begin();
    // Handles one line; false when a number would pass 2147483647 (nothing of the line is written then).
    [[nodiscard]] bool addLine(const QString &line, ImportReport &report);
    [[nodiscard]] bool commit();
    void rollback();

private:
    // The (PNAME, GNAME) pairs of the registered transforms.
    bool loadPairs();
    bool numbersLeft(qsizetype tagCount) const;
    void registerAuthor(const QString &p);
    void registerTags(const QStringList &tags);
    void insertTransform(const CatalogText::Fields &f, ImportReport &report);
    void updateTransforms(const CatalogText::Fields &f, ImportReport &report);
    void log(const QSqlQuery &query) const;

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

bool Importer::begin()
{
    const QStringList authors = m_catalog.column({QStringLiteral("SELECT * FROM maker;"), {}}, QStringLiteral("PNAME"));
    m_authors = QSet<QString>(authors.cbegin(), authors.cend());
    const QStringList tags = m_catalog.column({QStringLiteral("SELECT * FROM tags;"), {}}, QStringLiteral("T"));
    m_tags = QSet<QString>(tags.cbegin(), tags.cend());
    if (!loadPairs())
        return false;
    m_maker = m_catalog.GetMaxNo_Data(QStringLiteral("maker"));
    m_tag = m_catalog.GetMaxNo_Data(QStringLiteral("tags"));
    m_gaihen = m_catalog.GetMaxNo_Data(QStringLiteral("gaihen"));
    m_insertMaker = m_catalog.prepare(QStringLiteral("INSERT INTO maker ( N, PNAME, URL) VALUES (?,?,NULL);"));
    m_insertTag = m_catalog.prepare(QStringLiteral("INSERT INTO tags ( N, T) VALUES (?,?);"));
    m_insertGaihen = m_catalog.prepare(
        QStringLiteral("INSERT INTO gaihen ( N, GNAME, BFILE, PNAME, EXP, URL, TAG) VALUES (?,?,?,?,?,?,?);"));
    m_update = m_catalog.prepare(
        QStringLiteral("UPDATE gaihen SET BFILE = ?,EXP = ?,URL = ?,TAG = ? WHERE PNAME = ? AND GNAME = ?;"));
    if (!m_insertMaker || !m_insertTag || !m_insertGaihen || !m_update)
        return false;
    return m_catalog.database().transaction();
}

bool Importer::loadPairs()
{
    std::optional<QSqlQuery> query = m_catalog.prepare(QStringLiteral("SELECT PNAME, GNAME FROM gaihen;"));
    if (!query)
        return false;
    query->setForwardOnly(true);
    if (!query->exec())
        return false;
    while (query->next()) {
        const QString p = query->value(0).toString();
        const QString g = query->value(1).toString();
        if (!p.isEmpty() && !g.isEmpty())
            m_pairs.insert({p, g});
    }
    return true;
}

bool Importer::numbersLeft(qsizetype tagCount) const
{
    return m_maker < INT_MAX && m_tag + tagCount <= INT_MAX && m_gaihen < INT_MAX;
}

bool Importer::addLine(const QString &line, ImportReport &report)
{
    const std::optional<CatalogText::Fields> fields = CatalogText::parseTransform(line);
    if (!fields)
        return true;
    const CatalogText::Fields &f = *fields;
    const QStringList tags = CatalogText::parseTags(f[5]);
    if (!numbersLeft(tags.size()))
        return false;
    registerAuthor(f[2]);
    registerTags(tags);
    const bool duplicate = !f[2].isEmpty() && !f[0].isEmpty() && m_pairs.contains({f[2], f[0]});
    if (!duplicate || m_rule == DuplicateRule::Add)
        insertTransform(f, report);
    else if (m_rule == DuplicateRule::Update)
        updateTransforms(f, report);
    return true;
}

void Importer::registerAuthor(const QString &p)
{
    if (p.isEmpty() || m_authors.contains(p))
        return;
    if (!Catalog::run(*m_insertMaker, {m_maker + 1, p}))
        return log(*m_insertMaker);
    ++m_maker;
    m_authors.insert(p);
}

void Importer::registerTags(const QStringList &tags)
{
    for (const QString &x : tags) {
        if (m_tags.contains(x))
            continue;
        if (!Catalog::run(*m_insertTag, {m_tag + 1, x})) {
            log(*m_insertTag);
            continue;
        }
        ++m_tag;
        m_tags.insert(x);
    }
}

void Importer::insertTransform(const CatalogText::Fields &f, ImportReport &report)
{
    QVariantList values{m_gaihen + 1};
    for (const QString &text : f)
        values.append(valueOf(text));
    if (!Catalog::run(*m_insertGaihen, values))
        return log(*m_insertGaihen);
    ++m_gaihen;
    ++report.added;
    if (!f[2].isEmpty() && !f[0].isEmpty())
        m_pairs.insert({f[2], f[0]});
}

void Importer::updateTransforms(const CatalogText::Fields &f, ImportReport &report)
{
    if (!Catalog::run(*m_update, {valueOf(f[1]), valueOf(f[3]), valueOf(f[4]), valueOf(f[5]), f[2], f[0]}))
        return log(*m_update);
    ++report.updated;
}

void Importer::log(const QSqlQuery &query) const
{
    qCWarning(lcCatalog) << "import statement skipped:" << query.lastError().text();
}

bool Importer::commit()
{
    m_insertMaker.reset();
    m_insertTag.reset();
    m_insertGaihen.reset();
    m_update.reset();
    if (m_catalog.database().commit())
        return true;
    qCWarning(lcCatalog) << "import not committed:" << m_catalog.database().lastError().text();
    rollback();
    return false;
}

void Importer::rollback()
{
    m_catalog.database().rollback();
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
} // namespace

ImportReport importCatalogFile(Catalog &catalog, const QString &path, DuplicateRule rule)
{
    ImportReport report;
    QByteArray bytes = readAllBytes(path, report.failure);
    if (report.failure == Failure::Open)
        return report;
    QStringList lines = TextFile::splitLines(bytes);
    const bool lineEnded = bytes.isEmpty() || bytes.endsWith('\n');
    bytes.clear();
    if (!lineEnded && !lines.isEmpty() && isCutShort(lines.constLast())) {
        lines.removeLast();
        report.failure = Failure::Truncated;
    }
    Importer importer(catalog, rule);
    if (!importer.begin()) {
        importer.rollback();
        return {Failure::Database, 0, 0, 0};
    }
    for (const QString &line : std::as_const(lines)) {
        if (!importer.addLine(line, report)) {
            report.failure = Failure::NumbersUsedUp;
            break;
        }
        ++report.linesDone;
    }
    if (!importer.commit())
        return {Failure::Database, 0, 0, 0};
    return report;
}

bool exportCatalogFile(Catalog &catalog, const QString &path, CatalogText::Format format, QString *error)
{
    // Rows are turned into lines as they are read, and the whole text is encoded at once: the code page
    // converter is set up once, not once per line.
    std::optional<QSqlQuery> query = catalog.prepare(QStringLiteral("SELECT * FROM gaihen;"));
    if (query)
        query->setForwardOnly(true);
    if (!query || !query->exec()) {
        if (error)
            *error = QStringLiteral("the catalog cannot be read");
        return false;
    }
    QString text;
    QStringList fields;
    while (query->next()) {
        fields.clear();
        for (int c = 1; c <= 6; ++c)
            fields.append(query->value(c).toString());
        CatalogText::appendExportLine(text, fields, format);
        text += u"\r\n";
    }
    if (query->lastError().isValid()) {
        if (error)
            *error = query->lastError().text();
        return false;
    }
    text.chop(2);
    return TextFile::writeLines(path, text.isEmpty() ? QStringList() : QStringList{text}, error);
}

// The menu document's pre-set search boxes: the query of a stored condition and the refill from the catalog.
#include "document/TFormData.h"

#include "catalog/Catalog.h"
#include "common/UnitFunc.h"
#include "document/DocumentHost.h"
#include "document/ElementProps.h"

namespace {
// Most entries of a condition (the author and the tags) that are read.
constexpr int kMaxConditionEntries = 1000;
} // namespace

SqlStatement TFormData::WKenQuery(const QString &condition)
{
    QStringList entries;
    const int n = std::min(SplitComma(condition, entries, kMaxConditionEntries), kMaxConditionEntries);
    QString w;
    QVariantList values;
    for (int i = 1; i < n; ++i) {
        const QString tag = entries.value(i);
        if (tag.isEmpty())
            continue;
        if (!w.isEmpty())
            w += QStringLiteral(" OR ");
        w += QStringLiteral("(TAG LIKE ?)");
        values.append(QStringLiteral("%") + tag + QStringLiteral("%"));
    }
    if (!w.isEmpty())
        w = QStringLiteral("( ") + w + QStringLiteral(" )");
    const QString author = n > 0 ? entries.value(0) : QString();
    if (!author.isEmpty()) {
        if (!w.isEmpty())
            w = QStringLiteral(" AND ") + w;
        w = QStringLiteral("(PNAME = ?)") + w;
        values.prepend(author);
    }
    if (!w.isEmpty())
        w = QStringLiteral(" WHERE ") + w;
    return {QStringLiteral("SELECT * FROM gaihen") + w + QStringLiteral(" ORDER BY N;"), values};
}

void TFormData::DataWKenItemUpdate(int en)
{
    if (en < 0 || en >= EntWKenN)
        return;
    ElementListBox *list = EntWKen.at(en);
    list->clear();
    Catalog *catalog = Host ? Host->mainCatalog() : nullptr;
    if (!catalog)
        return;
    const CatalogResult<QVector<QStringList>> found = catalog->read(WKenQuery(ElementProps::hint(list)));
    if (!found.ok()) {
        Host->showStatus(QStringLiteral("指定済検索ボックスの一覧を更新できませんでした。") + found.status().reason());
        return;
    }
    for (const QStringList &row : found.value())
        list->addItem(row.value(0) + u':' + row.value(1));
}

void TFormData::DataWKenItemUpdateAll()
{
    for (int i = 0; i < EntN; ++i) {
        if (Ent.at(i).tp == KindWKen)
            DataWKenItemUpdate(Ent.at(i).no);
    }
}

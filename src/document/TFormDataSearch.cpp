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

SqlStatement TFormData::WKenQuery(const QString &condition, Catalog::Engine engine)
{
    QStringList entries;
    const int n = std::min(SplitComma(condition, entries, kMaxConditionEntries), kMaxConditionEntries);
    const QString author = n > 0 ? entries.value(0) : QString();
    return Catalog::presetSearchQuery(author, entries.mid(1, std::max(0, n - 1)), engine);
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
    const CatalogResult<QVector<QStringList>> found =
        catalog->read(WKenQuery(ElementProps::hint(list), catalog->engine()));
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

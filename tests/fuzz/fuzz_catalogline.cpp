// Fuzz target: the catalog text file line reader: items, the six fields, the tags, and an export line.
#include "catalog/CatalogText.h"
#include "common/TextFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line = TextFile::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QStringList items = CatalogText::parseLine(line);
    if (items.size() > CatalogText::MaxItems)
        std::abort();
    if (const auto fields = CatalogText::parseTransform(line)) {
        for (std::size_t i = 0; i < fields->size(); ++i)
            if (fields->at(i).contains(u'"') || (i != 1 && fields->at(i).contains(u'\'')))
                std::abort(); // stripped before they reach the catalog; the batch file's path keeps apostrophes
        if (CatalogText::parseTags(fields->at(5)).size() > CatalogText::MaxTags)
            std::abort();
        (void)CatalogText::exportLine(QStringList(fields->begin(), fields->end()), CatalogText::Format::Comma);
    }
    return 0;
}

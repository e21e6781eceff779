// Fuzz target: decoding and line splitting of the program's text files, and encoding what was decoded.
#include "common/TextFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = TextFile::decode(bytes);
    const QStringList lines = TextFile::splitLines(bytes);
    for (const QString &line : lines)
        if (line.contains(u'\n'))
            std::abort(); // lines end at every line feed
    const QByteArray encoded = TextFile::encode(text);
    // Encoding what was decoded never grows a character beyond two bytes.
    if (encoded.size() > 2 * text.size())
        std::abort();
    (void)TextFile::decode(encoded);
    return 0;
}

// Fuzz target: the text and number helpers on any text, with positions and counts taken from the input.
#include "common/TextFile.h"
#include "common/UnitFunc.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    int32_t a = 0;
    int32_t b = 0;
    if (size >= 8) {
        std::memcpy(&a, data, 4);
        std::memcpy(&b, data + 4, 4);
        data += 8;
        size -= 8;
    }
    const QString s = TextFile::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    (void)StrUpper(s);
    (void)StrPos0(s.left(3), s);
    (void)StrFrom(s, a);
    (void)StrMid(s, a, b);
    (void)StrNoSpace(s);
    (void)StrNoQuote(s);
    (void)StrToBoolJ(s);
    int32_t value = 0;
    if (StrToIntOk(s, value) && StrToIntN(IntToStrN(value)) != value)
        std::abort(); // a number read back from its own text must be the same number
    QStringList items;
    if (SplitComma(s, items, b & 0x3ff) < 0)
        std::abort();
    return 0;
}

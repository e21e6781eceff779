// Conversions between UTF-8 and UTF-16.
#include "jwcad/platform/Utf16.h"

namespace {

// U+FFFD stands in for each byte that cannot start a valid sequence and for each unpaired
// surrogate.
constexpr char32_t replacement = 0xFFFD;

bool isContinuation(unsigned char byte)
{
    // Continuation bytes have the bit pattern 10xxxxxx, so masking the top two bits must leave
    // 0x80.
    return (byte & 0xC0) == 0x80;
}

// Decodes one code point starting at text[i]; advances i past it (one byte when it is invalid).
char32_t decodeOne(std::string_view text, std::size_t &i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        // minimum is the smallest value this length may carry; anything smaller is an overlong
        // form and is rejected further down.
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return replacement;
    }
    // A sequence cut off by the end of the text consumes only its lead byte, so each remaining
    // byte is decoded again on its own.
    if (i + length > text.size()) {
        ++i;
        return replacement;
    }
    for (int k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[i + k]);
        if (!isContinuation(byte)) {
            // Advancing by one, not by k, lets the byte that broke the sequence start the next
            // one: "\xC3A" gives U+FFFD, then 'A'.
            ++i;
            return replacement;
        }
        value = (value << 6) | (byte & 0x3F);
    }
    // Rejects overlong forms (C0 80 gives 0, below the minimum of 0x80), values beyond U+10FFFF,
    // and encoded surrogates.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++i;
        return replacement;
    }
    i += length;
    return value;
}

void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::u16string utf16FromUtf8(std::string_view text)
{
    std::u16string out;
    // UTF-16 never needs more units than the UTF-8 input has bytes, so this single reservation is
    // always enough.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = decodeOne(text, i);
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            // A value above U+FFFF becomes a surrogate pair. For U+1F600, subtracting 0x10000
            // gives 0xF600, which yields 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string utf8FromUtf16(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A high surrogate followed by a low one is combined into one code point, and the loop
        // then skips the low unit. A surrogate without its partner falls to the next branch.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, replacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string firstUnits(std::u16string text, std::size_t maxUnits)
{
    // The cut counts units, not code points, so it can leave the first half of a surrogate pair at
    // the end.
    if (text.size() > maxUnits) {
        text.resize(maxUnits);
    }
    return text;
}

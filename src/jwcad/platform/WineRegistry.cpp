// Reading Wine's registry files directly.
#include "jwcad/platform/WineRegistry.h"

#include "jwcad/platform/Utf16.h"

#include <fstream>

namespace {

// Returns -1 for any non-hex character, which stops the digit loops in decodeEscape.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

char16_t simpleEscape(char c)
{
    switch (c) {
    case 'a': return u'\a';
    case 'b': return u'\b';
    case 'e': return 0x1B;
    case 'f': return u'\f';
    case 'n': return u'\n';
    case 'r': return u'\r';
    case 't': return u'\t';
    case 'v': return u'\v';
    default: return static_cast<unsigned char>(c);
    }
}

// Decodes the escape whose letter is at text[i]; advances i past it.
char16_t decodeEscape(std::string_view text, std::size_t &i)
{
    const char c = text[i];
    if (c == 'x') {
        unsigned value = 0;
        std::size_t k = i + 1;
        // Reads at most four hex digits after the x: "\x41g" gives 'A' and leaves 'g' as text.
        for (; k < text.size() && k < i + 5 && hexValue(text[k]) >= 0; ++k) {
            value = value * 16 + static_cast<unsigned>(hexValue(text[k]));
        }
        // "\x" with no digit after it decodes to a literal x.
        if (k == i + 1) {
            ++i;
            return u'x';
        }
        i = k;
        return static_cast<char16_t>(value);
    }
    // Up to three octal digits, counting the first: "\101" gives 'A' (65), and "\777" gives 511.
    if (c >= '0' && c <= '7') {
        unsigned value = 0;
        std::size_t k = i;
        for (; k < text.size() && k < i + 3 && text[k] >= '0' && text[k] <= '7'; ++k) {
            value = value * 8 + static_cast<unsigned>(text[k] - '0');
        }
        i = k;
        return static_cast<char16_t>(value);
    }
    ++i;
    return simpleEscape(c);
}

char16_t foldAscii(char16_t c)
{
    // Only ASCII letters are folded; all other units must match exactly.
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool sameKey(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldAscii(a[i]) != foldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

std::u16string_view trimBackslashes(std::u16string_view key)
{
    // Trimming makes "\Software\Classes\" and "Software\Classes" name the same key.
    while (!key.empty() && key.front() == u'\\') {
        key.remove_prefix(1);
    }
    while (!key.empty() && key.back() == u'\\') {
        key.remove_suffix(1);
    }
    return key;
}

// The key named by a section header line "[Software\\Classes\\x] 1700000000", or empty when malformed.
std::optional<std::u16string> sectionKey(std::string_view line)
{
    std::size_t end = 0;
    // The header is unescaped first, so "[Software\\Classes\\.jww] 1700000000" becomes
    // "Software\Classes\.jww] 1700000000", which is then cut at the ']'.
    std::u16string key = unescapeWineRegistryText(line.substr(1), &end);
    const std::size_t close = key.find(u']');
    if (close == std::u16string::npos) {
        return std::nullopt;
    }
    key.resize(close);
    return std::u16string(trimBackslashes(key));
}

// The value of a default entry line "@=..." when it is a string ("..." or str(2):"..."), else empty.
std::optional<std::u16string> defaultString(std::string_view line)
{
    // Skips "@=". The str(2): tag marks a REG_EXPAND_SZ value, whose text is read the same way as
    // a plain string.
    std::string_view data = line.substr(2);
    if (data.starts_with("str(2):")) {
        data.remove_prefix(7);
    }
    if (!data.starts_with('"')) {
        return std::nullopt;
    }
    data.remove_prefix(1);
    std::size_t end = 0;
    std::u16string value = unescapeWineRegistryText(data, &end);
    // An end at data.size() means no closing quote was found, so the line counts as malformed.
    if (end >= data.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::u16string unescapeWineRegistryText(std::string_view text, std::size_t *end)
{
    std::u16string out;
    std::size_t i = 0;
    std::size_t runStart = 0;
    // Plain bytes are gathered as a run and decoded together, so a multibyte UTF-8 sequence is
    // never split.
    const auto flushRun = [&] { out += utf16FromUtf8(text.substr(runStart, i - runStart)); };
    while (i < text.size() && text[i] != '"') {
        // A backslash that is the last byte has no escape letter after it, so it stays in the
        // plain run.
        if (text[i] == '\\' && i + 1 < text.size()) {
            flushRun();
            ++i;
            out += decodeEscape(text, i);
            runStart = i;
        } else {
            ++i;
        }
    }
    flushRun();
    if (end) {
        *end = i;
    }
    return out;
}

std::optional<std::u16string> readWineRegistryDefault(const std::filesystem::path &file, std::u16string_view key)
{
    std::ifstream in(file, std::ios::binary);
    // A missing file makes the first getline fail, so the result is nullopt.
    const std::u16string_view wanted = trimBackslashes(key);
    bool inKey = false;
    std::string line;
    while (std::getline(in, line)) {
        // Handles CRLF line endings as well as LF.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Every header resets inKey, so only "@=" lines between the matching header and the next
        // header count.
        if (line.starts_with('[')) {
            const auto section = sectionKey(line);
            inKey = section && sameKey(*section, wanted);
        } else if (inKey && line.starts_with("@=")) {
            // The first default line in the matching section decides the result. A non-string
            // value gives nullopt rather than continuing the search.
            return defaultString(line);
        }
    }
    return std::nullopt;
}

std::u16string wineClassesRootDefault(const std::filesystem::path &prefix, std::u16string_view key)
{
    const std::u16string classesKey = u"Software\\Classes\\" + std::u16string(trimBackslashes(key));
    // user.reg is read first and wins. If the key is missing there or has no string default,
    // system.reg is tried next.
    for (const char *file : {"user.reg", "system.reg"}) {
        if (auto value = readWineRegistryDefault(prefix / file, classesKey)) {
            return *value;
        }
    }
    return {};
}

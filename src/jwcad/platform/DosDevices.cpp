// Path mapping through a Wine prefix's dosdevices links.
#include "jwcad/platform/DosDevices.h"

#include "jwcad/platform/Utf16.h"

#include <algorithm>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool isSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

bool isDriveLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

char16_t lowerAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool sameIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    // Only ASCII letters are folded, so other letters must match exactly.
    return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return lowerAscii(x) == lowerAscii(y); });
}

// Empty parts from leading, doubled or trailing separators are dropped: "\a\\b\" gives {"a", "b"}.
std::vector<std::u16string> components(std::u16string_view path)
{
    std::vector<std::u16string> parts;
    std::u16string part;
    for (const char16_t c : path) {
        if (isSeparator(c)) {
            if (!part.empty()) {
                parts.push_back(part);
            }
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) {
        parts.push_back(part);
    }
    return parts;
}

// Lexically resolves "." and ".." within the drive: ".." never climbs above the drive's root.
std::vector<std::u16string> normalised(const std::vector<std::u16string> &parts)
{
    std::vector<std::u16string> out;
    for (const auto &part : parts) {
        if (part == u".") {
            continue;
        }
        // For example {"a", "..", "..", "b"} gives {"b"}, because the second ".." meets an empty
        // list and is ignored.
        if (part == u"..") {
            if (!out.empty()) {
                out.pop_back();
            }
            continue;
        }
        out.push_back(part);
    }
    return out;
}

fs::path fsPath(std::u16string_view text)
{
    // The text goes through UTF-8 and std::u8string, so the path bytes do not depend on the
    // locale.
    const std::string utf8 = utf8FromUtf16(text);
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::u16string u16(const fs::path &path)
{
    const std::u8string utf8 = path.u8string();
    return utf16FromUtf8(std::string_view(reinterpret_cast<const char *>(utf8.data()), utf8.size()));
}

// The entry of dir named like name without regard to case; the exact name wins. Empty when none.
std::u16string existingEntry(const fs::path &dir, const std::u16string &name)
{
    std::error_code error;
    // The exact name is checked first with symlink_status, so a link whose target is missing still
    // counts as present. The directory scan that follows stops at its first error and returns the
    // first case-insensitive match in listing order.
    if (fs::symlink_status(dir / fsPath(name), error).type() != fs::file_type::not_found && !error) {
        return name;
    }
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        const std::u16string entry = u16(it->path().filename());
        if (sameIgnoringCase(entry, name)) {
            return entry;
        }
    }
    return {};
}

// Whether prefix's components lead path's components; gives the rest in *rest.
bool leads(const fs::path &prefix, const fs::path &path, fs::path *rest)
{
    auto p = prefix.begin();
    auto q = path.begin();
    for (; p != prefix.end(); ++p, ++q) {
        if (p->empty()) {
            continue;
        }
        if (q == path.end() || *p != *q) {
            return false;
        }
    }
    fs::path remainder;
    for (; q != path.end(); ++q) {
        if (!q->empty()) {
            remainder /= *q;
        }
    }
    *rest = remainder;
    return true;
}

std::size_t depth(const fs::path &path)
{
    // The root counts as an element: "/a/b" has depth 3.
    return static_cast<std::size_t>(std::distance(path.begin(), path.end()));
}

} // namespace

DosDevices::DosDevices(fs::path prefix) : m_devices(std::move(prefix) / "dosdevices") {}

fs::path DosDevices::driveTarget(char16_t letter) const
{
    std::error_code error;
    // The lower-case link name is tried before the upper-case one. canonical resolves the whole
    // link chain and fails when the target does not exist, so a drive with a missing target yields
    // an empty path.
    for (const char16_t form : {lowerAscii(letter), static_cast<char16_t>(lowerAscii(letter) - u'a' + u'A')}) {
        const fs::path link = m_devices / fsPath(std::u16string{form, u':'});
        const fs::path target = fs::canonical(link, error);
        if (!error) {
            return target;
        }
    }
    return {};
}

std::u16string DosDevices::toUnix(const std::u16string &windowsPath) const
{
    // A path with no drive letter is returned unchanged, and a drive with no target gives an empty
    // string.
    if (windowsPath.size() < 2 || !isDriveLetter(windowsPath[0]) || windowsPath[1] != u':') {
        return windowsPath;
    }
    const fs::path root = driveTarget(windowsPath[0]);
    if (root.empty()) {
        return {};
    }
    fs::path path = root;
    bool existing = true;
    // Each part takes the case of an existing entry. After the first part that is not found, the
    // rest are appended as written, since nothing below a missing folder can be listed.
    for (const auto &part : normalised(components(std::u16string_view(windowsPath).substr(2)))) {
        const std::u16string found = existing ? existingEntry(path, part) : std::u16string();
        existing = !found.empty();
        path /= fsPath(existing ? found : part);
    }
    std::u16string result = u16(path);
    // A trailing backslash or slash in the input is kept as "/". The result is never empty,
    // because root is not empty.
    if (isSeparator(windowsPath.back()) && result.back() != u'/') {
        result += u'/';
    }
    return result;
}

std::u16string DosDevices::toWindows(const std::u16string &unixPath) const
{
    if (unixPath.empty() || unixPath.front() != u'/') {
        return unixPath;
    }
    std::error_code error;
    // weakly_canonical resolves the links along the existing part of the path, so a path that runs
    // through a drive's link still matches that drive. If it fails, plain lexical normalisation is
    // used instead.
    fs::path path = fs::weakly_canonical(fsPath(unixPath), error);
    if (error) {
        path = fsPath(unixPath).lexically_normal();
    }
    // When no drive leads the path, the fallback is "Z:" followed by the path below "/": "/tmp/x"
    // gives "Z:\tmp\x".
    char16_t bestLetter = u'Z';
    fs::path bestRest = path.relative_path();
    std::size_t bestDepth = 0;
    for (fs::directory_iterator it(m_devices, error), end; !error && it != end; it.increment(error)) {
        const std::u16string name = u16(it->path().filename());
        if (name.size() != 2 || !isDriveLetter(name[0]) || name[1] != u':') {
            continue;
        }
        const fs::path target = driveTarget(name[0]);
        fs::path rest;
        // The deepest target wins, and equal depths go to the earlier letter. With c: at
        // "/home/u/.wine/drive_c" (depth 5) and z: at "/" (depth 1), "/home/u/.wine/drive_c/x"
        // maps to "C:\x".
        if (!target.empty() && leads(target, path, &rest) &&
            (depth(target) > bestDepth ||
             (depth(target) == bestDepth && lowerAscii(name[0]) < lowerAscii(bestLetter)))) {
            bestLetter = name[0];
            bestRest = rest;
            bestDepth = depth(target);
        }
    }
    std::u16string result{static_cast<char16_t>(lowerAscii(bestLetter) - u'a' + u'A'), u':', u'\\'};
    std::u16string rest = u16(bestRest);
    std::ranges::replace(rest, u'/', u'\\');
    result += rest;
    // A trailing slash is kept as a backslash, and "/" alone gives "Z:\" with nothing added.
    if (unixPath.back() == u'/' && result.back() != u'\\') {
        result += u'\\';
    }
    return result;
}

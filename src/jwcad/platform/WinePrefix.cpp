// Finding the Wine prefix.
#include "jwcad/platform/WinePrefix.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::optional<std::filesystem::path> homeOfUser(uid_t uid)
{
    // getpwuid_r writes the entry's strings into this buffer. If they need more room, the call
    // fails and the result is nullopt.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *result = nullptr;
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &result) != 0 || !result || !result->pw_dir) {
        return std::nullopt;
    }
    return std::filesystem::path(result->pw_dir);
}

std::optional<std::filesystem::path> absolutePrefix(const std::string &value)
{
    // Only absolute values are accepted. lexically_normal turns "/home/u//w/." into "/home/u/w/".
    if (value.empty() || value.front() != '/') {
        return std::nullopt;
    }
    return std::filesystem::path(value).lexically_normal();
}

} // namespace

std::filesystem::path winePrefixFromEnvironment()
{
    if (const char *value = std::getenv("WINEPREFIX")) {
        if (auto prefix = absolutePrefix(value)) {
            return *prefix;
        }
    }
    // An empty HOME counts as unset. The fallback is the password database, and if that fails too,
    // "/" gives "/.wine".
    if (const char *home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".wine";
    }
    return homeOfUser(getuid()).value_or("/") / ".wine";
}

std::optional<std::filesystem::path> winePrefixOfProcess(long pid, const std::filesystem::path &procRoot)
{
    if (pid <= 0) {
        return std::nullopt;
    }
    const std::filesystem::path processDir = procRoot / std::to_string(pid);
    std::ifstream in(processDir / "environ", std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // The environ file holds NUL-separated "NAME=value" entries, possibly without a trailing NUL;
    // the loop handles both.
    const std::string environ{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string_view name = "WINEPREFIX=";
    for (std::size_t start = 0; start < environ.size();) {
        std::size_t end = environ.find('\0', start);
        if (end == std::string::npos) {
            end = environ.size();
        }
        const std::string_view entry(environ.data() + start, end - start);
        // The first absolute WINEPREFIX wins. A relative one is skipped and the scan continues.
        if (entry.starts_with(name)) {
            if (auto prefix = absolutePrefix(std::string(entry.substr(name.size())))) {
                return prefix;
            }
        }
        start = end + 1;
    }
    // The owner of the /proc/<pid> directory is the process's user, whose home directory gives the
    // default prefix.
    struct stat info {
    };
    // A process that has exited by now makes stat fail, which gives nullopt.
    if (stat(processDir.c_str(), &info) != 0) {
        return std::nullopt;
    }
    if (auto home = homeOfUser(info.st_uid)) {
        return *home / ".wine";
    }
    return std::nullopt;
}

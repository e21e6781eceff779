// Finding the Wine prefix: that of a running process when it is known, else that of this environment.
#pragma once

#include <filesystem>
#include <optional>

// $WINEPREFIX when it is an absolute path, else ~/.wine of this user.
std::filesystem::path winePrefixFromEnvironment();

// The prefix of a running process: WINEPREFIX in its environment when absolute, else ~/.wine of the user
// who owns the process. Empty when the process or its environment cannot be read. procRoot is the
// directory that holds the processes ("/proc").
std::optional<std::filesystem::path> winePrefixOfProcess(long pid, const std::filesystem::path &procRoot = "/proc");

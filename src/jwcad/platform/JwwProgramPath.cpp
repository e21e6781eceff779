// The Jw_cad program path taken from the registered open command.
#include "jwcad/platform/JwwProgramPath.h"

std::u16string jwwProgramPathFromCommand(const std::u16string &command)
{
    std::u16string path = command;
    if (const auto pair = path.find(u" \""); pair != std::u16string::npos) {
        path.resize(pair);
    }
    if (!path.empty() && path.front() == u'"') {
        path.erase(0, 1);
        if (!path.empty() && path.back() == u'"') {
            path.pop_back();
        }
    }
    return path;
}

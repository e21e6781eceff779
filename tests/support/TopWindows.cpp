// What the platform tests read from a list of top-level windows.
#include "support/TopWindows.h"

#include "jwcad/JwLink.h"

QString qs(const std::u16string &text)
{
    return QString::fromStdU16String(text);
}

WindowHandle firstJwWindow(const std::vector<TopWindow> &windows)
{
    for (const TopWindow &w : windows) {
        if (JwLink::isJwWindow(w)) {
            return w.handle;
        }
    }
    return 0;
}

// A scripted window system for tests.
#include "support/FakeWindowSystem.h"

#include "jwcad/platform/Utf16.h"

#include <algorithm>

std::vector<TopWindow> FakeWindowSystem::topLevelWindows()
{
    // Each call appends its text before returning, so a test can check the order of calls as well
    // as their answers. Returns a copy of the scripted list, so later changes to windows do not
    // alter a list already handed out.
    calls.push_back("topLevelWindows()");
    return windows;
}

bool FakeWindowSystem::isWindow(WindowHandle window)
{
    calls.push_back("isWindow(" + std::to_string(window) + ")");
    // Handle 0 is never a window, even when a scripted entry carries it; any other handle counts
    // only while it appears in windows.
    return window != 0 && std::ranges::any_of(windows, [window](const TopWindow &w) { return w.handle == window; });
}

void FakeWindowSystem::showWindow(WindowHandle window, bool maximised)
{
    calls.push_back("showWindow(" + std::to_string(window) + (maximised ? ",maximised)" : ",normal)"));
}

bool FakeWindowSystem::makeForeground(WindowHandle window)
{
    calls.push_back("makeForeground(" + std::to_string(window) + ")");
    // When foregroundSucceeds is false, foreground keeps its previous value, so a later
    // sendCtrlLetter still targets the window made foreground before.
    if (foregroundSucceeds) {
        foreground = window;
    }
    return foregroundSucceeds;
}

bool FakeWindowSystem::sendCtrlLetter(WindowHandle window, int letter)
{
    calls.push_back("sendCtrlLetter(" + std::to_string(window) + "," + std::to_string(letter) + ")");
    // Letters count from 0 to 25. For example, after makeForeground(7) succeeds,
    // sendCtrlLetter(7,2) is true, while sendCtrlLetter(8,2) and sendCtrlLetter(7,26) are false.
    return window != 0 && window == foreground && letter >= 0 && letter < 26;
}

std::u16string FakeWindowSystem::classesRootDefault(const std::u16string &key)
{
    calls.push_back("classesRootDefault(" + utf8FromUtf16(key) + ")");
    const auto it = classesRoot.find(key);
    // A key that was not scripted gives an empty string.
    return it == classesRoot.end() ? std::u16string() : it->second;
}

bool FakeWindowSystem::shellOpen(const std::u16string &path)
{
    calls.push_back("shellOpen(" + utf8FromUtf16(path) + ")");
    return shellOpens;
}

bool FakeWindowSystem::isEscDown()
{
    calls.push_back("isEscDown()");
    return escDown;
}

std::u16string FakeWindowSystem::toHostPath(const std::u16string &jwPath, WindowHandle jwWindow)
{
    calls.push_back("toHostPath(" + utf8FromUtf16(jwPath) + "," + std::to_string(jwWindow) + ")");
    const auto it = jwToHost.find(jwPath);
    // jwWindow is only recorded. A path without a pair comes back unchanged.
    return it == jwToHost.end() ? jwPath : it->second;
}

std::u16string FakeWindowSystem::toJwPath(const std::u16string &hostPath, WindowHandle jwWindow)
{
    calls.push_back("toJwPath(" + utf8FromUtf16(hostPath) + "," + std::to_string(jwWindow) + ")");
    // This is the reverse lookup: a linear scan over the pairs' values. If two JW paths share a
    // host path, the first in the map's key order wins.
    const auto it = std::ranges::find_if(jwToHost, [&](const auto &pair) { return pair.second == hostPath; });
    return it == jwToHost.end() ? hostPath : it->first;
}

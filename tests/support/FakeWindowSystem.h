// A scripted window system for tests that records every call it receives.
#pragma once

#include "jwcad/platform/WindowSystem.h"

#include <map>
#include <string>
#include <vector>

class FakeWindowSystem : public WindowSystem
{
public:
    // Scripted by the test.
    std::vector<TopWindow> windows;                       // top first; isWindow is true for these handles
    std::map<std::u16string, std::u16string> classesRoot; // key -> default value
    std::map<std::u16string, std::u16string> jwToHost;    // path pairs; other paths map to themselves
    bool foregroundSucceeds = true;
    bool escDown = false;
    bool shellOpens = true; // whether a program is found to open a file

    // Recorded: one entry per call, e.g. "showWindow(7,maximised)", "makeForeground(7)",
    // "sendCtrlLetter(7,2)", "shellOpen(C:\a.txt)", "classesRootDefault(txtfile)", texts in UTF-8.
    std::vector<std::string> calls;
    WindowHandle foreground = 0; // set by a successful makeForeground

    std::vector<TopWindow> topLevelWindows() override;
    bool isWindow(WindowHandle window) override;
    void showWindow(WindowHandle window, bool maximised) override;
    bool makeForeground(WindowHandle window) override;
    // Succeeds only for the window made foreground last; recorded either way.
    bool sendCtrlLetter(WindowHandle window, int letter) override;
    std::u16string classesRootDefault(const std::u16string &key) override;
    bool shellOpen(const std::u16string &path) override;
    bool isEscDown() override;
    std::u16string toHostPath(const std::u16string &jwPath, WindowHandle jwWindow) override;
    std::u16string toJwPath(const std::u16string &hostPath, WindowHandle jwWindow) override;
};

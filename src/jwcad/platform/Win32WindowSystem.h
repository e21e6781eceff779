// The window system on Windows (and under Wine): user32 windows and input, the registry, the shell.
#pragma once

#include "jwcad/platform/WindowSystem.h"

class Win32WindowSystem : public WindowSystem
{
public:
    std::vector<TopWindow> topLevelWindows() override;
    bool isWindow(WindowHandle window) override;
    void showWindow(WindowHandle window, bool maximised) override;
    // Asks for the foreground and waits until the window itself holds it, trying twice.
    bool makeForeground(WindowHandle window) override;
    bool sendCtrlLetter(WindowHandle window, int letter) override;
    std::u16string classesRootDefault(const std::u16string &key) override;
    bool shellOpen(const std::u16string &path) override;
    bool isEscDown() override;
    // Paths have one form on Windows: both return the path unchanged.
    std::u16string toHostPath(const std::u16string &jwPath, WindowHandle jwWindow) override;
    std::u16string toJwPath(const std::u16string &hostPath, WindowHandle jwWindow) override;
};

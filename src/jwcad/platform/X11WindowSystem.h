// The window system on Linux: X11 windows through xcb, Wine's registry files and paths, xdg-open.
//
// Wine's windows are X11 windows; the registry and path forms come from the Wine prefix's files and links.
#pragma once

#include "jwcad/platform/WindowSystem.h"
#include "jwcad/platform/X11Activation.h"
#include "jwcad/platform/X11Connection.h"
#include "jwcad/platform/X11Keyboard.h"
#include "jwcad/platform/X11WindowList.h"

#include <filesystem>

class X11WindowSystem : public WindowSystem
{
public:
    X11WindowSystem();

    std::vector<TopWindow> topLevelWindows() override;
    bool isWindow(WindowHandle window) override;
    void showWindow(WindowHandle window, bool maximised) override;
    bool makeForeground(WindowHandle window) override;
    bool sendCtrlLetter(WindowHandle window, int letter) override;
    // Reads the registry files of the prefix from the environment ($WINEPREFIX, else ~/.wine).
    std::u16string classesRootDefault(const std::u16string &key) override;
    // Hands the path to xdg-open, without a shell; false when xdg-open cannot be started.
    bool shellOpen(const std::u16string &path) override;
    bool isEscDown() override;
    std::u16string toHostPath(const std::u16string &jwPath, WindowHandle jwWindow) override;
    std::u16string toJwPath(const std::u16string &hostPath, WindowHandle jwWindow) override;

private:
    // Whether the handle can name an X11 window and the server answers.
    bool usable(WindowHandle window);
    // The prefix of the Wine process that owns the window (_NET_WM_PID), else the environment's.
    std::filesystem::path prefixOf(WindowHandle window);

    X11Connection m_x;
    X11WindowList m_windows{m_x};
    X11Activation m_activation{m_x, m_windows};
    X11Keyboard m_keyboard{m_x};
};

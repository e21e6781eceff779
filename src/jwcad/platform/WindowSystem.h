// The window-system services k-rondo needs to reach Jw_cad (Qt-free, so every backend builds alone).
//
// Top-level windows, activation, key strokes, the registry's document association, the shell, and path forms.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using WindowHandle = std::uint64_t; // 0 means none

struct TopWindow {
    WindowHandle handle = 0;
    std::u16string title; // at most the first 254 UTF-16 units
    bool hasOwner = false;
    bool visible = false;
};

class WindowSystem
{
public:
    virtual ~WindowSystem() = default;

    // Top-level windows in stacking order, top first.
    virtual std::vector<TopWindow> topLevelWindows() = 0;
    [[nodiscard]] virtual bool isWindow(WindowHandle window) = 0;
    // Shows the window maximised, or in its normal (restored) state.
    virtual void showWindow(WindowHandle window, bool maximised) = 0;
    // Makes the window the foreground window; true once it verifiably has the input focus.
    [[nodiscard]] virtual bool makeForeground(WindowHandle window) = 0;
    // Sends Ctrl down, letter down, letter up, Ctrl up; letter 0 is A, 25 is Z. Sends nothing and
    // returns false when window does not have the input focus.
    [[nodiscard]] virtual bool sendCtrlLetter(WindowHandle window, int letter) = 0;
    // Default value of a key under HKEY_CLASSES_ROOT; "" on any failure. Under Wine it is read from the
    // registry files of the prefix in the environment ($WINEPREFIX, else ~/.wine), without running Wine.
    virtual std::u16string classesRootDefault(const std::u16string &key) = 0;
    // Opens a file or web address with its associated program; false when no program could be started for
    // it (no opener on Linux, no association on Windows) or the path is empty.
    [[nodiscard]] virtual bool shellOpen(const std::u16string &path) = 0;
    // Whether the Esc key is held down at this moment.
    [[nodiscard]] virtual bool isEscDown() = 0;

    // Path forms. Jw_cad's form is what Jw_cad reads (Windows form); the host form is what this process
    // opens. They are the same on Windows; under Wine they map through the prefix of the Jw_cad window
    // (0: the prefix from the environment).
    virtual std::u16string toHostPath(const std::u16string &jwPath, WindowHandle jwWindow) = 0;
    virtual std::u16string toJwPath(const std::u16string &hostPath, WindowHandle jwWindow) = 0;
};

// The backend chosen at build time: Win32 on Windows, X11 elsewhere.
std::unique_ptr<WindowSystem> createWindowSystem();

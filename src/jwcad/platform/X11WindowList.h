// Reads the X11 top-level client windows: stacking order top first, title, owner and visibility.
//
// Also tells whether a window manager is alive.
#pragma once

#include "jwcad/platform/WindowSystem.h"
#include "jwcad/platform/X11Connection.h"

#include <optional>
#include <vector>

class X11WindowList
{
public:
    explicit X11WindowList(X11Connection &x);

    std::vector<TopWindow> topLevelWindows();
    // A manager is alive when the window named by _NET_SUPPORTING_WM_CHECK on the root names itself.
    bool windowManagerAlive();
    // The WM_STATE of a window (0 withdrawn, 1 normal, 3 iconic); empty when it has none.
    std::optional<uint32_t> wmState(xcb_window_t window);
    // Whether window exists and is window itself or one of its descendants holds it.
    bool contains(xcb_window_t window, xcb_window_t inner);

private:
    std::vector<xcb_window_t> managedClients();
    std::vector<xcb_window_t> unmanagedClients();
    std::optional<xcb_window_t> clientInside(xcb_window_t frame);
    std::vector<xcb_window_t> children(xcb_window_t window);
    std::vector<TopWindow> describe(const std::vector<xcb_window_t> &clients);

    X11Connection &m_x;
};

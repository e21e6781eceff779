// Shows, maximises and activates X11 client windows, and waits until the input focus has arrived.
//
// Goes through the window manager when one is alive and directly otherwise.
#pragma once

#include "jwcad/platform/X11Connection.h"
#include "jwcad/platform/X11WindowList.h"

#include <chrono>

class X11Activation
{
public:
    X11Activation(X11Connection &x, X11WindowList &windows);

    void show(xcb_window_t window, bool maximised);
    // Activates window and waits for the input focus, trying twice; true once the focus is in it.
    bool activate(xcb_window_t window);
    // Whether the input focus is window or one of its descendants.
    bool hasFocus(xcb_window_t window);

private:
    void requestActivation(xcb_window_t window);
    void focusDirectly(xcb_window_t window, xcb_timestamp_t time);
    bool supportsTakeFocus(xcb_window_t window);
    bool waitForFocus(xcb_window_t window, std::chrono::milliseconds timeout);

    X11Connection &m_x;
    X11WindowList &m_windows;
};

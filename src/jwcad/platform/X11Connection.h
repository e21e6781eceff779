// One connection to the X server with the atoms the window-system layer uses.
//
// Reconnects after the server went away, and reads the server's clock.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <chrono>
#include <memory>

class X11Connection
{
public:
    X11Connection();
    ~X11Connection();
    X11Connection(const X11Connection &) = delete;
    X11Connection &operator=(const X11Connection &) = delete;

    // True when a working connection exists or could be made now; connects on first use.
    bool ensure();

    xcb_connection_t *xcb() const { return m_connection; }
    xcb_ewmh_connection_t *ewmh() { return &m_ewmh; }
    xcb_window_t root() const { return m_screen->root; }
    const xcb_screen_t &screen() const { return *m_screen; }
    xcb_atom_t wmState() const { return m_wmState; }
    xcb_atom_t wmTakeFocus() const { return m_wmTakeFocus; }

    // The server's current time, read from a property change on a window of our own; XCB_CURRENT_TIME when
    // the server does not answer within the timeout.
    xcb_timestamp_t serverTime(std::chrono::milliseconds timeout = std::chrono::milliseconds(200));

private:
    // Waits at most timeout for the next event of this connection; null when none came.
    std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> waitForEvent(std::chrono::milliseconds timeout);
    bool connect();
    void disconnect();
    xcb_atom_t intern(const char *name);

    xcb_connection_t *m_connection = nullptr;
    xcb_ewmh_connection_t m_ewmh{};
    bool m_ewmhReady = false;
    const xcb_screen_t *m_screen = nullptr;
    xcb_atom_t m_wmState = XCB_ATOM_NONE;
    xcb_atom_t m_wmTakeFocus = XCB_ATOM_NONE;
    xcb_window_t m_clockWindow = XCB_WINDOW_NONE;
};

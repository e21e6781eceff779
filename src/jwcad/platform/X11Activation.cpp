// Shows, restores, maximises and activates X11 client windows.
#include "jwcad/platform/X11Activation.h"

#include <xcb/xcb_icccm.h>

#include <cstdlib>
#include <thread>

namespace {

// This is the EWMH source indication for a pager. wmStateIconic is the ICCCM WM_STATE of a
// minimised window.
constexpr uint32_t sourcePager = 2;
constexpr uint32_t wmStateIconic = 3;
constexpr auto focusTimeout = std::chrono::milliseconds(1000);
constexpr auto takeFocusTimeout = std::chrono::milliseconds(300);
constexpr auto focusPoll = std::chrono::milliseconds(2);

} // namespace

// Stores references only, so the connection and the window list must outlive this object.
X11Activation::X11Activation(X11Connection &x, X11WindowList &windows) : m_x(x), m_windows(windows) {}

void X11Activation::show(xcb_window_t window, bool maximised)
{
    xcb_connection_t *c = m_x.xcb();
    // With no window manager running, nothing handles EWMH requests. The window is mapped
    // directly, and when maximised it is resized to cover the screen from the origin.
    if (!m_windows.windowManagerAlive()) {
        xcb_map_window(c, window);
        if (maximised) {
            const uint32_t geometry[] = {0, 0, m_x.screen().width_in_pixels, m_x.screen().height_in_pixels};
            xcb_configure_window(c, window,
                                 XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                     XCB_CONFIG_WINDOW_HEIGHT,
                                 geometry);
        }
        xcb_flush(c);
        return;
    }
    if (m_windows.wmState(window) == wmStateIconic) {
        // A map request of a minimised client asks the manager to restore it.
        xcb_map_window(c, window);
    }
    xcb_ewmh_connection_t *ewmh = m_x.ewmh();
    // A single request adds, or removes, both the vertical and the horizontal maximised states
    // together.
    xcb_ewmh_request_change_wm_state(ewmh, 0, window, maximised ? XCB_EWMH_WM_STATE_ADD : XCB_EWMH_WM_STATE_REMOVE,
                                     ewmh->_NET_WM_STATE_MAXIMIZED_VERT, ewmh->_NET_WM_STATE_MAXIMIZED_HORZ,
                                     static_cast<xcb_ewmh_client_source_type_t>(sourcePager));
    xcb_flush(c);
}

bool X11Activation::activate(xcb_window_t window)
{
    // Each attempt sends a fresh request and waits up to one second for the focus.
    for (int attempt = 0; attempt < 2; ++attempt) {
        requestActivation(window);
        if (waitForFocus(window, focusTimeout)) {
            return true;
        }
    }
    return false;
}

void X11Activation::requestActivation(xcb_window_t window)
{
    // The request carries the current server time as its timestamp.
    const xcb_timestamp_t time = m_x.serverTime();
    if (m_windows.windowManagerAlive()) {
        xcb_ewmh_connection_t *ewmh = m_x.ewmh();
        xcb_window_t active = XCB_WINDOW_NONE;
        // If this reply fails, active stays XCB_WINDOW_NONE and is sent as the requestor's
        // currently active window.
        xcb_ewmh_get_active_window_reply(ewmh, xcb_ewmh_get_active_window(ewmh, 0), &active, nullptr);
        xcb_ewmh_request_change_active_window(ewmh, 0, window, static_cast<xcb_ewmh_client_source_type_t>(sourcePager),
                                              time, active);
    } else {
        focusDirectly(window, time);
    }
    xcb_flush(m_x.xcb());
}

// Without a manager: map, raise, and offer the focus to a client that takes it itself (Wine does: it
// activates the window on its side first, then sets the focus). Only when it has not taken the focus after a
// while is it set from here; setting it at once lets keys arrive before Wine has switched its own active
// window, and Wine then drops them.
void X11Activation::focusDirectly(xcb_window_t window, xcb_timestamp_t time)
{
    xcb_connection_t *c = m_x.xcb();
    xcb_map_window(c, window);
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    // Raises the window above its siblings before offering it the focus.
    xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    if (supportsTakeFocus(window)) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_x.ewmh()->WM_PROTOCOLS;
        // This is an ICCCM WM_TAKE_FOCUS message: data32[0] holds the protocol atom and data32[1]
        // the timestamp. An empty event mask sends it to the client that created the window.
        message.data.data32[0] = m_x.wmTakeFocus();
        message.data.data32[1] = time;
        xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
        xcb_flush(c);
        if (waitForFocus(window, takeFocusTimeout)) {
            return;
        }
    }
    // This is reached when the client does not take the focus itself in time, or lacks
    // WM_TAKE_FOCUS. The focus reverts to the parent if the window goes away.
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, window, time);
}

bool X11Activation::supportsTakeFocus(xcb_window_t window)
{
    xcb_icccm_get_wm_protocols_reply_t protocols{};
    const xcb_atom_t wmProtocols = m_x.ewmh()->WM_PROTOCOLS;
    if (!xcb_icccm_get_wm_protocols_reply(m_x.xcb(), xcb_icccm_get_wm_protocols(m_x.xcb(), window, wmProtocols),
                                          &protocols, nullptr)) {
        return false;
    }
    bool found = false;
    for (uint32_t i = 0; i < protocols.atoms_len; ++i) {
        // Scans every atom in the list, and then wipe frees the reply.
        found = found || protocols.atoms[i] == m_x.wmTakeFocus();
    }
    xcb_icccm_get_wm_protocols_reply_wipe(&protocols);
    return found;
}

bool X11Activation::hasFocus(xcb_window_t window)
{
    xcb_get_input_focus_reply_t *reply = xcb_get_input_focus_reply(m_x.xcb(), xcb_get_input_focus(m_x.xcb()), nullptr);
    // A failed reply is treated as no focus at all.
    const xcb_window_t focus = reply ? reply->focus : xcb_window_t{XCB_WINDOW_NONE};
    std::free(reply);
    // Neither None nor PointerRoot counts. Whether the focus window belongs to the target is left
    // to m_windows.contains.
    return focus != XCB_WINDOW_NONE && focus != XCB_INPUT_FOCUS_POINTER_ROOT && m_windows.contains(window, focus);
}

bool X11Activation::waitForFocus(xcb_window_t window, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!hasFocus(window)) {
        // Polling also stops on a broken connection, since no later reply could report the focus.
        if (std::chrono::steady_clock::now() >= deadline || xcb_connection_has_error(m_x.xcb())) {
            return false;
        }
        std::this_thread::sleep_for(focusPoll);
    }
    return true;
}

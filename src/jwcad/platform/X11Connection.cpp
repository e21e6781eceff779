// One connection to the X server with the atoms the window-system layer uses.
#include "jwcad/platform/X11Connection.h"

#include <cstdlib>
#include <cstring>
#include <poll.h>

X11Connection::X11Connection() = default;

X11Connection::~X11Connection()
{
    // The destructor hands all teardown to disconnect, so the EWMH tables are released before the
    // connection they were read through.
    disconnect();
}

bool X11Connection::ensure()
{
    // An xcb connection that has once failed stays failed, so it is dropped and a new one is made;
    // a working one is reused as is.
    if (m_connection && !xcb_connection_has_error(m_connection)) {
        return true;
    }
    disconnect();
    return connect();
}

bool X11Connection::connect()
{
    int screenNumber = 0;
    // A null display name makes xcb read DISPLAY and set screenNumber from it. The returned object
    // must be released even on error, which disconnect does because m_connection is then non-null.
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m_connection)) {
        disconnect();
        return false;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    // Steps through the roots to the display's screen; a screen number beyond the list leaves
    // it.rem at 0, which fails the connection.
    for (int i = 0; i < screenNumber && it.rem; ++i) {
        xcb_screen_next(&it);
    }
    if (!it.rem) {
        disconnect();
        return false;
    }
    m_screen = it.data;
    xcb_intern_atom_cookie_t *cookies = xcb_ewmh_init_atoms(m_connection, &m_ewmh);
    m_ewmhReady = xcb_ewmh_init_atoms_replies(&m_ewmh, cookies, nullptr);
    m_wmState = intern("WM_STATE");
    m_wmTakeFocus = intern("WM_TAKE_FOCUS");
    // Any missing atom fails the whole connection, so after ensure() returns true all of ewmh(),
    // wmState() and wmTakeFocus() hold real atoms.
    if (!m_ewmhReady || m_wmState == XCB_ATOM_NONE || m_wmTakeFocus == XCB_ATOM_NONE) {
        disconnect();
        return false;
    }
    // A 1×1 input-only window at (-1,-1) that selects only property changes; serverTime touches
    // its property to learn the server's clock.
    m_clockWindow = xcb_generate_id(m_connection);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_clockWindow, root(), -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    return true;
}

void X11Connection::disconnect()
{
    // Resets every pointer and flag, so calling disconnect twice, or before any connect, does
    // nothing harmful.
    if (m_ewmhReady) {
        xcb_ewmh_connection_wipe(&m_ewmh);
        m_ewmhReady = false;
    }
    if (m_connection) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
    }
    m_screen = nullptr;
    m_clockWindow = XCB_WINDOW_NONE;
}

xcb_atom_t X11Connection::intern(const char *name)
{
    const auto cookie = xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(m_connection, cookie, nullptr);
    // A failed request gives no reply and so XCB_ATOM_NONE, which connect treats as failure.
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>
X11Connection::waitForEvent(std::chrono::milliseconds timeout)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Queued events are returned before the socket is waited on. With a zero timeout the call
        // returns a queued event or null at once and never reaches poll.
        if (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            return {event, &std::free};
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(m_connection)) {
            return {nullptr, &std::free};
        }
        pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        // poll's result is ignored: an interrupted or early wake-up just loops, and the remaining
        // time is worked out again.
        poll(&fd, 1, static_cast<int>(left.count()));
    }
}

xcb_timestamp_t X11Connection::serverTime(std::chrono::milliseconds timeout)
{
    // Drains events already queued, so an old PropertyNotify for the clock window is not taken as
    // the answer to this request.
    while (auto stale = waitForEvent(std::chrono::milliseconds(0))) {
    }
    // Appending zero bytes leaves the property as it was, but the server still sends a
    // PropertyNotify stamped with its current time.
    xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_clockWindow, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(m_connection);
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        auto event = waitForEvent(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
        // Masking with 0x7F clears the bit that marks events sent by SendEvent; every other event
        // read here is discarded.
        if (event && (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
            const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event.get());
            if (notify->window == m_clockWindow) {
                return notify->time;
            }
        }
    }
    return XCB_CURRENT_TIME;
}

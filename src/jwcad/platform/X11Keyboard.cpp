// Synthesises key strokes with XTest by keysym, and reads key states.
#include "jwcad/platform/X11Keyboard.h"

#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr xcb_keysym_t keysymControlL = 0xFFE3;
constexpr xcb_keysym_t keysymLowerA = 0x61;

using SymbolsPtr = std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)>;

} // namespace

X11Keyboard::X11Keyboard(X11Connection &x) : m_x(x) {}

// The key that types keysym unshifted; the map is read anew on each use, so a layout switched while
// k-rondo runs is followed.
xcb_keycode_t X11Keyboard::keycodeFor(xcb_key_symbols_t *symbols, xcb_keysym_t keysym)
{
    // The returned array ends with XCB_NO_SYMBOL or is null, and must be freed. Only a keycode
    // whose column 0 gives the keysym is taken, so a key that types it only with Shift is not
    // used.
    xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, keysym);
    xcb_keycode_t found = XCB_NO_SYMBOL;
    for (xcb_keycode_t *code = codes; code && *code != XCB_NO_SYMBOL && found == XCB_NO_SYMBOL; ++code) {
        if (xcb_key_symbols_get_keysym(symbols, *code, 0) == keysym) {
            found = *code;
        }
    }
    std::free(codes);
    return found;
}

bool X11Keyboard::sendCtrlLetter(int letter)
{
    xcb_connection_t *c = m_x.xcb();
    const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(c, &xcb_test_id);
    // Letters outside 0..25, or a server without XTest, fail before any key map is read.
    if (letter < 0 || letter > 25 || !xtest || !xtest->present) {
        return false;
    }
    SymbolsPtr symbols(xcb_key_symbols_alloc(c), &xcb_key_symbols_free);
    const xcb_keycode_t control = keycodeFor(symbols.get(), keysymControlL);
    // The keysyms for a..z are consecutive, so letter 2 gives 0x61 + 2, the keysym of c.
    const xcb_keycode_t key = keycodeFor(symbols.get(), keysymLowerA + static_cast<xcb_keysym_t>(letter));
    if (control == XCB_NO_SYMBOL || key == XCB_NO_SYMBOL) {
        return false;
    }
    // No time, window or position is given, so the server sends each fake key to the window that
    // holds the input focus.
    const auto fake = [c](uint8_t type, xcb_keycode_t code) {
        xcb_test_fake_input(c, type, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    };
    fake(XCB_KEY_PRESS, control);
    fake(XCB_KEY_PRESS, key);
    fake(XCB_KEY_RELEASE, key);
    fake(XCB_KEY_RELEASE, control);
    // Fake input requests get no reply, so a GetInputFocus round trip waits until the server has
    // handled all four; its reply is freed unread.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return !xcb_connection_has_error(c);
}

bool X11Keyboard::isDown(xcb_keysym_t keysym)
{
    xcb_connection_t *c = m_x.xcb();
    SymbolsPtr symbols(xcb_key_symbols_alloc(c), &xcb_key_symbols_free);
    xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols.get(), keysym);
    xcb_query_keymap_reply_t *keymap = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr);
    bool down = false;
    // The keymap has one bit per keycode: keycode 9 is bit 1 of byte 1. Any key that types the
    // keysym being down is enough, and a missing keymap or keysym gives false.
    for (xcb_keycode_t *code = codes; keymap && code && *code != XCB_NO_SYMBOL; ++code) {
        down = down || (keymap->keys[*code / 8] & (1 << (*code % 8)));
    }
    std::free(keymap);
    std::free(codes);
    return down;
}

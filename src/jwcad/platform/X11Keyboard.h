// Synthesises key strokes with XTest by keysym through the keyboard map in force, and reads key states.
#pragma once

#include "jwcad/platform/X11Connection.h"

#include <xcb/xcb_keysyms.h>

class X11Keyboard
{
public:
    explicit X11Keyboard(X11Connection &x);

    // Ctrl down, letter down, letter up, Ctrl up for letter 0..25 (the keys that type a..z in the current
    // layout), then a round trip so that the server has taken them before the caller goes on. False when
    // XTest is missing or the layout has no such key.
    bool sendCtrlLetter(int letter);
    // Whether a key that types the keysym is down.
    bool isDown(xcb_keysym_t keysym);

private:
    xcb_keycode_t keycodeFor(xcb_key_symbols_t *symbols, xcb_keysym_t keysym);

    X11Connection &m_x;
};

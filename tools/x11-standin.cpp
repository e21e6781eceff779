// An X11 stand-in window for tests that logs every key press it receives.
//
// It carries a given title and writes one line per key, flushed at once.
//
//   krondo-x11-standin --title TITLE --log FILE [--owned TITLE] [--iconic]
//
//   --title   the window's title (_NET_WM_NAME in UTF-8; WM_NAME too when it is ASCII)
//   --log     the file that receives the log lines (appended to)
//   --owned   also opens a second window with this title, transient for the first (an owned window)
//   --iconic  asks to start minimised
//
// Log lines: "ctrl+c" for c with Ctrl held, "key a" for a alone (the letter the pressed key types unshifted
// in the keyboard layout in force, or the keysym in hex when it is not a printable character); the owned
// window's lines begin with "owned ". Presses of modifier keys alone are not logged. Once its windows
// exist, the program prints "ready MAIN [OWNED]" (window ids in decimal) on standard output. It handles
// WM_TAKE_FOCUS and WM_DELETE_WINDOW, and ends when its connection to the server closes.
#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>
#include <xcb/xcb_keysyms.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

struct Options {
    std::string title;
    std::string logPath;
    std::string ownedTitle;
    bool iconic = false;
};

bool parse(int argc, char **argv, Options &options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--title" && hasValue) {
            options.title = argv[++i];
        } else if (arg == "--log" && hasValue) {
            options.logPath = argv[++i];
        } else if (arg == "--owned" && hasValue) {
            options.ownedTitle = argv[++i];
        } else if (arg == "--iconic") {
            options.iconic = true;
        } else {
            return false;
        }
    }
    return !options.logPath.empty();
}

xcb_atom_t intern(xcb_connection_t *c, const char *name)
{
    auto *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

struct Atoms {
    xcb_atom_t protocols, deleteWindow, takeFocus, netWmName, utf8, netWmPid;
};

bool isAscii(const std::string &text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

xcb_window_t createWindow(xcb_connection_t *c, const xcb_screen_t *screen, const Atoms &atoms, const std::string &title,
                          xcb_window_t owner, bool iconic)
{
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_FOCUS_CHANGE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 40, 40, 240, 120, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atoms.netWmName, atoms.utf8, 8,
                        static_cast<uint32_t>(title.size()), title.data());
    if (isAscii(title)) {
        xcb_icccm_set_wm_name(c, window, XCB_ATOM_STRING, 8, static_cast<uint32_t>(title.size()), title.data());
    }
    xcb_atom_t protocols[] = {atoms.deleteWindow, atoms.takeFocus};
    xcb_icccm_set_wm_protocols(c, window, atoms.protocols, 2, protocols);
    xcb_icccm_wm_hints_t hints{};
    xcb_icccm_wm_hints_set_input(&hints, 1);
    if (iconic) {
        xcb_icccm_wm_hints_set_iconic(&hints);
    } else {
        xcb_icccm_wm_hints_set_normal(&hints);
    }
    xcb_icccm_set_wm_hints(c, window, &hints);
    const uint32_t pid = static_cast<uint32_t>(getpid());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atoms.netWmPid, XCB_ATOM_CARDINAL, 32, 1, &pid);
    if (owner != XCB_WINDOW_NONE) {
        xcb_icccm_set_wm_transient_for(c, window, owner);
    }
    xcb_map_window(c, window);
    return window;
}

bool isModifier(xcb_keysym_t keysym)
{
    return keysym >= 0xFFE1 && keysym <= 0xFFEE;
}

void logKey(FILE *log, xcb_key_symbols_t *symbols, const xcb_key_press_event_t &press, bool owned)
{
    const xcb_keysym_t keysym = xcb_key_symbols_get_keysym(symbols, press.detail, 0);
    if (isModifier(keysym)) {
        return;
    }
    char name[16];
    if (keysym >= 0x20 && keysym < 0x7F) {
        std::snprintf(name, sizeof name, "%c", static_cast<char>(keysym));
    } else {
        std::snprintf(name, sizeof name, "0x%x", static_cast<unsigned>(keysym));
    }
    std::fprintf(log, "%s%s%s\n", owned ? "owned " : "", (press.state & XCB_MOD_MASK_CONTROL) ? "ctrl+" : "key ", name);
    std::fflush(log);
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s --title TITLE --log FILE [--owned TITLE] [--iconic]\n", argv[0]);
        return 2;
    }
    FILE *log = std::fopen(options.logPath.c_str(), "a");
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (!log || xcb_connection_has_error(c)) {
        std::fprintf(stderr, "cannot open the log file or the X display\n");
        return 1;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const Atoms atoms{intern(c, "WM_PROTOCOLS"), intern(c, "WM_DELETE_WINDOW"), intern(c, "WM_TAKE_FOCUS"),
                      intern(c, "_NET_WM_NAME"), intern(c, "UTF8_STRING"),      intern(c, "_NET_WM_PID")};
    const xcb_window_t main = createWindow(c, screen, atoms, options.title, XCB_WINDOW_NONE, options.iconic);
    const xcb_window_t owned = options.ownedTitle.empty()
                                   ? xcb_window_t{XCB_WINDOW_NONE}
                                   : createWindow(c, screen, atoms, options.ownedTitle, main, false);
    xcb_flush(c);
    std::printf("ready %u", main);
    if (owned != XCB_WINDOW_NONE) {
        std::printf(" %u", owned);
    }
    std::printf("\n");
    std::fflush(stdout);

    xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(c);
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        switch (event->response_type & 0x7F) {
        case XCB_KEY_PRESS: {
            const auto *press = reinterpret_cast<xcb_key_press_event_t *>(event);
            logKey(log, symbols, *press, press->event == owned);
            break;
        }
        case XCB_MAPPING_NOTIFY:
            xcb_refresh_keyboard_mapping(symbols, reinterpret_cast<xcb_mapping_notify_event_t *>(event));
            break;
        case XCB_CLIENT_MESSAGE: {
            const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
            if (message->type == atoms.protocols && message->data.data32[0] == atoms.takeFocus) {
                xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, message->window, message->data.data32[1]);
                xcb_flush(c);
            } else if (message->type == atoms.protocols && message->data.data32[0] == atoms.deleteWindow) {
                std::free(event);
                xcb_key_symbols_free(symbols);
                xcb_disconnect(c);
                return 0;
            }
            break;
        }
        default: break;
        }
        std::free(event);
    }
    xcb_key_symbols_free(symbols);
    xcb_disconnect(c);
    std::fclose(log);
    return 0;
}

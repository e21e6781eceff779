// Reads the X11 top-level client windows.
//
// Every step sends its requests for all windows first and then collects the replies, so a list of hundreds
// of windows costs a handful of round trips.
#include "jwcad/platform/X11WindowList.h"

#include "jwcad/platform/Utf16.h"

#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

// firstUnits cuts every title to this many UTF-16 units.
constexpr std::size_t maxTitleUnits = 254;
// Enough 32-bit units for more than 254 UTF-16 units of any UTF-8 title.
constexpr uint32_t titleLength = 256;
constexpr uint32_t wmStateIconic = 3;
constexpr uint32_t wmStateNormal = 1;

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Ties a reply to free; a null reply stays null, so each use still checks it.
template <typename T> Reply<T> own(T *reply)
{
    return Reply<T>(reply, &std::free);
}

std::string_view propertyBytes(const xcb_get_property_reply_t *reply)
{
    // Only 8-bit data is taken. A missing property or one of another format gives an empty view,
    // which describe treats as having no UTF-8 title.
    if (!reply || reply->format != 8) {
        return {};
    }
    return {static_cast<const char *>(xcb_get_property_value(reply)),
            static_cast<std::size_t>(xcb_get_property_value_length(reply))};
}

std::optional<uint32_t> firstCard32(const xcb_get_property_reply_t *reply)
{
    // The value length is in bytes, so fewer than 4 means not even one 32-bit item.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply) < 4) {
        return std::nullopt;
    }
    return *static_cast<const uint32_t *>(xcb_get_property_value(reply));
}

// WM_NAME in Latin-1 (STRING), or COMPOUND_TEXT when it holds plain ASCII only.
std::u16string legacyTitle(const xcb_get_property_reply_t *reply)
{
    const std::string_view bytes = propertyBytes(reply);
    std::u16string title;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // reply is only read inside the loop, which runs only when there were bytes, so a null
        // reply gives an empty title. In types other than STRING, a byte of 0x80 or more, or an
        // ESC, means text beyond ASCII, and the whole title is dropped.
        if (reply->type != XCB_ATOM_STRING && (byte >= 0x80 || byte == 0x1B)) {
            return {};
        }
        title += static_cast<char16_t>(byte);
    }
    return title;
}

bool isVisible(std::optional<uint32_t> state, uint8_t mapState)
{
    // Iconic windows count as visible, WM_STATE 0 counts as hidden, and a window with no WM_STATE
    // falls back to its map state.
    if (state == wmStateIconic) {
        return true;
    }
    if (state && *state != wmStateNormal) {
        return false;
    }
    return mapState != XCB_MAP_STATE_UNMAPPED;
}

} // namespace

X11WindowList::X11WindowList(X11Connection &x) : m_x(x) {}

bool X11WindowList::windowManagerAlive()
{
    xcb_ewmh_connection_t *ewmh = m_x.ewmh();
    xcb_window_t check = XCB_WINDOW_NONE;
    // The first read finds the check window named on the root. The second, on that window itself,
    // must name the same window, so a property left over from a manager that is gone does not
    // count.
    if (!xcb_ewmh_get_supporting_wm_check_reply(ewmh, xcb_ewmh_get_supporting_wm_check(ewmh, m_x.root()), &check,
                                                nullptr)) {
        return false;
    }
    xcb_window_t self = XCB_WINDOW_NONE;
    return xcb_ewmh_get_supporting_wm_check_reply(ewmh, xcb_ewmh_get_supporting_wm_check(ewmh, check), &self,
                                                  nullptr) &&
           self == check;
}

std::optional<uint32_t> X11WindowList::wmState(xcb_window_t window)
{
    // Asks only for a property of type WM_STATE, two 32-bit items long; the state is the first
    // item.
    const auto cookie = xcb_get_property(m_x.xcb(), 0, window, m_x.wmState(), m_x.wmState(), 0, 2);
    auto reply = own(xcb_get_property_reply(m_x.xcb(), cookie, nullptr));
    return firstCard32(reply.get());
}

std::vector<xcb_window_t> X11WindowList::children(xcb_window_t window)
{
    // The X server lists children bottom of the stack first; a failed query gives an empty list.
    auto reply = own(xcb_query_tree_reply(m_x.xcb(), xcb_query_tree(m_x.xcb(), window), nullptr));
    if (!reply) {
        return {};
    }
    const xcb_window_t *first = xcb_query_tree_children(reply.get());
    return {first, first + xcb_query_tree_children_length(reply.get())};
}

bool X11WindowList::contains(xcb_window_t window, xcb_window_t inner)
{
    // Each step up costs one round trip; 64 steps bound the walk. It stops with false once inner's
    // parent is the root or inner no longer exists.
    for (int depth = 0; inner != XCB_WINDOW_NONE && depth < 64; ++depth) {
        if (inner == window) {
            return true;
        }
        auto reply = own(xcb_query_tree_reply(m_x.xcb(), xcb_query_tree(m_x.xcb(), inner), nullptr));
        if (!reply || reply->parent == reply->root) {
            return false;
        }
        inner = reply->parent;
    }
    return false;
}

std::vector<xcb_window_t> X11WindowList::managedClients()
{
    xcb_ewmh_connection_t *ewmh = m_x.ewmh();
    xcb_ewmh_get_windows_reply_t list{};
    // _NET_CLIENT_LIST_STACKING lists bottom first, so the copy is reversed to put the top window
    // first; the reply is freed only after the copy.
    if (!xcb_ewmh_get_client_list_stacking_reply(ewmh, xcb_ewmh_get_client_list_stacking(ewmh, 0), &list, nullptr)) {
        return {};
    }
    std::vector<xcb_window_t> clients(list.windows, list.windows + list.windows_len);
    std::ranges::reverse(clients);
    xcb_ewmh_get_windows_reply_wipe(&list);
    return clients;
}

// Without a manager: the root's children, top first, skipping override-redirect windows. A child with
// WM_STATE is a client; a mapped child without it is either a frame left by a manager (its client is the
// descendant with WM_STATE) or, with no manager ever, a client itself. Unmapped children without WM_STATE
// are helper windows.
std::vector<xcb_window_t> X11WindowList::unmanagedClients()
{
    std::vector<xcb_window_t> top = children(m_x.root());
    std::ranges::reverse(top);
    xcb_connection_t *c = m_x.xcb();
    std::vector<xcb_get_window_attributes_cookie_t> attributes;
    std::vector<xcb_get_property_cookie_t> states;
    // All requests are sent before any reply is read, and the replies are then read in the same
    // order by index.
    for (const xcb_window_t w : top) {
        attributes.push_back(xcb_get_window_attributes(c, w));
        states.push_back(xcb_get_property(c, 0, w, m_x.wmState(), m_x.wmState(), 0, 2));
    }
    std::vector<xcb_window_t> clients;
    for (std::size_t i = 0; i < top.size(); ++i) {
        auto attr = own(xcb_get_window_attributes_reply(c, attributes[i], nullptr));
        auto state = own(xcb_get_property_reply(c, states[i], nullptr));
        // A window that vanished gives no attributes and is skipped like an override-redirect one;
        // both replies are still freed by own.
        if (!attr || attr->override_redirect) {
            continue;
        }
        if (firstCard32(state.get())) {
            clients.push_back(top[i]);
        } else if (attr->map_state != XCB_MAP_STATE_UNMAPPED) {
            // A frame with no WM_STATE window within three levels below it is listed itself.
            clients.push_back(clientInside(top[i]).value_or(top[i]));
        }
    }
    return clients;
}

// The first descendant with WM_STATE, searched level by level up to three levels down.
std::optional<xcb_window_t> X11WindowList::clientInside(xcb_window_t frame)
{
    std::vector<xcb_window_t> level{frame};
    xcb_connection_t *c = m_x.xcb();
    // Breadth-first search: one level at a time gathers all the children, one round trip each,
    // then asks for their WM_STATE in one batch. For frame, decoration and client, depth 0 checks
    // the decoration, and depth 1 finds the client.
    for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
        std::vector<xcb_window_t> next;
        for (const xcb_window_t w : level) {
            const auto kids = children(w);
            next.insert(next.end(), kids.begin(), kids.end());
        }
        std::vector<xcb_get_property_cookie_t> states;
        for (const xcb_window_t w : next) {
            states.push_back(xcb_get_property(c, 0, w, m_x.wmState(), m_x.wmState(), 0, 2));
        }
        std::optional<xcb_window_t> found;
        for (std::size_t i = 0; i < next.size(); ++i) {
            auto state = own(xcb_get_property_reply(c, states[i], nullptr));
            // Every reply is collected even after a match, so none stays pending on the
            // connection; the first match in list order wins.
            if (firstCard32(state.get()) && !found) {
                found = next[i];
            }
        }
        if (found) {
            return found;
        }
        level = std::move(next);
    }
    return std::nullopt;
}

std::vector<TopWindow> X11WindowList::describe(const std::vector<xcb_window_t> &clients)
{
    xcb_connection_t *c = m_x.xcb();
    // _NET_WM_NAME is asked for only as UTF8_STRING; titleLength counts 32-bit units, so up to
    // 1024 bytes come back.
    const xcb_atom_t netWmName = m_x.ewmh()->_NET_WM_NAME;
    const xcb_atom_t utf8 = m_x.ewmh()->UTF8_STRING;
    struct Cookies {
        xcb_get_property_cookie_t netName, name, transient, state;
        xcb_get_window_attributes_cookie_t attributes;
    };
    std::vector<Cookies> cookies;
    cookies.reserve(clients.size());
    for (const xcb_window_t w : clients) {
        // Five requests per window are all sent before the first reply is awaited.
        cookies.push_back({xcb_get_property(c, 0, w, netWmName, utf8, 0, titleLength),
                           xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, titleLength),
                           xcb_get_property(c, 0, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
                           xcb_get_property(c, 0, w, m_x.wmState(), m_x.wmState(), 0, 2),
                           xcb_get_window_attributes(c, w)});
    }
    std::vector<TopWindow> windows;
    windows.reserve(clients.size());
    for (std::size_t i = 0; i < clients.size(); ++i) {
        auto netName = own(xcb_get_property_reply(c, cookies[i].netName, nullptr));
        auto name = own(xcb_get_property_reply(c, cookies[i].name, nullptr));
        auto transient = own(xcb_get_property_reply(c, cookies[i].transient, nullptr));
        auto state = own(xcb_get_property_reply(c, cookies[i].state, nullptr));
        auto attr = own(xcb_get_window_attributes_reply(c, cookies[i].attributes, nullptr));
        // All five replies have been read by now, so skipping a window that vanished leaves
        // nothing pending.
        if (!attr) {
            continue;
        }
        TopWindow window;
        window.handle = clients[i];
        const std::string_view utf8Title = propertyBytes(netName.get());
        // A non-empty _NET_WM_NAME wins; otherwise WM_NAME is used, and either one is cut to
        // maxTitleUnits.
        window.title =
            firstUnits(utf8Title.empty() ? legacyTitle(name.get()) : utf16FromUtf8(utf8Title), maxTitleUnits);
        // A window has an owner only when WM_TRANSIENT_FOR names a real window; a missing property
        // or None gives false.
        window.hasOwner = firstCard32(transient.get()).value_or(XCB_WINDOW_NONE) != XCB_WINDOW_NONE;
        window.visible = isVisible(firstCard32(state.get()), attr->map_state);
        windows.push_back(std::move(window));
    }
    return windows;
}

std::vector<TopWindow> X11WindowList::topLevelWindows()
{
    // Uses the manager's stacking list when a manager is alive, and otherwise searches the root's
    // children.
    return describe(windowManagerAlive() ? managedClients() : unmanagedClients());
}

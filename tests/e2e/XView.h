// What the window manager says about a program's windows, read on a connection of the test's own: client
// list, titles, frame positions, states and allowed actions; and what a user does through it: move, close.
#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

class XView
{
public:
    XView() : m_c(xcb_connect(nullptr, nullptr)) { m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root; }
    ~XView() { xcb_disconnect(m_c); }
    XView(const XView &) = delete;
    XView &operator=(const XView &) = delete;

    // The managed client window titled title, or 0.
    xcb_window_t find(const QString &title)
    {
        for (const uint32_t w : property(m_root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW))
            if (name(w) == title)
                return w;
        return 0;
    }
    bool listed(xcb_window_t w) { return property(m_root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW).contains(w); }
    // Top-left corner of the window's frame on the screen; (-1, -1) until the manager has framed it.
    QPoint frame(xcb_window_t w)
    {
        const QList<uint32_t> extents = property(w, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
        auto *t = xcb_translate_coordinates_reply(m_c, xcb_translate_coordinates(m_c, w, m_root, 0, 0), nullptr);
        QPoint p(-1, -1);
        if (t && extents.size() == 4)
            p = QPoint(t->dst_x - int(extents.at(0)), t->dst_y - int(extents.at(2)));
        free(t);
        return p;
    }
    bool above(xcb_window_t w)
    {
        return property(w, "_NET_WM_STATE", XCB_ATOM_ATOM).contains(atom("_NET_WM_STATE_ABOVE"));
    }
    // Names of the actions the manager allows on the window.
    QStringList allowedActions(xcb_window_t w)
    {
        QStringList names;
        for (const uint32_t a : property(w, "_NET_WM_ALLOWED_ACTIONS", XCB_ATOM_ATOM)) {
            auto *r = xcb_get_atom_name_reply(m_c, xcb_get_atom_name(m_c, a), nullptr);
            if (r)
                names.append(QString::fromLatin1(xcb_get_atom_name_name(r), xcb_get_atom_name_name_length(r)));
            free(r);
        }
        return names;
    }
    // The Motif hints the program set: flags, functions, decorations, input mode, status.
    QList<uint32_t> motifHints(xcb_window_t w) { return property(w, "_MOTIF_WM_HINTS", atom("_MOTIF_WM_HINTS")); }
    // What a pager or the user's drag does: the manager moves the frame to p.
    void moveFrame(xcb_window_t w, QPoint p)
    {
        const uint32_t northWestFromPager = 1 | (1 << 8) | (1 << 9) | (2 << 12);
        send(w, "_NET_MOVERESIZE_WINDOW", {northWestFromPager, uint32_t(p.x()), uint32_t(p.y()), 0, 0});
    }
    // The close box: the manager asks the program to close the window.
    void close(xcb_window_t w) { send(w, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, 2, 0, 0, 0}); }

private:
    xcb_atom_t atom(const char *name)
    {
        auto *r = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    }
    QList<uint32_t> property(xcb_window_t w, const char *name, xcb_atom_t type)
    {
        auto *r = xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, w, atom(name), type, 0, 1024), nullptr);
        QList<uint32_t> values;
        if (r && r->format == 32) {
            const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(r));
            values = QList<uint32_t>(v, v + xcb_get_property_value_length(r) / 4);
        }
        free(r);
        return values;
    }
    QString name(xcb_window_t w)
    {
        const xcb_atom_t utf8 = atom("UTF8_STRING");
        auto *r = xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, w, atom("_NET_WM_NAME"), utf8, 0, 256), nullptr);
        QString text;
        if (r)
            text = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(r)),
                                     xcb_get_property_value_length(r));
        free(r);
        return text;
    }
    void send(xcb_window_t w, const char *type, const std::array<uint32_t, 5> &data)
    {
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = w;
        e.type = atom(type);
        std::copy(data.begin(), data.end(), e.data.data32);
        xcb_send_event(m_c, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&e));
        xcb_flush(m_c);
    }

    xcb_connection_t *m_c;
    xcb_window_t m_root;
};

// End to end: the real program's windows under a window manager: where they open after restarts, and the
// stay-on-top state that a modal dialog drops and restores on the same native window.
#include "E2eFixture.h"

#include "common/IniDocument.h"
#include "common/TextFile.h"

#include <QDir>
#include <QTest>

#include <xcb/xcb.h>

#include <array>
#include <cstring>
#include <memory>

namespace {
XSession *g_session = nullptr;

// A connection of the test's own for what the window manager says about the program's windows.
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

const QString kMain = QStringLiteral("k-rondo");
const QString kSettings = QStringLiteral("設定");
} // namespace

class TestE2eWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstStartPlacesTheMainWindowAtTheOrigin();
    void windowsOpenWhereTheyWereLeftAfterRestarts();
    void modalDialogKeepsTheStayOnTopWindow();

private:
    QString ini() const { return m_dir->filePath(QStringLiteral("k-rondo.ini")); }
    QPoint stored(const char *section) const;
    // The window titled title once the manager has framed it; 0 when that did not happen in time.
    xcb_window_t framed(const QString &title, int timeoutMs);
    // Starts the program and returns its main window once framed.
    xcb_window_t start();
    // Opens the settings dialog with its access key and returns it once framed.
    xcb_window_t openSettings();
    void closeAndWait(xcb_window_t main);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<XView> m_x;
    QProcess m_program;
};

void TestE2eWindows::initTestCase()
{
    QVERIFY2(!qEnvironmentVariable("KRONDO_BIN").isEmpty(), "KRONDO_BIN names the program under test");
    QCOMPARE(g_session->startWindowManager(), QString());
    m_x = std::make_unique<XView>();
}

void TestE2eWindows::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestE2eWindows::cleanup()
{
    stopProcess(m_program);
}

QPoint TestE2eWindows::stored(const char *section) const
{
    IniDocument doc;
    doc.load(ini());
    const QString s = QString::fromLatin1(section);
    return {doc.readInteger(s, QStringLiteral("X"), -1), doc.readInteger(s, QStringLiteral("Y"), -1)};
}

xcb_window_t TestE2eWindows::start()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KRONDO_DATA_DIR"), m_dir->path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_program.setProcessEnvironment(env);
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program.start(qEnvironmentVariable("KRONDO_BIN"), {});
    return framed(kMain, 15000);
}

xcb_window_t TestE2eWindows::openSettings()
{
    run(QStringLiteral("xdotool"), {"key", "alt+s"});
    return framed(kSettings, 10000);
}

xcb_window_t TestE2eWindows::framed(const QString &title, int timeoutMs)
{
    xcb_window_t w = 0;
    const bool shown =
        QTest::qWaitFor([&] { return (w = m_x->find(title)) != 0 && m_x->frame(w).x() > -1; }, timeoutMs);
    return shown ? w : 0;
}

void TestE2eWindows::closeAndWait(xcb_window_t main)
{
    m_x->close(main);
    QVERIFY(m_program.waitForFinished(10000));
}

void TestE2eWindows::firstStartPlacesTheMainWindowAtTheOrigin()
{
    const xcb_window_t main = start();
    QVERIFY(main);
    QTRY_COMPARE(m_x->frame(main), QPoint(0, 0));
    closeAndWait(main);
    QCOMPARE(stored("Fm1"), QPoint(0, 0));
}

// Positions are the frame's top-left corner; a window placed by its client area instead creeps up by its
// title bar on every start.
void TestE2eWindows::windowsOpenWhereTheyWereLeftAfterRestarts()
{
    TextFile::writeLines(ini(), {"[Fm1]", "X=350", "Y=60", "[Fm7]", "X=400", "Y=300"});
    QPoint mainPlace(350, 60);
    for (int run = 0; run < 4; ++run) {
        const xcb_window_t main = start();
        QVERIFY(main);
        QVERIFY(main);
        QTRY_COMPARE(m_x->frame(main), mainPlace);
        const xcb_window_t settings = openSettings();
        QVERIFY(settings);
        QVERIFY(settings);
        QTRY_COMPARE(m_x->frame(settings), QPoint(400, 300));
        ::run(QStringLiteral("xdotool"), {"key", "Escape"});
        QTRY_VERIFY(!m_x->listed(settings));
        if (run == 1) {
            mainPlace = QPoint(200, 150);
            m_x->moveFrame(main, mainPlace);
            QTRY_COMPARE(m_x->frame(main), mainPlace);
        }
        closeAndWait(main);
        QCOMPARE(stored("Fm1"), mainPlace);
        QCOMPARE(stored("Fm7"), QPoint(400, 300));
    }
}

// Dropping stay-on-top for a modal dialog and taking it up again asks the window manager; recreating the
// native window instead would give the main window a new id each time (and make it flicker).
void TestE2eWindows::modalDialogKeepsTheStayOnTopWindow()
{
    TextFile::writeLines(ini(), {"[Fm1]", "X=100", "Y=100", "[Set]", "JwwChk3=1"});
    const xcb_window_t main = start();
    QVERIFY(main);
    QTRY_VERIFY(m_x->above(main));
    const xcb_window_t settings = openSettings();
    QVERIFY(settings);
    QTRY_VERIFY(!m_x->above(main));
    QVERIFY(m_x->listed(main));
    ::run(QStringLiteral("xdotool"), {"key", "Escape"});
    QTRY_VERIFY(!m_x->listed(settings));
    QTRY_VERIFY(m_x->above(main));
    QCOMPARE(m_x->find(kMain), main);
    QCOMPARE(m_x->frame(main), QPoint(100, 100));
    closeAndWait(main);
}

int main(int argc, char *argv[])
{
    return runOnPrivateDisplay<TestE2eWindows>(argc, argv, g_session);
}

#include "tst_e2e_windows.moc"

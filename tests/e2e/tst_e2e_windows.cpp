// End to end: the real program's windows under a window manager: where they open after restarts, and the
// stay-on-top state that a modal dialog drops and restores on the same native window.
#include "E2eFixture.h"
#include "XView.h"
#include "support/Patience.h"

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
    void firstStartCentresTheMainWindow();
    void windowsOpenWhereTheyWereLeftAfterRestarts();
    void modalDialogKeepsTheStayOnTopWindow();
    void settingsDialogOffersOnlyItsCloseBox();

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
    if (!doc.load(ini()))
        return {-1, -1};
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
    return framed(kMain, kPatienceMs);
}

xcb_window_t TestE2eWindows::openSettings()
{
    run(QStringLiteral("xdotool"), {"key", "alt+s"});
    return framed(kSettings, kPatienceMs);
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
    QVERIFY(m_program.waitForFinished(kPatienceMs));
}

void TestE2eWindows::firstStartCentresTheMainWindow()
{
    const xcb_window_t main = start();
    QVERIFY(main);
    QTRY_VERIFY_WITH_TIMEOUT(m_x->frame(main).x() > 0, kPatienceMs);
    const QPoint frame = m_x->frame(main);
    closeAndWait(main);
    QCOMPARE(stored("Fm1"), frame);
    // Centred on the 1280x1024 screen: the stored size is the client area, the frame adds a title bar and borders.
    IniDocument doc;
    QVERIFY(doc.load(ini()));
    const int w = doc.readInteger(QStringLiteral("Fm1"), QStringLiteral("W"), 0);
    const int h = doc.readInteger(QStringLiteral("Fm1"), QStringLiteral("H"), 0);
    QVERIFY2(w >= 600 && h >= 460, qPrintable(QStringLiteral("%1x%2").arg(w).arg(h)));
    QVERIFY(qAbs(frame.x() + w / 2 - 640) <= 20);
    QVERIFY(qAbs(frame.y() + h / 2 - 512) <= 40);
}

// Positions are the frame's top-left corner; a window placed by its client area instead creeps up by its
// title bar on every start.
void TestE2eWindows::windowsOpenWhereTheyWereLeftAfterRestarts()
{
    QVERIFY(TextFile::writeLines(ini(), {"[Fm1]", "X=350", "Y=60", "W=500", "H=300", "[Fm7]", "X=400", "Y=300"}));
    QPoint mainPlace(350, 60);
    for (int run = 0; run < 4; ++run) {
        const xcb_window_t main = start();
        QVERIFY(main);
        QVERIFY(main);
        QTRY_COMPARE_WITH_TIMEOUT(m_x->frame(main), mainPlace, kPatienceMs);
        const xcb_window_t settings = openSettings();
        QVERIFY(settings);
        QVERIFY(settings);
        QTRY_COMPARE_WITH_TIMEOUT(m_x->frame(settings), QPoint(400, 300), kPatienceMs);
        ::run(QStringLiteral("xdotool"), {"key", "Escape"});
        QTRY_VERIFY_WITH_TIMEOUT(!m_x->listed(settings), kPatienceMs);
        if (run == 1) {
            mainPlace = QPoint(200, 150);
            m_x->moveFrame(main, mainPlace);
            QTRY_COMPARE_WITH_TIMEOUT(m_x->frame(main), mainPlace, kPatienceMs);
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
    QVERIFY(TextFile::writeLines(ini(), {"[Fm1]", "X=100", "Y=100", "[Set]", "JwwChk3=1"}));
    const xcb_window_t main = start();
    QVERIFY(main);
    QTRY_VERIFY_WITH_TIMEOUT(m_x->above(main), kPatienceMs);
    const xcb_window_t settings = openSettings();
    QVERIFY(settings);
    QTRY_VERIFY_WITH_TIMEOUT(!m_x->above(main), kPatienceMs);
    QVERIFY(m_x->listed(main));
    ::run(QStringLiteral("xdotool"), {"key", "Escape"});
    QTRY_VERIFY_WITH_TIMEOUT(!m_x->listed(settings), kPatienceMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_x->above(main), kPatienceMs);
    QCOMPARE(m_x->find(kMain), main);
    QCOMPARE(m_x->frame(main), QPoint(100, 100));
    closeAndWait(main);
}

// Qt turns the dialog's flags into Motif hints without minimise and maximise; the manager allows neither
// maximising nor resizing a dialog of fixed size.
void TestE2eWindows::settingsDialogOffersOnlyItsCloseBox()
{
    const xcb_window_t main = start();
    QVERIFY(main);
    const xcb_window_t settings = openSettings();
    QVERIFY(settings);
    const QList<uint32_t> motif = m_x->motifHints(settings);
    QCOMPARE(motif.size(), 5);
    const uint32_t minimiseMaximise = 0x08 | 0x10;
    QCOMPARE(motif.at(1) & minimiseMaximise, 0u); // functions
    QVERIFY(motif.at(1) & 0x20);                  // close
    QCOMPARE(motif.at(2) & (0x20 | 0x40), 0u);    // no minimise or maximise box
    const QStringList actions = m_x->allowedActions(settings);
    QVERIFY(actions.contains(QStringLiteral("_NET_WM_ACTION_CLOSE")));
    QVERIFY(!actions.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_HORZ")));
    QVERIFY(!actions.contains(QStringLiteral("_NET_WM_ACTION_RESIZE")));
    ::run(QStringLiteral("xdotool"), {"key", "Escape"});
    QTRY_VERIFY_WITH_TIMEOUT(!m_x->listed(settings), kPatienceMs);
    closeAndWait(main);
}

int main(int argc, char *argv[])
{
    return runOnPrivateDisplay<TestE2eWindows>(argc, argv, g_session);
}

#include "tst_e2e_windows.moc"

// End to end: a button built through its property dialog runs the transform picked for it in the stand-in Jw_cad.
#include "E2eFixture.h"
#include "support/Patience.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {
XSession *g_session = nullptr;

// Where the main window's edit menu inserts a button (80 by 30 at 8, 8 of the page).
const QPoint kButton(48, 23);
// The new button with the marks of its selection around it, on the page.
const QRect kButtonArea(0, 0, 100, 50);
// Controls of the button dialog (TForm11.ui), from its client area's top left.
const QPoint kChooseTransform(254, 45);
const QPoint kOk(259, 158);
} // namespace

class TestE2eDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void buttonBuiltThroughItsDialogRunsThePickedTransform();
    void aRealDragIsOneUndoStep();

private:
    QString log() const { return m_fx->path(QStringLiteral("keys.log")); }

    std::unique_ptr<E2eFixture> m_fx;
};

void TestE2eDialogs::initTestCase()
{
    QVERIFY2(!qEnvironmentVariable("KRONDO_BIN").isEmpty(), "KRONDO_BIN names the program under test");
    QCOMPARE(g_session->startWindowManager(), QString());
    m_fx = std::make_unique<E2eFixture>(*g_session);
    const QString jww = m_fx->path(QStringLiteral("jww/"));
    QDir().mkpath(jww);
    m_fx->writeFile(QStringLiteral("jww/Jw_win.exe"));
    m_fx->writeSettings({"[Fm1]", "X=0", "Y=0", "W=700", "H=500", "[FmS]", "X=420", "Y=60", "[Set]",
                         "DatFile=" + m_fx->path(QStringLiteral("menu.krd")), "JwwCtrl=2", "JwwWari=200",
                         "JwwFold=" + jww});
    m_fx->writeCatalog({{4, QStringLiteral("寸法線"), m_fx->writeFile(QStringLiteral("g/sunpo.bat"))}});
    m_fx->writeMenu(QStringList{"1"} + E2eFixture::markerBlock());
    QProcess *standIn = g_session->startProgram(qEnvironmentVariable("KRONDO_X11_STANDIN"),
                                                {"--title", QStringLiteral("無題 - jw_win"), "--log", log()});
    QVERIFY(standIn->waitForReadyRead(kPatienceMs));
    const QString ready = QString::fromUtf8(standIn->readLine()).trimmed();
    QVERIFY2(ready.startsWith(QStringLiteral("ready ")), qPrintable(ready));
    QVERIFY(run(QStringLiteral("xdotool"), {"windowmove", "--sync", ready.section(u' ', 1, 1), "800", "600"}));
    QCOMPARE(m_fx->startProgram(), QString());
}

void TestE2eDialogs::buttonBuiltThroughItsDialogRunsThePickedTransform()
{
    // The window gets the focus from the window manager; then edit mode and a new button.
    QVERIFY2(m_fx->activateProgram(kPatienceMs), "k-rondo did not become the active window");
    const QRect buttonArea = kButtonArea.translated(m_fx->pageOrigin());
    const QImage blank = E2eFixture::screenArea(buttonArea);
    E2eFixture::keys({"alt+v", "e", "alt+e", "b"});
    QVERIFY2(m_fx->waitForRedraw(buttonArea, blank, kPatienceMs), "no new button on the page");

    // A button's dialog opens by a right press, as by a double click.
    m_fx->click(m_fx->pageOrigin() + kButton, 3);
    const QRect dialog = E2eFixture::windowRect(QStringLiteral("設定｜ボタン"), kPatienceMs);
    if (dialog.isEmpty()) {
        const QString shot = QDir::temp().filePath(QStringLiteral("tst_e2e_dialogs-no-dialog.png"));
        E2eFixture::screenArea(QGuiApplication::primaryScreen()->geometry()).save(shot);
        QFAIL(qPrintable("the button dialog did not open; " + E2eFixture::visibleTitles() + "; the screen: " + shot));
    }
    // It opens at the dialog position of the settings: its frame there, the client area below the title bar.
    QVERIFY2(QRect(420, 60, 20, 60).contains(dialog.topLeft()),
             qPrintable(QStringLiteral("%1,%2").arg(dialog.x()).arg(dialog.y())));

    m_fx->click(dialog.topLeft() + kChooseTransform);
    QVERIFY2(E2eFixture::waitForActive(QStringLiteral("外部変形選択"), kPatienceMs), "the picker did not open");
    E2eFixture::keys({"alt+y"});
    QVERIFY(E2eFixture::windowGone(QStringLiteral("外部変形選択"), kPatienceMs));
    m_fx->click(dialog.topLeft() + kOk);
    QVERIFY(E2eFixture::windowGone(QStringLiteral("設定｜ボタン"), kPatienceMs));

    // Display mode: a press on the button runs transform 4 in the stand-in.
    QVERIFY(E2eFixture::waitForActive(QStringLiteral("k-rondo"), kPatienceMs));
    const QImage selected = E2eFixture::screenArea(buttonArea);
    E2eFixture::keys({"alt+v", "d"});
    QVERIFY2(m_fx->waitForRedraw(buttonArea, selected, kPatienceMs), "the page did not leave edit mode");
    m_fx->press(kButton);
    QCOMPARE(E2eFixture::waitForLines(log(), 1, kPatienceMs), QStringList{QStringLiteral("ctrl+c")});
    const QStringList stub = m_fx->stub(m_fx->path(QStringLiteral("jww")));
    QCOMPARE(stub.size(), 11);
    QVERIFY2(stub.at(6).startsWith(QStringLiteral("REM  #h/")) && stub.at(6).endsWith(QStringLiteral("sunpo.bat")),
             qPrintable(stub.at(6)));
}

// In edit mode a drag by the real pointer, through many motion events, is undone by one Ctrl+Z.
void TestE2eDialogs::aRealDragIsOneUndoStep()
{
    QVERIFY2(m_fx->activateProgram(kPatienceMs), "k-rondo did not become the active window");
    const QRect buttonArea = kButtonArea.translated(m_fx->pageOrigin());
    const QImage display = E2eFixture::screenArea(buttonArea);
    E2eFixture::keys({"alt+v", "e"});
    // Away from the previous test's press at kButton, which may have come within the double-click time: a double
    // click in edit mode opens the button's settings.
    m_fx->press(kButton + QPoint(16, 0));
    QVERIFY2(m_fx->waitForRedraw(buttonArea, display, kPatienceMs), "the button was not selected");
    const QImage selected = E2eFixture::screenArea(buttonArea);

    const QPoint from = m_fx->pageOrigin() + kButton;
    QStringList drag{"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"};
    for (int i = 1; i <= 12; ++i)
        drag << "mousemove" << QString::number(from.x() + i * 10) << QString::number(from.y() + i * 8);
    drag << "mouseup"
         << "1";
    QVERIFY(run(QStringLiteral("xdotool"), drag));
    QVERIFY2(m_fx->waitForRedraw(buttonArea, selected, kPatienceMs), "the button did not move");

    E2eFixture::keys({"ctrl+z"});
    const bool back = QTest::qWaitFor([&] { return E2eFixture::screenArea(buttonArea) == selected; }, kPatienceMs);
    if (!back) {
        const QString shot = QDir::temp().filePath(QStringLiteral("tst_e2e_dialogs-after-undo.png"));
        E2eFixture::screenArea(QGuiApplication::primaryScreen()->geometry()).save(shot);
        QFAIL(qPrintable("one Ctrl+Z did not bring the button back; the screen: " + shot));
    }
}

int main(int argc, char *argv[])
{
    return runOnPrivateDisplay<TestE2eDialogs>(argc, argv, g_session);
}

#include "tst_e2e_dialogs.moc"

// What the end-to-end tests stand on: a data folder with settings, catalog and menu, the real k-rondo
// started on the test's X display, real pointer presses, and read-back of stub files, key logs and messages.
#include "E2eFixture.h"
#include "support/Patience.h"

#include "catalog/Catalog.h"
#include "common/TextFile.h"
#include "support/XSession.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {
// This is pure green, matching the 0x00FF00 written by markerBlock. That value is green whichever
// way round its red and blue bytes are read.
const QRgb kMarker = qRgb(0, 255, 0);

void pause(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}
} // namespace

// The function returns true only when the program exits normally with code 0 within timeoutMs. On
// a timeout the program is killed and reaped before false is returned. The program's stderr passes
// through to this process's stderr.
bool run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, arguments);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

E2eFixture::~E2eFixture()
{
    // Stopping the program here keeps a started k-rondo from outliving the fixture.
    stopProgram();
}

QString E2eFixture::writeFile(const QString &name) const
{
    const QString file = path(name);
    // Parent folders are created first, because the name may include subfolders.
    QDir().mkpath(QFileInfo(file).path());
    if (!TextFile::writeLines(file, {QStringLiteral("REM e2e")}))
        qFatal("cannot write a test fixture file");
    return file;
}

E2eFixture::E2eFixture(XSession &session) : m_session(session), m_dataFolder(path(QStringLiteral("data"))) {}

void E2eFixture::writeSettings(const QStringList &lines) const
{
    QDir().mkpath(m_dataFolder);
    if (!TextFile::writeLines(m_dataFolder + QStringLiteral("/k-rondo.ini"), lines))
        qFatal("cannot write a test fixture file");
}

void E2eFixture::writeCatalog(const QList<std::tuple<int, QString, QString>> &rows) const
{
    QDir().mkpath(m_dataFolder);
    // MakeDataTable runs before the rows go in. The DELETE and every insert then run in one
    // execAll, so the gaihen table ends up holding exactly the given rows, each as a number, a
    // name and a file.
    Catalog catalog(QStringLiteral("e2e"));
    if (!catalog.open(m_dataFolder + QStringLiteral("/k-rondo.s3db")))
        qFatal("cannot open the test catalog");
    catalog.MakeDataTable();
    QVector<SqlStatement> statements{{QStringLiteral("DELETE FROM gaihen;"), {}}};
    for (const auto &[n, name, file] : rows)
        statements.append(Catalog::insertGaihen(n, {name, file}));
    if (!catalog.execAll(statements))
        qFatal("cannot fill the test catalog");
}

void E2eFixture::writeMenu(const QStringList &lines) const
{
    if (!TextFile::writeLines(path(QStringLiteral("menu.krd")), lines))
        qFatal("cannot write a test fixture file");
}

QStringList E2eFixture::markerBlock()
{
    // This is a 16×16 panel at the page's top-left corner in the marker colour. findMarker looks
    // for it to learn where the page sits on the screen.
    return {QStringLiteral("100 [パネル]"), "0", "0", "16", "16", QString::number(0x00FF00)};
}

QString E2eFixture::startProgram(const QStringList &environment)
{
    return waitForPage(launchProgram(environment), kPatienceMs);
}

QString E2eFixture::startCommand(const QString &program, const QStringList &arguments,
                                 const QProcessEnvironment &environment)
{
    // A Windows program under Wine on a loaded machine takes its time for its first window.
    return waitForPage(launchCommand(program, arguments, environment), kPatienceMs);
}

QString E2eFixture::waitForPage(const QString &error, int timeoutMs)
{
    if (!error.isEmpty())
        return error;
    // m_origin is the screen point of the page's top-left corner, and press later adds it to page
    // coordinates.
    m_origin = findMarker(timeoutMs);
    if (m_origin.x() < 0)
        return QStringLiteral("the k-rondo window with its menu did not appear on the screen");
    return {};
}

QString E2eFixture::launchProgram(const QStringList &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KRONDO_DATA_DIR"), m_dataFolder);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), m_session.display());
    // Each entry has the form NAME=value. Everything after the first = is the value, so "A=b=c"
    // sets A to "b=c". These entries override the variables set above.
    for (const QString &pair : environment)
        env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    return launchCommand(qEnvironmentVariable("KRONDO_BIN"), {}, env);
}

QString E2eFixture::launchCommand(const QString &program, const QStringList &arguments,
                                  const QProcessEnvironment &environment)
{
    // Any earlier program is stopped first, and its collected lines and scan position are reset. A
    // wait therefore sees only output from the new program.
    stopProgram();
    m_program = std::make_unique<QProcess>();
    m_program->setProcessEnvironment(environment);
    m_program->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    m_programLines.clear();
    m_linesWaitedFor = 0;
    // The program's stdout goes straight to this process. Its stderr is echoed here as well and
    // also split into lines for waitForProgramLine to search.
    QObject::connect(m_program.get(), &QProcess::readyReadStandardError, [this] {
        const QByteArray text = m_program->readAllStandardError();
        fputs(text.constData(), stderr);
        m_programLines += QString::fromLocal8Bit(text).split(u'\n', Qt::SkipEmptyParts);
    });
    m_program->start(program, arguments);
    if (!m_program->waitForStarted(kPatienceMs))
        return QStringLiteral("k-rondo did not start: ") + m_program->errorString();
    return {};
}

// The scan starts at the first line not yet examined and steps past a match. For example, with
// lines "a", "b ok", "c", a wait for "ok" returns true and leaves the position at "c", so a second
// wait for "ok" needs a new line. The pause lets readyRead deliver more lines.
bool E2eFixture::waitForProgramLine(const QString &text, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        for (; m_linesWaitedFor < m_programLines.size(); ++m_linesWaitedFor)
            if (m_programLines.at(m_linesWaitedFor).contains(text)) {
                ++m_linesWaitedFor;
                return true;
            }
        if (t.elapsed() > timeoutMs)
            return false;
        pause(20);
    }
}

void E2eFixture::stopProgram()
{
    if (m_program)
        stopProcess(*m_program);
    m_program.reset();
}

QPoint E2eFixture::findMarker(int timeoutMs) const
{
    QElapsedTimer t;
    t.start();
    // The whole screen is grabbed every 200 ms. A match needs a green pixel and another green
    // pixel 8 to the right and 8 down. Both fit inside the 16×16 marker, while a single stray
    // green pixel does not match. The function returns -1,-1 on timeout.
    while (t.elapsed() < timeoutMs) {
        pause(200);
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        // The panel may draw a frame; its first green pixels are at most a pixel or two inside it.
        for (int y = 0; y + 8 < shot.height(); ++y)
            for (int x = 0; x + 8 < shot.width(); ++x)
                if (shot.pixel(x, y) == kMarker && shot.pixel(x + 8, y + 8) == kMarker)
                    return {x, y};
    }
    return {-1, -1};
}

void E2eFixture::press(QPoint pagePoint) const
{
    click(m_origin + pagePoint);
}

void E2eFixture::click(QPoint p, int button, int count) const
{
    // Real pointer input through the XTest extension: move, then press and release the button.
    xcb_connection_t *c = xcb_connect(qPrintable(m_session.display()), nullptr);
    // If the display cannot be reached, nothing is sent.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // The button is the X button number. Each of count rounds sends one press and one release at
    // the point already reached, so a count of 2 gives a double click.
    const auto detail = uint8_t(button);
    // The motion is absolute, on the root window of the first screen.
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(p.x()), int16_t(p.y()), 0);
    for (int i = 0; i < count; ++i) {
        xcb_test_fake_input(c, XCB_BUTTON_PRESS, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c, XCB_BUTTON_RELEASE, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // a round trip: the server has it all
    xcb_disconnect(c);
}

namespace {
// The visible windows xdotool finds by the search terms ("--name", "^title$" or "--pid", "123").
QStringList visibleWindows(const QStringList &terms)
{
    // xdotool prints one window id per line, and empty lines are dropped.
    QProcess p;
    p.start(QStringLiteral("xdotool"), QStringList{"search", "--onlyvisible"} + terms);
    p.waitForFinished(kPatienceMs);
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The first visible window titled exactly title ("" when there is none).
QString findWindow(const QString &title)
{
    return E2eFixture::windowsTitled(title).value(0).trimmed();
}

// The client area of a window on the screen. xwininfo reports it as the server has it; xdotool's
// geometry counts a reparenting manager's title bar twice.
QRect clientArea(const QString &window)
{
    QProcess p;
    p.start(QStringLiteral("xwininfo"), {"-id", window});
    p.waitForFinished(kPatienceMs);
    // Each xwininfo line has the form "key: value". Only the text before the first colon is taken
    // as the key, and unrecognised lines leave the rectangle unchanged.
    QRect r;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        const QString key = line.section(u':', 0, 0).trimmed();
        const int value = line.section(u':', 1).trimmed().toInt();
        if (key == QStringLiteral("Absolute upper-left X"))
            r.moveLeft(value);
        else if (key == QStringLiteral("Absolute upper-left Y"))
            r.moveTop(value);
        else if (key == QStringLiteral("Width"))
            r.setWidth(value);
        else if (key == QStringLiteral("Height"))
            r.setHeight(value);
    }
    return r;
}
} // namespace

QStringList E2eFixture::windowsTitled(const QString &title)
{
    // The name is anchored at both ends, so only an exact title matches.
    return visibleWindows({QStringLiteral("--name"), QStringLiteral("^") + title + u'$'});
}

QStringList E2eFixture::programWindows() const
{
    // Windows are found by the process id of the running k-rondo, so the program must have been
    // started.
    return visibleWindows({QStringLiteral("--pid"), QString::number(m_program->processId())});
}

QString E2eFixture::visibleTitles()
{
    QStringList titles;
    // The pattern "." matches every window with a non-empty name. The joined titles are meant for
    // a failure message.
    for (const QString &window : visibleWindows({QStringLiteral("--name"), QStringLiteral(".")})) {
        QProcess p;
        p.start(QStringLiteral("xdotool"), {"getwindowname", window});
        p.waitForFinished(kPatienceMs);
        titles.append(QString::fromUtf8(p.readAllStandardOutput()).trimmed());
    }
    return QStringLiteral("visible windows: ") + titles.join(QStringLiteral(", "));
}

bool E2eFixture::windowGone(const QString &title, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!findWindow(title).isEmpty()) {
        if (t.elapsed() > timeoutMs)
            return false;
        pause(50);
    }
    return true;
}

QRect E2eFixture::windowRect(const QString &title, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        const QString window = findWindow(title);
        if (!window.isEmpty())
            return clientArea(window);
        pause(100);
    }
    return {};
}

bool E2eFixture::activateProgram(int timeoutMs) const
{
    const QString window = programWindows().value(0).trimmed();
    // Activation is attempted only when the program has a visible window. Success then also
    // requires the active window's title to become exactly k-rondo.
    return !window.isEmpty() && run(QStringLiteral("xdotool"), {"windowactivate", "--sync", window}, timeoutMs) &&
           waitForActive(QStringLiteral("k-rondo"), timeoutMs);
}

bool E2eFixture::waitForActive(const QString &title, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    // The active window's title is checked at least once before the timeout can end the loop, and
    // then every 50 ms.
    for (;;) {
        QProcess p;
        p.start(QStringLiteral("xdotool"), {"getactivewindow", "getwindowname"});
        p.waitForFinished(kPatienceMs);
        if (QString::fromUtf8(p.readAllStandardOutput()).trimmed() == title)
            return true;
        if (t.elapsed() > timeoutMs)
            return false;
        pause(50);
    }
}

void E2eFixture::keys(const QStringList &names)
{
    // One call: the program reads them in order, so a menu opened by one key takes the next.
    run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + names);
}

QStringList E2eFixture::stub(const QString &folder) const
{
    QStringList lines;
    // A missing file reads as no lines, which the caller's comparison reports.
    static_cast<void>(TextFile::readLines(QDir(folder).filePath(QStringLiteral("k_rondo.bat")), lines));
    return lines;
}

QStringList E2eFixture::waitForLines(const QString &file, int count, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    QStringList lines;
    // The whole file is read again each round until it has at least count lines. The do-while
    // makes at least one read even with a zero timeout. The last read is returned, which may hold
    // fewer lines than count.
    do {
        lines.clear();
        // A missing file reads as no lines, which the caller's comparison reports.
        static_cast<void>(TextFile::readLines(file, lines));
        if (lines.size() >= count)
            break;
        QThread::msleep(1);
    } while (t.elapsed() < timeoutMs);
    return lines;
}

QString E2eFixture::takeMessage() const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The clipboard is cleared first, so text left from earlier cannot pass as this message.
    clipboard->clear();
    QString text;
    QElapsedTimer t;
    t.start();
    // For up to five seconds, the text is copied with ctrl+c and read back from the clipboard.
    // Return then closes the box, and the function waits until only the main window is left.
    while (t.elapsed() < 5000 && text.isEmpty()) {
        pause(300); // the box must be up and focused before it can be asked for its text
        run(QStringLiteral("xdotool"), {"key", "ctrl+c"});
        pause(200);
        text = clipboard->text();
    }
    run(QStringLiteral("xdotool"), {"key", "Return"});
    if (!waitForMainWindowAlone(kPatienceMs))
        qWarning("the message box is still open");
    return text;
}

bool E2eFixture::waitForMainWindowAlone(int timeoutMs) const
{
    QElapsedTimer t;
    t.start();
    // More than one visible window for the program's process means a dialog or message box is
    // still open.
    while (programWindows().size() > 1) {
        if (t.elapsed() > timeoutMs)
            return false;
        pause(50);
    }
    return true;
}

QImage E2eFixture::screenArea(const QRect &rect)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
}

bool E2eFixture::waitForRedraw(const QRect &rect, const QImage &before, int timeoutMs) const
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        // Success requires that no dialog is open and that the area's pixels differ from before.
        // The inner wait is given only the time that remains.
        if (waitForMainWindowAlone(timeoutMs - t.elapsed()) && screenArea(rect) != before)
            return true;
        pause(50);
    }
    return false;
}

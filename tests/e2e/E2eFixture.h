// What the end-to-end tests stand on: a data folder with settings, catalog and menu, the real k-rondo
// started on the test's X display, real pointer presses, and read-back of stub files, key logs and messages.
#pragma once

#include "support/Patience.h"
#include "support/XSession.h"

#include <QApplication>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

class E2eFixture
{
public:
    explicit E2eFixture(XSession &session);
    ~E2eFixture();

    QString path(const QString &name) const { return m_dir.filePath(name); }
    // The folder that writeSettings and writeCatalog write to and that startProgram hands to the program
    // (KRONDO_DATA_DIR); by default path("data").
    QString dataFolder() const { return m_dataFolder; }
    void setDataFolder(const QString &folder) { m_dataFolder = folder; }
    // Writes a file holding one line, creating its folder.
    QString writeFile(const QString &name) const;
    // The settings file of the program (lines of the INI file, written in code page 932).
    void writeSettings(const QStringList &lines) const;
    // Catalog rows: number, name, batch-file path.
    void writeCatalog(const QList<std::tuple<int, QString, QString>> &rows) const;
    void writeMenu(const QStringList &lines) const;

    // Starts k-rondo with the data folder and extra environment and waits for its page to appear;
    // returns "" or what went wrong.
    QString startProgram(const QStringList &environment = {});
    // Starts k-rondo without waiting for its page; returns "" or what went wrong.
    QString launchProgram(const QStringList &environment = {});
    // Starts k-rondo by a command line of its own (the Windows program through Wine) with exactly that
    // environment, and waits for its page; returns "" or what went wrong.
    QString startCommand(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment);
    QString launchCommand(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment);
    QProcess *program() const { return m_program.get(); }
    // Waits for the next line of the program's standard error (after the last one waited for) that holds
    // text; false when none has come after timeoutMs. The lines also go on to the test's standard error.
    bool waitForProgramLine(const QString &text, int timeoutMs);
    void stopProgram();
    // Top-left corner of the page on the screen, found by the green marker panel at the page's origin.
    QPoint pageOrigin() const { return m_origin; }
    // A real left press and release at a point of the page.
    void press(QPoint pagePoint) const;
    // Real clicks at a point of the screen: count presses and releases of button (1 left, 3 right).
    void click(QPoint screenPoint, int button = 1, int count = 1) const;
    // The client area on the screen of the visible window titled title; empty when none appears in time.
    static QRect windowRect(const QString &title, int timeoutMs);
    // The X ids of the visible windows titled exactly title.
    static QStringList windowsTitled(const QString &title);
    // The titles of the visible windows, for a failure message.
    static QString visibleTitles();
    // Waits until no visible window is titled title; false when one still is after timeoutMs.
    static bool windowGone(const QString &title, int timeoutMs);
    // Asks the window manager to activate the program's main window and waits until it is the active one;
    // false when it is not after timeoutMs. Unlike a click, this leaves no press behind in the program.
    bool activateProgram(int timeoutMs) const;
    // Waits until the window titled title is the active one; false when it is not after timeoutMs.
    static bool waitForActive(const QString &title, int timeoutMs);
    // Keys typed into the focused window, in xdotool's names ("alt+v", "Return").
    static void keys(const QStringList &names);
    // Lines of the stub in folder (code page 932 decoded), empty when it does not exist.
    QStringList stub(const QString &folder) const;
    // Waits until the file holds at least count lines; returns its lines.
    static QStringList waitForLines(const QString &file, int count, int timeoutMs);
    // Copies the text of the message box in front (Ctrl+C), closes it, waits until it is gone, and returns
    // the text.
    QString takeMessage() const;
    // The screen's pixels inside rect.
    static QImage screenArea(const QRect &rect);
    // Waits until the program shows its main window alone (its menus and message boxes have closed) and the
    // screen inside rect no longer looks like before: what keys typed into it have done is on the screen.
    // False when that has not happened after timeoutMs.
    bool waitForRedraw(const QRect &rect, const QImage &before, int timeoutMs) const;

    // The marker panel at the page's origin that pageOrigin() looks for.
    static QStringList markerBlock();

private:
    // Waits for the page of a program that started without error; returns error or what went wrong.
    QString waitForPage(const QString &error, int timeoutMs);
    QPoint findMarker(int timeoutMs) const;
    // The X ids of the program's visible windows: its main window, and its menus and boxes while they are open.
    QStringList programWindows() const;
    // Waits until the program shows at most its main window; false when more are visible after timeoutMs.
    bool waitForMainWindowAlone(int timeoutMs) const;

    XSession &m_session;
    QTemporaryDir m_dir;
    QString m_dataFolder;
    std::unique_ptr<QProcess> m_program;
    QStringList m_programLines; // its standard error so far
    qsizetype m_linesWaitedFor = 0;
    QPoint m_origin;
};

// Runs a command to its end; true when it exited with 0.
bool run(const QString &program, const QStringList &arguments, int timeoutMs = kPatienceMs);

// The body of an end-to-end test's main(): starts the private X server before the application connects to
// it, makes it reachable through session, and runs the test class.
template <class Test> int runOnPrivateDisplay(int argc, char *argv[], XSession *&session)
{
    XSession display;
    const QString error = display.start();
    if (!error.isEmpty()) {
        fprintf(stderr, "FAIL: no X server for the end-to-end tests: %s\n", qPrintable(error));
        return 1;
    }
    session = &display;
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

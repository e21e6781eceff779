// A private X server for tests: Xvfb on a free display, optionally openbox, and programs on it.
//
// Everything it started is stopped when it goes away.
#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class XSession
{
public:
    XSession();
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // Starts Xvfb on a free display (it reports the number through -displayfd) and sets DISPLAY in this
    // process, so children and in-process X clients use it. Returns "" or what went wrong.
    QString start(const QString &screen = "1280x1024x24");
    QString display() const { return m_display; }

    // Starts openbox and waits until it has taken the screen. Returns "" or what went wrong.
    QString startWindowManager();
    // Stops openbox: politely (it gives its windows back), or by SIGKILL, which leaves its root properties
    // behind as a crashed manager does.
    void stopWindowManager(bool kill = false);
    bool windowManagerRunning() const;

    // Sets the keyboard layout ("us", "fr") with setxkbmap. Returns "" or what went wrong.
    QString setKeyboardLayout(const QString &layout);

    // Starts a program on this display; it is stopped with the session (or earlier by stop()).
    QProcess *startProgram(const QString &program, const QStringList &arguments);
    // Stops one program started here.
    void stop(QProcess *process);

private:
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_manager;
    std::vector<std::unique_ptr<QProcess>> m_programs;
    QString m_display;
};

// Terminates a process, waits for it, and kills it when it does not end within a second.
void stopProcess(QProcess &process);
// Makes the process that QProcess starts next end when this test process dies, even by a signal (a test
// killed on timeout leaves no X server or window behind).
void endWithParent(QProcess &process);

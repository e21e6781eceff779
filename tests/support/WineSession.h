// A private Wine prefix for tests, with programs started in it.
//
// Made with wineboot in a temporary folder; everything runs on the display in DISPLAY (see XSession) and is
// stopped when the session goes away.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class WineSession
{
public:
    WineSession();
    ~WineSession();
    WineSession(const WineSession &) = delete;
    WineSession &operator=(const WineSession &) = delete;

    // Creates the prefix (wineboot --init, about 15 s; Mono and Gecko are not installed). Returns "" or what
    // went wrong.
    QString start();
    QString prefix() const { return m_dir.path() + "/prefix"; }
    // The environment Wine programs run with: WINEPREFIX, WINEDLLOVERRIDES, WINEDEBUG.
    QProcessEnvironment environment() const { return m_environment; }
    // Sets a variable of that environment before start(): LC_ALL=ja_JP.UTF-8 gives the prefix the Japanese
    // ANSI code page 932.
    void setVariable(const QString &name, const QString &value) { m_environment.insert(name, value); }

    // Runs a Windows program (or a Wine tool such as "reg") to its end; its standard output goes to *output.
    // Returns "" or what went wrong.
    QString run(const QStringList &arguments, QString *output = nullptr, int timeoutMs = 60000);
    // Starts a Windows program; it is stopped with the session or by stop().
    QProcess *startProgram(const QString &program, const QStringList &arguments);
    void stop(QProcess *process);
    // Waits until the wine server has ended, which also writes the registry files. Programs must be stopped.
    QString waitForServerExit();

    // The Windows form under Z: of an absolute Unix path.
    static QString windowsPath(const QString &unixPath);

private:
    QString m_wine;
    QTemporaryDir m_dir;
    QProcessEnvironment m_environment;
    std::vector<std::unique_ptr<QProcess>> m_programs;
};

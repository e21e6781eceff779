// A private Wine prefix for tests.
#include "support/WineSession.h"
#include "support/Patience.h"

#include "support/XSession.h"

#include <QDir>
#include <QStandardPaths>

// The environment starts as a copy of this process's own, so Wine inherits PATH and HOME.
// WINEPREFIX points inside the temporary folder, so each session gets a fresh prefix.
WineSession::WineSession() : m_environment(QProcessEnvironment::systemEnvironment())
{
    m_environment.insert("WINEPREFIX", prefix());
    // An empty override for mscoree and mshtml disables those DLLs, so wineboot does not offer to
    // install Mono or Gecko.
    m_environment.insert("WINEDLLOVERRIDES", "mscoree,mshtml=");
    m_environment.insert("WINEDEBUG", "-all");
    m_environment.insert("DISPLAY", qEnvironmentVariable("DISPLAY"));
}

// Programs are stopped first. Then `wineserver -k` ends whatever is still running in the prefix,
// and waitForServerExit waits for the server to go. This is skipped when m_wine is empty, because
// start() then never found Wine or wineserver.
WineSession::~WineSession()
{
    for (auto &program : m_programs) {
        stopProcess(*program);
    }
    if (!m_wine.isEmpty()) {
        QProcess server;
        server.setProcessEnvironment(m_environment);
        server.start("wineserver", {"-k"});
        server.waitForFinished(kPatienceMs);
        waitForServerExit();
    }
}

QString WineSession::start()
{
    // Takes the first of wine and wine64 found on PATH; once m_wine is set, the later lookup
    // leaves it alone.
    for (const char *name : {"wine", "wine64"}) {
        if (m_wine.isEmpty()) {
            m_wine = QStandardPaths::findExecutable(name);
        }
    }
    // m_wine is cleared again when wineserver is missing, so the destructor does not call a
    // wineserver that is not there.
    if (m_wine.isEmpty() || QStandardPaths::findExecutable("wineserver").isEmpty()) {
        m_wine.clear();
        return "Wine is not installed (Debian packages wine and wine64; scripts/deps test installs them)";
    }
    if (!m_dir.isValid()) {
        return "cannot make a temporary folder for the Wine prefix";
    }
    // DISPLAY is read again here because XSession::start may set it after this session was
    // constructed.
    m_environment.insert("DISPLAY", qEnvironmentVariable("DISPLAY"));
    QProcess boot;
    boot.setProcessEnvironment(m_environment);
    boot.setProcessChannelMode(QProcess::MergedChannels);
    boot.start("wineboot", {"--init"});
    // Prefix creation gets twice the usual patience. The merged channels put wineboot's errors
    // into the returned message.
    if (!boot.waitForFinished(2 * kPatienceMs) || boot.exitCode() != 0) {
        return "wineboot --init failed: " + QString::fromLocal8Bit(boot.readAll());
    }
    // An exit code of 0 is not taken on its own; the prefix must also contain drive_c/windows.
    if (!QDir(prefix() + "/drive_c/windows").exists()) {
        return "wineboot did not make a prefix in " + prefix();
    }
    return {};
}

QString WineSession::run(const QStringList &arguments, QString *output, int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(m_environment);
    // Standard error goes to the test's own stderr, so only standard output is captured into
    // *output.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(m_wine, arguments);
    // A program still running at the timeout is stopped, and its output is not read.
    if (!process.waitForFinished(timeoutMs)) {
        stopProcess(process);
        return "wine " + arguments.join(' ') + " did not end in time";
    }
    if (output) {
        *output = QString::fromUtf8(process.readAllStandardOutput());
    }
    return process.exitCode() == 0 ? QString() : "wine " + arguments.join(' ') + " failed";
}

QProcess *WineSession::startProgram(const QString &program, const QStringList &arguments)
{
    // m_programs owns the QProcess, so the returned pointer stays valid until stop() or the
    // session's end.
    m_programs.push_back(std::make_unique<QProcess>());
    QProcess *process = m_programs.back().get();
    process->setProcessEnvironment(m_environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Set before start(), because the child modifier only takes effect at the next start.
    endWithParent(*process);
    process->start(m_wine, QStringList{program} + arguments);
    process->waitForStarted();
    return process;
}

// A pointer that was not started here is ignored.
void WineSession::stop(QProcess *process)
{
    for (auto it = m_programs.begin(); it != m_programs.end(); ++it) {
        if (it->get() == process) {
            stopProcess(*process);
            m_programs.erase(it);
            return;
        }
    }
}

// `wineserver -w` blocks until the server ends; if it outlasts kPatienceMs it is stopped and the
// message gives the limit in seconds.
QString WineSession::waitForServerExit()
{
    QProcess server;
    server.setProcessEnvironment(m_environment);
    server.start("wineserver", {"-w"});
    if (!server.waitForFinished(kPatienceMs)) {
        stopProcess(server);
        return "the wine server did not end within " + QString::number(kPatienceMs / 1000) + " s";
    }
    return {};
}

QString WineSession::windowsPath(const QString &unixPath)
{
    // Works on a copy, so the argument is unchanged; e.g. /tmp/a/b.txt becomes Z:\tmp\a\b.txt.
    return "Z:" + QString(unixPath).replace('/', '\\');
}

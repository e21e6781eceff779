// Other programs on a catalog file or the catalog server, as real processes: the sqlite3 shell (psql) holding a
// lock until it is released, and a second
// k-rondo importing a file; a full disk and a read-only file.
#include "support/CatalogPeers.h"
#include "support/Patience.h"

#include "catalog/Catalog.h"
#include "common/IniDocument.h"
#include "support/TestEngine.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <cstdlib>
#include <unistd.h>

namespace {
// The most any step of another program may take on a loaded machine before the test gives up on it.

// Reads process output until it holds a line equal to line; the lines read are kept in out.
bool readUntilLine(QProcess &process, QByteArray &out, const QByteArray &line)
{
    // One deadline covers the whole wait, not each read.
    QDeadlineTimer deadline(kPatienceMs);
    for (;;) {
        out += process.readAllStandardOutput();
        // Only whole lines match: output holding "lock" with no more does not count, while
        // "locked\n" splits into "locked" and "".
        if (out.split('\n').contains(line))
            return true;
        // Once the process has ended, the line can no longer come, so the wait stops.
        if (process.state() == QProcess::NotRunning || deadline.hasExpired())
            return false;
        process.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    }
}
} // namespace

CatalogLockHolder::~CatalogLockHolder()
{
    // Ends the shell's transaction when the holder goes away, even after a test that failed
    // midway.
    release();
}

bool CatalogLockHolder::hold(const QString &file, const QString &mode)
{
    // In this branch the file argument is unused; psql connects with the catalog server's host,
    // port, user and database.
    if (TestEngine::onServer()) {
        // psql on the server: EXCLUSIVE keeps every other program out, IMMEDIATE only the writers, which take
        // the catalog's own lock.
        const CatalogServer &server = Catalog::server();
        m_shell.setProgram(QStringLiteral("psql"));
        // -X skips the user's startup file, while -q, -A and -t leave the bare value of SELECT
        // 'locked' on a line of its own.
        m_shell.setArguments({QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
                              QStringLiteral("-h"), server.host, QStringLiteral("-p"), QString::number(server.port),
                              QStringLiteral("-U"), server.user, QStringLiteral("-d"), server.database});
        m_quit = "COMMIT;\n\\q\n";
        // Only "EXCLUSIVE" maps to ACCESS EXCLUSIVE; any other mode gets SHARE ROW EXCLUSIVE.
        const QByteArray lock = mode == QLatin1String("EXCLUSIVE") ? "ACCESS EXCLUSIVE" : "SHARE ROW EXCLUSIVE";
        // LOCK TABLE blocks until it is granted, so "locked" is printed only once all three tables
        // are held.
        m_begin = "BEGIN;\nLOCK TABLE maker, tags, gaihen IN " + lock + " MODE;\nSELECT 'locked';\n";
    } else {
        m_shell.setProgram(QStringLiteral("sqlite3"));
        m_shell.setArguments({QStringLiteral("-batch"), file});
        m_quit = "COMMIT;\n.quit\n";
        // For example, mode "IMMEDIATE" sends "BEGIN IMMEDIATE;".
        m_begin = "BEGIN " + mode.toLatin1() + ";\nSELECT 'locked';\n";
    }
    m_shell.start();
    if (!m_shell.waitForStarted(kPatienceMs))
        return false;
    m_shell.write(m_begin);
    QByteArray out;
    return readUntilLine(m_shell, out, "locked");
}

bool CatalogLockHolder::release()
{
    // A shell that is not running counts as released, so calling release again, or calling it from
    // the destructor, is harmless.
    if (m_shell.state() == QProcess::NotRunning)
        return true;
    m_shell.write(m_quit);
    // Closing stdin gives the shell end of input after the quit command.
    m_shell.closeWriteChannel();
    return m_shell.waitForFinished(kPatienceMs);
}

CatalogPeer::~CatalogPeer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(kPatienceMs);
    }
}

void CatalogPeer::start(const QString &catalog, const QString &file, int JwSw1)
{
    // The peer's first argument is the catalog file, or on the server the settings file that names
    // the server.
    QString where = catalog;
    if (TestEngine::onServer()) {
        // The peer finds the server as the program does: in the [DB] section of its settings file.
        where = m_settings.filePath(QStringLiteral("k-rondo.ini"));
        IniDocument ini;
        Catalog::server().write(ini);
        if (!ini.save(where))
            qFatal("cannot write %s", qPrintable(where));
    }
    m_process.setProgram(qEnvironmentVariable("KRONDO_CATALOG_PEER"));
    m_process.setArguments({where, file, QString::number(JwSw1)});
    // Only stdout is read, for "waiting" and the last line; stderr goes straight to the test's own
    // stderr.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
}

bool CatalogPeer::waitUntilWaiting()
{
    // The lines read here are kept in m_output, so finish still sees them.
    return readUntilLine(m_process, m_output, "waiting");
}

QString CatalogPeer::finish()
{
    if (!m_process.waitForFinished(kPatienceMs))
        return {};
    m_output += m_process.readAllStandardOutput();
    // Trimming drops the final newline, so output ending in "waiting\nX\n" gives "X" and not an
    // empty line.
    const QList<QByteArray> lines = m_output.trimmed().split('\n');
    return QString::fromUtf8(lines.constLast());
}

SmallDisk::SmallDisk(int kilobytes)
{
    if (geteuid() != 0) {
        m_whyNot = QStringLiteral("mounting a small file system needs the superuser");
        return;
    }
    // mkdtemp replaces the XXXXXX in the buffer in place, so m_path is read back from that buffer.
    m_path = QDir::temp().filePath(QStringLiteral("krondo-smalldisk-XXXXXX"));
    QByteArray name = m_path.toLocal8Bit();
    if (!mkdtemp(name.data())) {
        m_whyNot = QStringLiteral("no folder to mount on");
        return;
    }
    m_path = QString::fromLocal8Bit(name);
    // The size is given in KiB, so 64 gives "size=64k".
    const int mounted =
        QProcess::execute(QStringLiteral("mount"),
                          {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                           QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("krondo-smalldisk"), m_path});
    if (mounted != 0) {
        QDir().rmdir(m_path);
        m_whyNot = QStringLiteral("mount -t tmpfs failed (a container without the right to mount?)");
    }
}

SmallDisk::~SmallDisk()
{
    if (!mounted())
        return;
    // The mount point must be unmounted before the now empty folder can be removed.
    QProcess::execute(QStringLiteral("umount"), {m_path});
    QDir().rmdir(m_path);
}

QString SmallDisk::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

NetworkCut::NetworkCut(const QString &address) : m_address(address)
{
    // m_cut becomes true only when both rules went in.
    if (geteuid() != 0)
        m_whyNot = QStringLiteral("dropping packets needs the superuser");
    else if (!rules("-A"))
        m_whyNot =
            QStringLiteral("iptables cannot drop packets here (not installed, or no netfilter in this container)");
    else
        m_cut = true;
}

NetworkCut::~NetworkCut()
{
    restore();
}

void NetworkCut::restore()
{
    if (m_cut)
        rules("-D");
    // Clearing m_cut means only the first call deletes the rules, whether restore is called
    // directly or by the destructor.
    m_cut = false;
}

bool NetworkCut::rules(const char *action)
{
    const QString a = QString::fromLatin1(action);
    // Both rules are run even if the first one fails; the result is true only when both succeed.
    const bool in =
        QProcess::execute(QStringLiteral("iptables"), {a, QStringLiteral("INPUT"), QStringLiteral("-d"), m_address,
                                                       QStringLiteral("-j"), QStringLiteral("DROP")}) == 0;
    const bool out =
        QProcess::execute(QStringLiteral("iptables"), {a, QStringLiteral("OUTPUT"), QStringLiteral("-d"), m_address,
                                                       QStringLiteral("-j"), QStringLiteral("DROP")}) == 0;
    return in && out;
}

ReadOnlyFile::ReadOnlyFile(const QString &file) : m_file(file)
{
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // As superuser, permission bits do not stop writes, so the immutable flag is set too; without
    // superuser rights the permissions alone are enough.
    m_made = geteuid() != 0 || QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), file}) == 0;
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (geteuid() == 0)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_file});
    // Owner read and write is set back, whatever the permissions were before.
    QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
}

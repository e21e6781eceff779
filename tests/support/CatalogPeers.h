// Other programs on a catalog file or server, as real processes: the sqlite3 shell (psql) holding a lock until it
// is released, and a second k-rondo importing a file. Both report what they do on their output, so a test waits for
// what they say, never for a time. And what else may stand in a write's way: a full disk, a read-only file.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class CatalogLockHolder
{
public:
    CatalogLockHolder() = default;
    CatalogLockHolder(const CatalogLockHolder &) = delete;
    CatalogLockHolder &operator=(const CatalogLockHolder &) = delete;
    ~CatalogLockHolder();

    // Starts the shell on file (psql on the test's server database in the server runs) in a transaction of mode
    // "EXCLUSIVE" (no other program reads or writes) or "IMMEDIATE" (others read, none writes); true once the
    // shell has said that it holds the lock.
    [[nodiscard]] bool hold(const QString &file, const QString &mode = QStringLiteral("EXCLUSIVE"));
    // Ends the transaction and the shell; true once the shell has ended.
    bool release();
    bool holding() const { return m_shell.state() != QProcess::NotRunning; }

private:
    QProcess m_shell;
    QByteArray m_begin;
    QByteArray m_quit;
};

// A second k-rondo (tools/catalog-peer.cpp) importing file into catalog by the duplicate rule JwSw1; in the
// server runs into the test's server database, named in a settings file of its own.
class CatalogPeer
{
public:
    CatalogPeer() = default;
    CatalogPeer(const CatalogPeer &) = delete;
    CatalogPeer &operator=(const CatalogPeer &) = delete;
    ~CatalogPeer();

    void start(const QString &catalog, const QString &file, int JwSw1);
    // True once the peer has said that it waits for the catalog.
    [[nodiscard]] bool waitUntilWaiting();
    // Its report line ("added A updated U skipped S failure F fault C") once it has ended; "" when it failed
    // to start or to end.
    QString finish();

private:
    QProcess m_process;
    QByteArray m_output;
    QTemporaryDir m_settings;
};

// A folder on a file system of its own of the given size, made to be filled: a tmpfs mounted for the test,
// which only the superuser can do; whyNot() says why there is none.
class SmallDisk
{
public:
    explicit SmallDisk(int kilobytes);
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    ~SmallDisk();

    bool mounted() const { return m_whyNot.isEmpty(); }
    QString whyNot() const { return m_whyNot; }
    QString filePath(const QString &name) const;

private:
    QString m_path;
    QString m_whyNot;
};

// The network between this machine and one loopback address cut until restore() or the end of the object, as
// a pulled cable cuts it: packets to and from that address are dropped (iptables; only the superuser, and only
// where the kernel lets this container filter packets: whyNot() says why not).
class NetworkCut
{
public:
    explicit NetworkCut(const QString &address);
    NetworkCut(const NetworkCut &) = delete;
    NetworkCut &operator=(const NetworkCut &) = delete;
    ~NetworkCut();

    bool made() const { return m_whyNot.isEmpty(); }
    QString whyNot() const { return m_whyNot; }
    void restore();

private:
    bool rules(const char *action);
    QString m_address;
    QString m_whyNot;
    bool m_cut = false;
};

// A file made read-only for this process until the object ends; for the superuser, who writes through
// permissions, it is also made immutable where the file system allows it (made() says whether it worked).
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const QString &file);
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;
    ~ReadOnlyFile();

    bool made() const { return m_made; }

private:
    QString m_file;
    bool m_made = false;
};

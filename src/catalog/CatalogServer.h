// Where the program's catalog lives: the SQLite file beside the program (the default) or a PostgreSQL server
// shared by an office, as the settings file's [DB] section names it.
#pragma once

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

class IniDocument;

struct CatalogServer {
    static QString sqliteDriver() { return QStringLiteral("QSQLITE"); }
    static QString postgresDriver() { return QStringLiteral("QPSQL"); }
    static constexpr int defaultPort = 5432;
    // How long a connection is waited for, in seconds: while the server is not there, each catalog action
    // waits this long at most before it says so.
    static constexpr int connectSeconds = 5;
    static QString defaultSslMode() { return QStringLiteral("prefer"); }
    // The sslmode values the settings may name, in the settings dialog's order.
    static const QStringList &sslModes();

    QString driver = sqliteDriver();
    QString host;
    int port = defaultPort;
    QString database;
    QString user;
    // A Driver value the program does not know (a typing error in the settings file), as written; the SQLite file is
    // used meanwhile, and the [DB] keys are written back as they were read. Empty for a known driver.
    QString unknownDriver;
    QVector<QPair<QString, QString>> keysAsWritten;
    // The password typed in the settings dialog, read from the credential store, or asked for; held in memory
    // only. Empty: libpq looks in the user's password file and in PGPASSWORD.
    QString password;
    // Whether the password is kept in the system's credential store (the settings file's SavePassword).
    bool savePassword = false;
    // How the connection is encrypted, as libpq's sslmode: "disable", "prefer" (encrypted when the server
    // offers it), "require", or "verify-full" (the server's certificate must be signed by the CA of sslRootCert
    // and name the host). A value the program does not know (a typing error in the settings file) is kept as
    // written: the server is not used until the settings dialog names a known one, since the user may have meant
    // more protection than any guess would give.
    QString sslMode = defaultSslMode();
    // The CA certificate file for verify-full; "" leaves libpq its default (root.crt in the user's folder).
    QString sslRootCert;

    bool isServer() const { return driver == postgresDriver(); }
    bool knownSslMode() const { return sslModes().contains(sslMode); }
    // "user@host:port/database", for messages and the log.
    QString describe() const;
    bool operator==(const CatalogServer &) const = default;

    // Reads the [DB] section. A file without it, or with a driver the program does not know, gives the SQLite
    // file (the log says why); the port is kept between 1 and 65535. The password is never read from or written to the
    // settings file: only whether it is kept in the credential store.
    static CatalogServer read(const IniDocument &ini);
    // Writes the [DB] section; a settings file that never named a server stays without one.
    void write(IniDocument &ini) const;
    // What the status bar says at start when the settings name an unknown driver: which catalog is used and why.
    QString unknownDriverText(const QString &file) const;
    // What the status bar says at start when the settings name an unknown SslMode: that the server is not used,
    // and where to choose the encryption.
    QString unknownSslModeText() const;
};

// Where the program's catalog lives: the settings file's [DB] section read and written.
#include "catalog/CatalogServer.h"

#include "catalog/Log.h"
#include "common/IniDocument.h"

#include <QStringList>

#include <algorithm>

namespace {
// The settings file section that every key below is read from and written to.
const QString kSection = QStringLiteral("DB");

// The keys copied verbatim when the Driver is unknown; SavePassword, SslMode and SslRootCert are
// not among them, so write() leaves those lines untouched in that case.
const QStringList &sectionKeys()
{
    static const QStringList keys = {QStringLiteral("Driver"), QStringLiteral("Host"), QStringLiteral("Port"),
                                     QStringLiteral("Database"), QStringLiteral("User")};
    return keys;
}
} // namespace

const QStringList &CatalogServer::sslModes()
{
    static const QStringList modes = {QStringLiteral("disable"), QStringLiteral("prefer"), QStringLiteral("require"),
                                      QStringLiteral("verify-full")};
    return modes;
}

QString CatalogServer::describe() const
{
    // For example, user "u", host "db", port 5432 and database "cat" give "u@db:5432/cat".
    return user + u'@' + host + u':' + QString::number(port) + u'/' + database;
}

CatalogServer CatalogServer::read(const IniDocument &ini)
{
    CatalogServer server;
    // Compared case-insensitively after trimming: "qpsql" selects the server and is stored as
    // "QPSQL"; a missing key or any spelling of "QSQLITE" keeps the default SQLite driver.
    const QString driver = ini.readString(kSection, QStringLiteral("Driver"), sqliteDriver()).trimmed();
    if (driver.compare(postgresDriver(), Qt::CaseInsensitive) == 0) {
        server.driver = postgresDriver();
    } else if (driver.compare(sqliteDriver(), Qt::CaseInsensitive) != 0) {
        qCWarning(lcCatalog).noquote()
            << "settings: unknown catalog driver" << driver
            << "in [DB] - the SQLite catalog file beside the program is used; the section is "
               "kept as written";
        // Only the keys present in the file are kept, each with its raw value, so write() can
        // restore them exactly.
        server.unknownDriver = driver;
        for (const QString &key : sectionKeys()) {
            if (ini.contains(kSection, key))
                server.keysAsWritten.append({key, ini.readString(kSection, key, {})});
        }
    }
    server.host = ini.readString(kSection, QStringLiteral("Host"), {}).trimmed();
    // Out-of-range ports are pulled into range: 0 becomes 1, 70000 becomes 65535, and a missing
    // key gives 5432.
    server.port = std::clamp(ini.readInteger(kSection, QStringLiteral("Port"), defaultPort), 1, 65535);
    server.database = ini.readString(kSection, QStringLiteral("Database"), {}).trimmed();
    server.user = ini.readString(kSection, QStringLiteral("User"), {}).trimmed();
    // Any nonzero integer counts as true.
    server.savePassword = ini.readInteger(kSection, QStringLiteral("SavePassword"), 0) != 0;
    server.sslMode = ini.readString(kSection, QStringLiteral("SslMode"), defaultSslMode()).trimmed();
    // A match in any case is stored lower-cased, so "Require" becomes "require"; an unknown mode
    // keeps its written spelling, and knownSslMode() then returns false.
    if (sslModes().contains(server.sslMode.toLower()))
        server.sslMode = server.sslMode.toLower();
    else
        qCWarning(lcCatalog).noquote() << "settings: unknown SslMode" << server.sslMode
                                       << "in [DB] - the catalog server is not used until the settings dialog "
                                          "names a known mode; the line is kept as written";
    server.sslRootCert = ini.readString(kSection, QStringLiteral("SslRootCert"), {}).trimmed();
    return server;
}

void CatalogServer::write(IniDocument &ini) const
{
    // A default server writes nothing when the file has no Driver key, so a settings file that
    // never named a server gains no [DB] lines.
    if (*this == CatalogServer() && !ini.contains(kSection, QStringLiteral("Driver")))
        return;
    // With an unknown driver only the keys that were read are written back, with their read
    // values; any edits to host, port or the other fields are not saved.
    if (!unknownDriver.isEmpty()) {
        for (const auto &[key, value] : keysAsWritten)
            ini.writeString(kSection, key, value);
        return;
    }
    ini.writeString(kSection, QStringLiteral("Driver"), driver);
    ini.writeString(kSection, QStringLiteral("Host"), host);
    ini.writeInteger(kSection, QStringLiteral("Port"), port);
    ini.writeString(kSection, QStringLiteral("Database"), database);
    ini.writeString(kSection, QStringLiteral("User"), user);
    // Optional keys are written only when they differ from the default or already exist, so a
    // false SavePassword adds no line to a file that lacks it.
    if (savePassword || ini.contains(kSection, QStringLiteral("SavePassword")))
        ini.writeInteger(kSection, QStringLiteral("SavePassword"), savePassword ? 1 : 0);
    if (sslMode != defaultSslMode() || ini.contains(kSection, QStringLiteral("SslMode")))
        ini.writeString(kSection, QStringLiteral("SslMode"), sslMode);
    if (!sslRootCert.isEmpty() || ini.contains(kSection, QStringLiteral("SslRootCert")))
        ini.writeString(kSection, QStringLiteral("SslRootCert"), sslRootCert);
}

QString CatalogServer::unknownDriverText(const QString &file) const
{
    return QStringLiteral("設定ファイルの [DB] の Driver「%1」は使えないため、カタログのファイル %2 を使っています。")
        .arg(unknownDriver, file);
}

QString CatalogServer::unknownSslModeText() const
{
    return QStringLiteral("設定ファイルの [DB] の SslMode「%1」は使えないため、データベースサーバーに接続していません。"
                          "設定の「カタログ」の「暗号化：」で選び直して下さい。")
        .arg(sslMode);
}

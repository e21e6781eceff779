// Whether the program may use SQLite's own interface on the handle behind Qt's SQLite driver: only when the
// program and the driver use one SQLite library (the same version, source id and build options), checked once per
// process.
#include "catalog/SqliteLink.h"

#include "catalog/Log.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

#include <optional>

namespace {
enum class Answer { Unchecked, OneLibrary, TwoLibraries };

Answer &answer()
{
    static Answer a = Answer::Unchecked;
    return a;
}

bool &directAllowed()
{
    static bool allowed = true;
    return allowed;
}

// A SQLite library as it describes itself. The options it was built with count too: two copies of one version
// built differently lay out their connections differently.
struct Library {
    QString version;
    QString sourceId;
    QStringList options;
    bool operator==(const Library &) const = default;
};

Library programLibrary()
{
    QStringList options;
    for (int i = 0; const char *option = sqlite3_compileoption_get(i); ++i)
        options.append(QString::fromLatin1(option));
    options.sort();
    return {QString::fromLatin1(sqlite3_libversion()), QString::fromLatin1(sqlite3_sourceid()), options};
}

std::optional<Library> driverLibrary(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT sqlite_version(), sqlite_source_id();")) || !query.next()) {
        qCWarning(lcCatalog).noquote() << "the driver's SQLite version cannot be read:" << query.lastError().text();
        return std::nullopt;
    }
    Library library{query.value(0).toString(), query.value(1).toString(), {}};
    if (!query.exec(QStringLiteral("PRAGMA compile_options;"))) {
        qCWarning(lcCatalog).noquote() << "the driver's SQLite options cannot be read:" << query.lastError().text();
        return std::nullopt;
    }
    while (query.next())
        library.options.append(query.value(0).toString());
    library.options.sort();
    return library;
}

sqlite3 *handleOf(const QSqlDatabase &db)
{
    if (!db.isOpen())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}
} // namespace

void SqliteLink::check(const QSqlDatabase &db)
{
    if (answer() != Answer::Unchecked)
        return;
    const Library program = programLibrary();
    const std::optional<Library> driver = driverLibrary(db);
    const bool one = driver == program && handleOf(db);
    answer() = one ? Answer::OneLibrary : Answer::TwoLibraries;
    if (one) {
        qCInfo(lcCatalog).noquote() << "import and export use SQLite's own interface: the program and Qt's driver"
                                    << "share SQLite" << program.version << program.sourceId;
    } else {
        qCWarning(lcCatalog).noquote() << "import and export use Qt SQL: Qt's driver uses SQLite"
                                       << (driver ? driver->version + u' ' + driver->sourceId : QStringLiteral("?"))
                                       << "and the program" << program.version << program.sourceId;
    }
}

sqlite3 *SqliteLink::handle(const QSqlDatabase &db)
{
    if (answer() != Answer::OneLibrary || !directAllowed())
        return nullptr;
    return handleOf(db);
}

void SqliteLink::allowDirect(bool allowed)
{
    directAllowed() = allowed;
}

QString SqliteLink::libraryVersion()
{
    return QString::fromLatin1(sqlite3_libversion());
}

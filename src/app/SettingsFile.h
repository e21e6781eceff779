// The settings file: the main window's settings and every window's place, read at start and written at the end.
#pragma once

#include <QHash>
#include <QPair>
#include <QString>
#include <QVector>

class CatalogServer;
class IniDocument;
class TForm1;

// Reads the main window's settings file (its IniFile) into the main window's fields and places the program's
// windows as the file says; writes both back. The catalog server's password lives in the credential store, not in
// the file.
class SettingsFile
{
public:
    explicit SettingsFile(TForm1 &main) : m_main(main) {}

    // The windows' places, every setting (a missing key gives its default), the catalog server and its password.
    // A file that cannot be read leaves every default, with a log line.
    void read();
    // The windows' places, every setting and the catalog server; a file that cannot be written is told to the user,
    // and the previous file stays as it was.
    void write() const;

private:
    void readWindowPlaces(const IniDocument &ini);
    void placeFirstStart();
    void writeWindowPlaces(IniDocument &ini) const;
    // The server's password from the credential store when the settings keep it there; asked for (and held in
    // memory only) when the store cannot be reached.
    void loadServerPassword();

    TForm1 &m_main;
    // The place keys of each window's section as read at start, written back for a window not shown this run.
    QHash<QString, QVector<QPair<QString, QString>>> m_placesAsRead;
};

// Keeps server's password in the credential store, or removes it there, as its settings say; a store that cannot
// keep it is told and the password is held in memory for this run.
void storeServerPassword(const CatalogServer &server);

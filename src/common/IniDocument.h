// INI reader and writer that keeps sections and keys in their order and values exactly as written.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

class IniDocument
{
public:
    // Reads path (code page 932 or UTF-8, CR LF or LF). A missing or unreadable file gives an empty document.
    [[nodiscard]] bool load(const QString &path);
    // Writes every section and key in order, code page 932 with CR LF, atomically.
    [[nodiscard]] bool save(const QString &path, QString *error = nullptr) const;

    // Section and key names compare without regard to ASCII case.
    bool contains(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &def) const;
    // The default applies when the key is missing or its value does not read as an integer.
    int32_t readInteger(const QString &section, const QString &key, int32_t def) const;
    // True for any integer other than 0.
    bool readBool(const QString &section, const QString &key, bool def) const;

    // Writing a key that exists replaces its value in place; a new key goes to the end of its section.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int32_t value);
    void writeBool(const QString &section, const QString &key, bool value);

    QStringList toLines() const;

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        QVector<Entry> entries;
    };
    const Entry *find(const QString &section, const QString &key) const;
    Section &sectionFor(const QString &name);

    QVector<Section> m_sections;
};

// Fuzz target: the settings file reader; every key read as text, integer and Boolean, then written again.
#include "common/IniDocument.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // One folder kept for the whole run; Truncate stops bytes of a longer earlier input from
    // staying behind this one.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("k-rondo.ini"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(reinterpret_cast<const char *>(data), qint64(size));
    f.close();
    IniDocument ini;
    ini.load(path);
    // Iterates over a copy of the lines, so the writes below do not disturb the loop.
    const QStringList lines = ini.toLines();
    QString section;
    for (const QString &line : lines) {
        if (line.startsWith(u'[')) {
            // A header line loses its first and last character: "[Set]" gives "Set".
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const QString key = line.section(u'=', 0, 0);
        (void)ini.readString(section, key, QString());
        (void)ini.readInteger(section, key, 0);
        (void)ini.readBool(section, key, false);
        // Writing every key found exercises the writer on each section and key name the reader
        // produced.
        ini.writeInteger(section, key, 1);
    }
    (void)ini.save(dir.filePath(QStringLiteral("out.ini")));
    return 0;
}

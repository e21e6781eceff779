// The catalog benchmarks' transforms and the catalog text files made of them, alike for every engine.
#pragma once

#include "common/TextFile.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace BenchTransforms {

// Transform i: its name, batch file, author (one of 50), explanation, URL and tags (two, of 21 in all).
inline QStringList transform(int i)
{
    return {QStringLiteral("外部変形%1").arg(i),
            QStringLiteral("C:\\jww\\gaihen\\g%1.bat").arg(i),
            QStringLiteral("作者%1").arg(i % 50),
            QStringLiteral("線を引く外部変形 その%1").arg(i),
            QStringLiteral("http://example.com/%1").arg(i),
            QStringLiteral("建築,寸法%1").arg(i % 20)};
}

// A catalog text file of rows lines, comma-separated and quoted as the program writes it; line i holds line(i).
inline bool writeLines(const QString &file, int rows, const std::function<QStringList(int)> &line)
{
    TextFile::Writer writer(file);
    QString text;
    for (int i = 0; i < rows; ++i) {
        QStringList fields = line(i);
        for (QString &f : fields)
            f = u'"' + f + u'"';
        text += fields.join(u',') + QStringLiteral("\r\n");
        if (text.size() > 1 << 20) {
            writer.write(text);
            text.clear();
        }
    }
    writer.write(text);
    return writer.commit();
}

// rows lines; with halfKnown every other one names transform i of a catalog of rows (a duplicate), the rest new.
inline bool writeTransforms(const QString &file, int rows, bool halfKnown)
{
    return writeLines(file, rows, [&](int i) { return transform(!halfKnown || i % 2 == 0 ? i : rows + i); });
}

} // namespace BenchTransforms

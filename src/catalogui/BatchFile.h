// What a Jw_cad external transform's batch file says of itself: its title comment and whether it holds any of
// Jw_cad's control lines ("REM #..."), read from the file's first lines in code page 932 or UTF-8.
#pragma once

#include <QString>
#include <QStringList>

namespace BatchFile {

struct Header {
    QString title;            // the title comment, "" when there is none
    bool controlLine = false; // a "REM #..." line that Jw_cad reads
};

// The header of a .bat file (any letter case); an empty header for any other file or one that cannot be read.
Header read(const QString &path);
// The header of a batch file's lines. The title: when the first line starts with REM or @REM (any letter case)
// and is no control line, the rest of it; otherwise the first comment that is no control line, when it comes
// before any command other than "echo off" (a blank first line has none).
Header fromLines(const QStringList &lines);
// Whether line is one of Jw_cad's control lines: REM (or @REM), blanks, then "#".
bool isControlLine(const QString &line);

} // namespace BatchFile

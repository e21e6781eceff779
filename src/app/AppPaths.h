// Where the program keeps its settings file, catalog and scratch files.
#pragma once

#include <QString>

// The folder of the program, ending with a path separator. An installed copy, or a program whose folder
// is not writable, uses the per-user data folder instead (~/.local/share/k-rondo/k-rondo on Linux,
// %APPDATA%\k-rondo on Windows); KRONDO_DATA_DIR overrides both.
QString programDataPath();
// The log file beside the settings: k-rondo.log in programDataPath().
QString logFilePath();
// The program file's name without its folder and extension ("k-rondo").
QString programBaseName();

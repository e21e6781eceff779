// Where the program keeps its settings file, catalog and scratch files.
#pragma once

#include <QString>

// The folder of the program, ending with a path separator. When that folder is not writable (an
// installed build) the per-user data folder is used instead; KRONDO_DATA_DIR overrides both.
QString programDataPath();
// The program file's name without its folder and extension ("k-rondo").
QString programBaseName();

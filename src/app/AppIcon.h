// The program's icon, built into the program: every window shows it.
#pragma once

#include <QIcon>

// The icon the package installs, in the sizes window systems ask for (16 to 256 pixels).
QIcon appIcon();

// What the platform tests read from a list of top-level windows: their titles as QString, and the Jw_cad window
// among them.
#pragma once

#include "jwcad/platform/WindowSystem.h"

#include <QString>

#include <string>
#include <vector>

// UTF-16 text of the window-system interface (a title) as a QString.
QString qs(const std::u16string &text);
// The first Jw_cad window of the list, by the rule discovery applies; 0 when there is none.
WindowHandle firstJwWindow(const std::vector<TopWindow> &windows);

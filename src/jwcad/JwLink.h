// The pieces of the Jw_cad link that need no window: recognising Jw_cad's window, the stub batch file,
// and classifying a registered file.
#pragma once

#include "jwcad/platform/WindowSystem.h"

#include <QString>
#include <QStringList>

namespace JwLink {

// True when a top-level window is Jw_cad's: unowned, visible, and its title holds "- jw_win" or
// "◆◆◆ブロック図形【" (case-sensitive).
bool isJwWindow(const TopWindow &window);
// The first Jw_cad window from the top of the stacking order, or 0.
WindowHandle findJwWindow(WindowSystem &windows);

// The part of path up to and including its last backslash, slash or colon; "" when there is none.
QString folderPart(const QString &path);
// The stub's path: the folder part of the Jw_cad folder followed by "k_rondo.bat".
QString stubPath(const QString &jwFolder);
// The eleven lines of the stub that names the registered batch file (in the form Jw_cad reads).
QStringList stubLines(const QString &batchPath);
// The first character of batchPath that the stub's code page cannot hold as itself, or "": such a path would be
// written garbled ("?" in its place) or as a look-alike (a yen sign as a backslash), and Jw_cad would run a file
// that does not exist, or another one.
QString characterStubCannotHold(const QString &batchPath);
// Writes the stub (code page 932, CR LF). False, with the reason in error, when it cannot be written.
[[nodiscard]] bool writeStub(const QString &path, const QString &batchPath, QString *error);

// The extension of path from its last full stop on, or "" when a backslash, slash or colon follows it.
QString fileExtension(const QString &path);
// True when the path's extension is ".bat" in any case.
bool isBatchFile(const QString &path);
// True when the path holds a line break or another character below U+0020: such a path would add
// lines to the stub.
bool hasControlCharacter(const QString &path);

// The virtual-key letter index (0 = A ... 25 = Z) for the key setting, or -1 when it names no letter.
int keyLetter(int jwCtrl);

} // namespace JwLink

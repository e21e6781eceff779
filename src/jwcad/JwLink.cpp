// The pieces of the Jw_cad link that need no window: recognising Jw_cad's window, the stub batch file,
// and classifying a registered file.
#include "jwcad/JwLink.h"

#include "common/TextFile.h"
#include "common/UnitFunc.h"

namespace JwLink {

// The title is cut to 254 characters before the search, so a marker that begins after that point
// is missed.
bool isJwWindow(const TopWindow &window)
{
    if (window.hasOwner || !window.visible)
        return false;
    const QString title = QString::fromStdU16String(window.title).left(254);
    return StrPos0(QStringLiteral("- jw_win"), title) >= 0 || StrPos0(QStringLiteral("◆◆◆ブロック図形【"), title) >= 0;
}

WindowHandle findJwWindow(WindowSystem &windows)
{
    // Windows are tried in the order topLevelWindows gives them, and 0 stands for none found.
    for (const TopWindow &w : windows.topLevelWindows())
        if (isJwWindow(w))
            return w.handle;
    return 0;
}

QString folderPart(const QString &path)
{
    // The scan runs from the end: "C:\jww\Jw_win.exe" gives "C:\jww\", "C:jw" gives "C:", and "jw"
    // gives "".
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path.at(i);
        if (c == u'\\' || c == u'/' || c == u':')
            return path.left(i + 1);
    }
    return {};
}

QString stubPath(const QString &jwFolder)
{
    // Only the folder part is kept: "C:\jww\" gives "C:\jww\k_rondo.bat", while "C:\jww" gives
    // "C:\k_rondo.bat".
    return folderPart(jwFolder) + QStringLiteral("k_rondo.bat");
}

QStringList stubLines(const QString &batchPath)
{
    return {
        QStringLiteral("@rem k_rondo"),
        QStringLiteral("@echo off"),
        QStringLiteral("goto  END"),
        QStringLiteral("REM "),
        QStringLiteral("REM  #jww"),
        QStringLiteral("REM  #cd"),
        QStringLiteral("REM  #h/") + batchPath,
        QStringLiteral("REM  #e"),
        QStringLiteral(":END"),
        QStringLiteral("echo on"),
        QStringLiteral("REM 終了 "),
    };
}

QString characterStubCannotHold(const QString &batchPath)
{
    return TextFile::firstChangedInPath(batchPath);
}

bool writeStub(const QString &path, const QString &batchPath, QString *error)
{
    return TextFile::writeLines(path, stubLines(batchPath), error);
}

QString fileExtension(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    // A separator after the dot means the dot belongs to a folder name: "a.b\c" gives "", "x.BAT"
    // gives ".BAT" and "name." gives ".".
    for (qsizetype i = dot + 1; i < path.size(); ++i) {
        const QChar c = path.at(i);
        if (c == u'\\' || c == u'/' || c == u':')
            return {};
    }
    return path.mid(dot);
}

bool isBatchFile(const QString &path)
{
    return StrUpper(fileExtension(path)) == QStringLiteral(".BAT");
}

bool hasControlCharacter(const QString &path)
{
    for (const QChar c : path)
        if (c.unicode() < 0x20)
            return true;
    return false;
}

int keyLetter(int jwCtrl)
{
    // The sum is wrapped mod 256 before the range check: jwCtrl 0 gives 0 (A), 25 gives 25 (Z), 26
    // gives -1 and 256 gives 0 again.
    const int code = (65 + jwCtrl) % 256;
    return code >= 65 && code <= 90 ? code - 65 : -1;
}

} // namespace JwLink

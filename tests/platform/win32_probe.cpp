// A console program that drives the Win32 backend under Wine for the tests, one command per run.
//
// It prints what the backend answered in UTF-8.
//
//   krondo-win32-probe.exe list                          one line per window: handle, owned, visible, title
//   krondo-win32-probe.exe activate HANDLE LETTER max|normal
//                                                        show, make foreground, send Ctrl+letter
//   krondo-win32-probe.exe send HANDLE LETTER            send Ctrl+letter without activating first
//   krondo-win32-probe.exe reg KEY                       default value of KEY under HKEY_CLASSES_ROOT
#include "jwcad/platform/Utf16.h"
#include "jwcad/platform/Win32WindowSystem.h"

#include <windows.h>

#include <string>

namespace {

void print(const std::string &text)
{
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::u16string arg(wchar_t *text)
{
    return reinterpret_cast<const char16_t *>(text);
}

WindowHandle handleArg(wchar_t *text)
{
    return std::wcstoull(text, nullptr, 10);
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    Win32WindowSystem ws;
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"list" && argc == 2) {
        for (const TopWindow &w : ws.topLevelWindows()) {
            print(std::to_string(w.handle) + "\t" + (w.hasOwner ? "1" : "0") + "\t" + (w.visible ? "1" : "0") + "\t" +
                  utf8FromUtf16(w.title) + "\n");
        }
        return 0;
    }
    if (command == L"activate" && argc == 5) {
        const WindowHandle window = handleArg(argv[2]);
        ws.showWindow(window, std::wstring(argv[4]) == L"max");
        const bool foreground = ws.makeForeground(window);
        const bool sent = ws.sendCtrlLetter(window, _wtoi(argv[3]));
        print(std::string("foreground=") + (foreground ? "1" : "0") + " sent=" + (sent ? "1" : "0") + "\n");
        return 0;
    }
    if (command == L"send" && argc == 4) {
        print(std::string("sent=") + (ws.sendCtrlLetter(handleArg(argv[2]), _wtoi(argv[3])) ? "1" : "0") + "\n");
        return 0;
    }
    if (command == L"reg" && argc == 3) {
        print("value=" + utf8FromUtf16(ws.classesRootDefault(arg(argv[2]))) + "\n");
        return 0;
    }
    print("usage: krondo-win32-probe.exe list | activate HANDLE LETTER max|normal | send HANDLE LETTER | reg KEY\n");
    return 2;
}

// A Win32 stand-in for Jw_cad, run under Wine in tests, that logs the Ctrl+letters it receives.
//
// A main window titled like Jw_cad's with an owned window; each Ctrl+letter is logged together with what
// the stub batch file "k_rondo.bat" names on its "#h/" line.
//
//   krondo-jw-standin.exe --log LOG [--bat-dir DIR] [--title TITLE] [--owned TITLE]
//
//   --log      Windows path of the log file (appended to, UTF-8), e.g. Z:\tmp\t\keys.log
//   --bat-dir  folder that holds k_rondo.bat; default: the folder of this program
//   --title    title of the main window; default "無題 - jw_win"
//   --owned    title of the owned window; default "ツールバー - jw_win"; "" for none
//
// On each letter key with Ctrl held it reads line 7 of k_rondo.bat (code page 932; "REM  #h/" followed by a
// Windows path) and logs, e.g.
//   ctrl+A bat=C:\jww\a b.bat exists=1
// "bat=" is empty when the file or its line is missing; "exists" says whether Win32 finds that file.
// A letter without Ctrl is logged as "key A"; lines from the owned window begin with "owned ".
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace {

struct Options {
    std::wstring log;
    std::wstring batDir;
    std::wstring title = L"無題 - jw_win";
    std::wstring owned = L"ツールバー - jw_win";
};

Options g_options;
HWND g_owned = nullptr;

bool parse(Options &options)
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    bool ok = argv != nullptr;
    for (int i = 1; ok && i < argc; ++i) {
        const std::wstring arg = argv[i];
        ok = i + 1 < argc;
        if (!ok) {
            break;
        }
        if (arg == L"--log") {
            options.log = argv[++i];
        } else if (arg == L"--bat-dir") {
            options.batDir = argv[++i];
        } else if (arg == L"--title") {
            options.title = argv[++i];
        } else if (arg == L"--owned") {
            options.owned = argv[++i];
        } else {
            ok = false;
        }
    }
    LocalFree(argv);
    return ok && !options.log.empty();
}

std::wstring ownFolder()
{
    std::vector<wchar_t> path(32768);
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    std::wstring folder(path.data(), length);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

std::string utf8(const std::wstring &text)
{
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring fromCodePage932(const std::string &bytes)
{
    const int size = MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), size);
    return out;
}

std::string readFile(const std::wstring &path)
{
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::string bytes;
    if (file == INVALID_HANDLE_VALUE) {
        return bytes;
    }
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        bytes.append(buffer, read);
    }
    CloseHandle(file);
    return bytes;
}

// The path on line 7 of k_rondo.bat after "REM  #h/", or "" when there is none.
std::wstring stubTarget()
{
    const std::wstring folder = g_options.batDir.empty() ? ownFolder() : g_options.batDir;
    const std::wstring separator = (!folder.empty() && folder.back() != L'\\') ? L"\\" : L"";
    const std::string bytes = readFile(folder + separator + L"k_rondo.bat");
    std::size_t start = 0;
    for (int line = 1; line < 7 && start != std::string::npos; ++line) {
        start = bytes.find('\n', start);
        start = start == std::string::npos ? start : start + 1;
    }
    if (start == std::string::npos) {
        return {};
    }
    std::string line = bytes.substr(start, bytes.find('\n', start) - start);
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    const std::string marker = "REM  #h/";
    return line.rfind(marker, 0) == 0 ? fromCodePage932(line.substr(marker.size())) : std::wstring();
}

void appendLog(const std::string &line)
{
    const HANDLE file = CreateFileW(g_options.log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

void logLetter(HWND window, wchar_t letter)
{
    std::string line = window == g_owned ? "owned " : "";
    if (GetKeyState(VK_CONTROL) & 0x8000) {
        const std::wstring target = stubTarget();
        const bool exists = !target.empty() && GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES;
        line += "ctrl+" + std::string(1, static_cast<char>(letter)) + " bat=" + utf8(target) +
                " exists=" + (exists ? "1" : "0");
    } else {
        line += "key " + std::string(1, static_cast<char>(letter));
    }
    appendLog(line + "\n");
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
        if (wParam >= 'A' && wParam <= 'Z') {
            logLetter(window, static_cast<wchar_t>(wParam));
        }
        return 0;
    case WM_DESTROY:
        if (window != g_owned) {
            PostQuitMessage(0);
        }
        return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    if (!parse(g_options)) {
        MessageBoxW(nullptr, L"usage: krondo-jw-standin.exe --log LOG [--bat-dir DIR] [--title T] [--owned T]",
                    L"krondo-jw-standin", MB_OK);
        return 2;
    }
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"KrondoJwStandIn";
    RegisterClassW(&windowClass);
    const HWND main = CreateWindowExW(0, windowClass.lpszClassName, g_options.title.c_str(), WS_OVERLAPPEDWINDOW, 60,
                                      60, 480, 320, nullptr, nullptr, instance, nullptr);
    ShowWindow(main, SW_SHOWNORMAL);
    if (!g_options.owned.empty()) {
        g_owned = CreateWindowExW(WS_EX_TOOLWINDOW, windowClass.lpszClassName, g_options.owned.c_str(),
                                  WS_OVERLAPPEDWINDOW, 600, 60, 240, 160, main, nullptr, instance, nullptr);
        ShowWindow(g_owned, SW_SHOWNOACTIVATE);
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

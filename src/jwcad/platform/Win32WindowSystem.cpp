// The window system on Windows: user32 windows and input, the registry, the shell.
#include "jwcad/platform/Win32WindowSystem.h"

#include <windows.h>

#include <shellapi.h>

namespace {

// Together with the terminating null, this fills the 255-unit buffer that topLevelWindows passes
// to GetWindowTextW.
constexpr int maxTitleUnits = 254;
// Each of the two foreground attempts polls for up to one second, checking every 2 ms.
constexpr ULONGLONG focusTimeoutMs = 1000;
constexpr DWORD focusPollMs = 2;

HWND hwndOf(WindowHandle window)
{
    // WindowHandle is a 64-bit integer, and going back through uintptr_t returns exactly the HWND
    // that handleOf stored.
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}

WindowHandle handleOf(HWND window)
{
    return reinterpret_cast<std::uintptr_t>(window);
}

const wchar_t *wide(const std::u16string &text)
{
    return reinterpret_cast<const wchar_t *>(text.c_str());
}

BOOL CALLBACK collectWindow(HWND window, LPARAM list)
{
    // The list parameter carries the vector's address. Returning TRUE continues the enumeration,
    // so every top-level window is collected.
    reinterpret_cast<std::vector<HWND> *>(list)->push_back(window);
    return TRUE;
}

// Whether the window itself is the foreground window. Not one of its dialogs: keys sent there would not
// reach the window, as on X11, where the focus must be in the window itself.
bool holdsForeground(HWND window)
{
    return GetForegroundWindow() == window;
}

INPUT keyInput(WORD virtualKey, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    // The scan code is taken from MapVirtualKeyW for the same key. The flags mark only key-up, so
    // the virtual key stays the primary code.
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

} // namespace

std::vector<TopWindow> Win32WindowSystem::topLevelWindows()
{
    std::vector<HWND> handles;
    // Titles and flags are read after enumeration ends, so the callback does nothing but collect
    // handles.
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&handles));
    std::vector<TopWindow> windows;
    windows.reserve(handles.size());
    for (const HWND handle : handles) {
        wchar_t title[maxTitleUnits + 1] = {};
        // GetWindowTextW returns the copied length without the null, or 0 when there is no title
        // or the call fails; both cases give an empty title.
        const int length = GetWindowTextW(handle, title, maxTitleUnits + 1);
        TopWindow window;
        window.handle = handleOf(handle);
        window.title.assign(reinterpret_cast<const char16_t *>(title),
                            length > 0 ? static_cast<std::size_t>(length) : 0);
        window.hasOwner = GetWindow(handle, GW_OWNER) != nullptr;
        window.visible = IsWindowVisible(handle) != FALSE;
        windows.push_back(std::move(window));
    }
    return windows;
}

bool Win32WindowSystem::isWindow(WindowHandle window)
{
    return window != 0 && IsWindow(hwndOf(window)) != FALSE;
}

void Win32WindowSystem::showWindow(WindowHandle window, bool maximised)
{
    ShowWindow(hwndOf(window), maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
}

bool Win32WindowSystem::makeForeground(WindowHandle window)
{
    if (!isWindow(window)) {
        return false;
    }
    // Each attempt makes a new SetForegroundWindow request and then polls. A request that was not
    // honoured the first time gets one more try.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SetForegroundWindow(hwndOf(window));
        const ULONGLONG deadline = GetTickCount64() + focusTimeoutMs;
        while (!holdsForeground(hwndOf(window)) && GetTickCount64() < deadline) {
            Sleep(focusPollMs);
        }
        if (holdsForeground(hwndOf(window))) {
            return true;
        }
    }
    return false;
}

bool Win32WindowSystem::sendCtrlLetter(WindowHandle window, int letter)
{
    // Nothing is sent unless the window itself is in front. Otherwise SendInput would deliver the
    // keys to whichever window holds the foreground.
    if (letter < 0 || letter > 25 || !isWindow(window) || !holdsForeground(hwndOf(window))) {
        return false;
    }
    // Letter virtual-key codes equal their uppercase ASCII, so letter 2 gives 'C'.
    const auto key = static_cast<WORD>('A' + letter);
    INPUT inputs[] = {keyInput(VK_CONTROL, false), keyInput(key, false), keyInput(key, true),
                      keyInput(VK_CONTROL, true)};
    // Succeeds only when all four events were inserted into the input stream.
    return SendInput(4, inputs, sizeof(INPUT)) == 4;
}

std::u16string Win32WindowSystem::classesRootDefault(const std::u16string &key)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, wide(key), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
        return {};
    }
    std::u16string value;
    DWORD type = 0;
    DWORD size = 0;
    // This first query passes no buffer and asks only for the size in bytes.
    LSTATUS status = RegQueryValueExW(opened, nullptr, nullptr, &type, nullptr, &size);
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        // One extra unit covers an odd byte count and a stored value that lacks its terminating
        // null.
        value.assign(size / sizeof(char16_t) + 1, u'\0');
        DWORD capacity = static_cast<DWORD>(value.size() * sizeof(char16_t));
        status = RegQueryValueExW(opened, nullptr, nullptr, &type, reinterpret_cast<BYTE *>(value.data()), &capacity);
        if (status == ERROR_SUCCESS) {
            value.resize(capacity / sizeof(char16_t));
            break;
        }
        // On ERROR_MORE_DATA, capacity holds the size now needed, for example when the value grew
        // between calls, and the loop retries with that size.
        size = capacity;
    }
    RegCloseKey(opened);
    // A default value of any other type, such as REG_DWORD, is treated as failure.
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return {};
    }
    // Any terminating nulls stored with the string are stripped, so callers see only the text.
    while (!value.empty() && value.back() == u'\0') {
        value.pop_back();
    }
    return value;
}

bool Win32WindowSystem::shellOpen(const std::u16string &path)
{
    // ShellExecute's result is greater than 32 on success; SE_ERR_NOASSOC and the others lie below.
    const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", wide(path), L"", L"", SW_SHOWNORMAL));
    return !path.empty() && result > 32;
}

bool Win32WindowSystem::isEscDown()
{
    // The high bit of GetAsyncKeyState is set while the key is down at the moment of the call.
    return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
}

std::u16string Win32WindowSystem::toHostPath(const std::u16string &jwPath, WindowHandle)
{
    // Windows has only one path form, so neither the window nor any prefix matters here.
    return jwPath;
}

std::u16string Win32WindowSystem::toJwPath(const std::u16string &hostPath, WindowHandle)
{
    return hostPath;
}

std::unique_ptr<WindowSystem> createWindowSystem()
{
    return std::make_unique<Win32WindowSystem>();
}

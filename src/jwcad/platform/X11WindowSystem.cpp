// The window system on Linux: X11 windows, Wine's registry files and path forms, xdg-open.
#include "jwcad/platform/X11WindowSystem.h"

#include "jwcad/platform/DosDevices.h"
#include "jwcad/platform/Utf16.h"
#include "jwcad/platform/WinePrefix.h"
#include "jwcad/platform/WineRegistry.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr xcb_keysym_t keysymEscape = 0xFF1B;

// Runs in the detached grandchild: becomes xdg-open, or writes why it could not to the report pipe.
[[noreturn]] void execXdgOpen(std::string &argument, int report)
{
    setsid();
    char *const argv[] = {const_cast<char *>("xdg-open"), argument.data(), nullptr};
    execvp("xdg-open", argv);
    const int error = errno;
    static_cast<void>(!write(report, &error, sizeof error));
    _exit(127);
}

// True when the report pipe closed without a word: the grandchild's exec closed it (close-on-exec).
bool reportedStart(int report)
{
    int error = 0;
    ssize_t n = 0;
    do {
        n = read(report, &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    return n == 0;
}

// Starts xdg-open on one argument in a detached grandchild, so no zombie is left and nothing waits for it;
// false when it could not be started (not installed, not executable, no process left). An argument that
// begins with "-" is made "./-..." so it cannot read as an option.
bool startXdgOpen(std::string argument)
{
    if (argument.starts_with('-')) {
        argument = "./" + argument;
    }
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return false;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execXdgOpen(argument, report[1]);
        }
        if (grandchild < 0) {
            const int error = errno;
            static_cast<void>(!write(report[1], &error, sizeof error));
        }
        _exit(0);
    }
    close(report[1]);
    bool started = false;
    if (child > 0) {
        waitpid(child, nullptr, 0);
        started = reportedStart(report[0]);
    }
    close(report[0]);
    return started;
}

} // namespace

X11WindowSystem::X11WindowSystem() = default;

bool X11WindowSystem::usable(WindowHandle window)
{
    return window != 0 && window <= 0xFFFFFFFFu && m_x.ensure();
}

std::vector<TopWindow> X11WindowSystem::topLevelWindows()
{
    return m_x.ensure() ? m_windows.topLevelWindows() : std::vector<TopWindow>{};
}

bool X11WindowSystem::isWindow(WindowHandle window)
{
    if (!usable(window)) {
        return false;
    }
    xcb_connection_t *c = m_x.xcb();
    auto *reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, static_cast<xcb_window_t>(window)), nullptr);
    const bool exists = reply != nullptr;
    std::free(reply);
    return exists;
}

void X11WindowSystem::showWindow(WindowHandle window, bool maximised)
{
    if (usable(window)) {
        m_activation.show(static_cast<xcb_window_t>(window), maximised);
    }
}

bool X11WindowSystem::makeForeground(WindowHandle window)
{
    return isWindow(window) && m_activation.activate(static_cast<xcb_window_t>(window));
}

bool X11WindowSystem::sendCtrlLetter(WindowHandle window, int letter)
{
    return usable(window) && m_activation.hasFocus(static_cast<xcb_window_t>(window)) &&
           m_keyboard.sendCtrlLetter(letter);
}

std::u16string X11WindowSystem::classesRootDefault(const std::u16string &key)
{
    return wineClassesRootDefault(winePrefixFromEnvironment(), key);
}

bool X11WindowSystem::shellOpen(const std::u16string &path)
{
    return !path.empty() && startXdgOpen(utf8FromUtf16(path));
}

bool X11WindowSystem::isEscDown()
{
    return m_x.ensure() && m_keyboard.isDown(keysymEscape);
}

std::filesystem::path X11WindowSystem::prefixOf(WindowHandle window)
{
    if (usable(window)) {
        xcb_ewmh_connection_t *ewmh = m_x.ewmh();
        uint32_t pid = 0;
        if (xcb_ewmh_get_wm_pid_reply(ewmh, xcb_ewmh_get_wm_pid(ewmh, static_cast<xcb_window_t>(window)), &pid,
                                      nullptr)) {
            if (auto prefix = winePrefixOfProcess(static_cast<long>(pid))) {
                return *prefix;
            }
        }
    }
    return winePrefixFromEnvironment();
}

std::u16string X11WindowSystem::toHostPath(const std::u16string &jwPath, WindowHandle jwWindow)
{
    return DosDevices(prefixOf(jwWindow)).toUnix(jwPath);
}

std::u16string X11WindowSystem::toJwPath(const std::u16string &hostPath, WindowHandle jwWindow)
{
    return DosDevices(prefixOf(jwWindow)).toWindows(hostPath);
}

std::unique_ptr<WindowSystem> createWindowSystem()
{
    return std::make_unique<X11WindowSystem>();
}

// Looks a server's host name up the way a connection does, so the settings dialog can say a name is unknown.
#include "app/HostName.h"

#include "app/Log.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netdb.h>
#include <sys/socket.h>
#endif

#ifdef _WIN32
// Windows sockets are started and cleaned up around each lookup, so each call stands alone. Only
// the host is resolved, with no service. The address list is freed unread, since only the result
// code is used.
HostLookup lookUpHost(const QString &host)
{
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) {
        qCWarning(lcApp) << "host lookup: Windows sockets did not start";
        return HostLookup::Failed;
    }
    ADDRINFOW hints{};
    hints.ai_socktype = SOCK_STREAM;
    ADDRINFOW *found = nullptr;
    const int rc = GetAddrInfoW(reinterpret_cast<const wchar_t *>(host.utf16()), nullptr, &hints, &found);
    if (found)
        FreeAddrInfoW(found);
    WSACleanup();
    if (rc == 0)
        return HostLookup::Found;
    qCInfo(lcApp) << "host lookup of" << host << "failed with" << rc;
    // Only WSAHOST_NOT_FOUND counts as an unknown name. Any other error code counts as a failed
    // lookup.
    return rc == WSAHOST_NOT_FOUND ? HostLookup::Unknown : HostLookup::Failed;
}
#else
// The same lookup is done through getaddrinfo, with the name passed as UTF-8. Here EAI_NONAME
// alone means the host is unknown.
HostLookup lookUpHost(const QString &host)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const int rc = getaddrinfo(host.toUtf8().constData(), nullptr, &hints, &found);
    if (found)
        freeaddrinfo(found);
    if (rc == 0)
        return HostLookup::Found;
    qCInfo(lcApp) << "host lookup of" << host << "failed:" << gai_strerror(rc);
    return rc == EAI_NONAME ? HostLookup::Unknown : HostLookup::Failed;
}
#endif

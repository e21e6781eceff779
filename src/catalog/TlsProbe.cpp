// Whether a PostgreSQL server offers encryption, asked with the protocol's first message alone.
#include "catalog/TlsProbe.h"

#include "catalog/SocketWait.h"

#include <QDeadlineTimer>

#include <array>
#include <cerrno>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {
#ifdef _WIN32
using Socket = SOCKET;
constexpr Socket kNoSocket = INVALID_SOCKET;
void closeSocket(Socket s)
{
    closesocket(s);
}
bool makeNonBlocking(Socket s)
{
    u_long on = 1;
    return ioctlsocket(s, FIONBIO, &on) == 0;
}
bool connectPending()
{
    return WSAGetLastError() == WSAEWOULDBLOCK;
}
// Windows' sockets are usable after WSAStartup, counted per call; the probe starts and ends its own use.
struct SocketLibrary {
    bool ok = false;
    SocketLibrary()
    {
        WSADATA data;
        ok = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~SocketLibrary()
    {
        if (ok)
            WSACleanup();
    }
};
#else
using Socket = int;
constexpr Socket kNoSocket = -1;
void closeSocket(Socket s)
{
    close(s);
}
bool makeNonBlocking(Socket s)
{
    const int flags = fcntl(s, F_GETFL, 0);
    return flags >= 0 && fcntl(s, F_SETFL, flags | O_NONBLOCK) == 0;
}
bool connectPending()
{
    return errno == EINPROGRESS;
}
struct SocketLibrary {
    bool ok = true;
};
#endif

bool connected(Socket s, const addrinfo *address, const QDeadlineTimer &deadline)
{
    if (!makeNonBlocking(s))
        return false;
    if (connect(s, address->ai_addr, static_cast<int>(address->ai_addrlen)) != 0 &&
        !(connectPending() && SocketWait::ready(qintptr(s), false, deadline)))
        return false;
    int error = 0;
    socklen_t size = sizeof error;
    return getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&error), &size) == 0 && error == 0;
}

// The TLS request: its length (8) and the code 80877103, both as big-endian 32-bit integers.
constexpr std::array<char, 8> kTlsRequest = {0, 0, 0, 8, 0x04, static_cast<char>(0xd2), 0x16, 0x2f};

TlsProbe::Answer askAt(const addrinfo *address, const QDeadlineTimer &deadline)
{
    const Socket s = socket(address->ai_family, address->ai_socktype, address->ai_protocol);
    if (s == kNoSocket)
        return TlsProbe::Answer::None;
    TlsProbe::Answer answer = TlsProbe::Answer::None;
    char reply = 0;
    if (connected(s, address, deadline) && SocketWait::ready(qintptr(s), false, deadline) &&
        send(s, kTlsRequest.data(), int(kTlsRequest.size()), 0) == int(kTlsRequest.size()) &&
        SocketWait::ready(qintptr(s), true, deadline) && recv(s, &reply, 1, 0) == 1) {
        if (reply == 'S')
            answer = TlsProbe::Answer::Offered;
        else if (reply == 'N')
            answer = TlsProbe::Answer::Refused;
    }
    closeSocket(s);
    return answer;
}
} // namespace

namespace TlsProbe {

Answer ask(const QString &host, int port, int timeoutMs)
{
    // A local socket (a folder's path) is never encrypted, and needs no asking.
    if (host.isEmpty() || host.startsWith(u'/') || host.startsWith(u'@'))
        return Answer::None;
    const SocketLibrary library;
    if (!library.ok)
        return Answer::None;
    const QDeadlineTimer deadline(timeoutMs);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *addresses = nullptr;
    if (getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &addresses) != 0)
        return Answer::None;
    Answer answer = Answer::None;
    // The first address that answers speaks for the server, as libpq goes on to the next address only when one
    // cannot be reached.
    for (const addrinfo *a = addresses; a && answer == Answer::None && !deadline.hasExpired(); a = a->ai_next)
        answer = askAt(a, deadline);
    freeaddrinfo(addresses);
    return answer;
}

} // namespace TlsProbe

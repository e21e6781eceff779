// Waiting for a network socket to be ready, with a deadline.
#include "catalog/SocketWait.h"

#include <algorithm>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/select.h>
#endif

namespace SocketWait {

bool ready(qintptr socket, bool reading, const QDeadlineTimer &deadline)
{
    if (socket < 0)
        return false;
#ifdef _WIN32
    const auto s = static_cast<SOCKET>(socket);
#else
    const int s = static_cast<int>(socket);
#endif
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    // A passed deadline clamps to 0, so select checks once without waiting; 1500 ms left becomes 1
    // s plus 500000 µs.
    const qint64 ms = std::max<qint64>(deadline.remainingTime(), 0);
    timeval timeout{static_cast<decltype(timeval::tv_sec)>(ms / 1000),
                    static_cast<decltype(timeval::tv_usec)>(ms % 1000 * 1000)};
    // Only the wanted direction is watched; select gives 0 on the timeout and -1 on an error, both
    // read as false.
    return select(static_cast<int>(s) + 1, reading ? &set : nullptr, reading ? nullptr : &set, nullptr, &timeout) > 0;
}

} // namespace SocketWait

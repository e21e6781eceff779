// Waiting for a network socket to be ready, with a deadline: what libpq's polling connection and the TLS probe
// both need, on POSIX and on Windows.
#pragma once

#include <QDeadlineTimer>
#include <QtGlobal>

namespace SocketWait {

// Waits until socket can be read (reading) or written, or the deadline passes; false on the deadline, an error or
// a negative socket.
bool ready(qintptr socket, bool reading, const QDeadlineTimer &deadline);

} // namespace SocketWait

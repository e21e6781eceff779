// Whether a PostgreSQL server offers encryption, asked with the protocol's first message alone: no user name, no
// password and no database leave the program, so a peer that is not the user's server learns nothing.
#pragma once

#include <QString>

namespace TlsProbe {

enum class Answer {
    Offered, // the server answered that it speaks TLS
    Refused, // the server answered that it does not
    None,    // nothing answered in time, or the answer was not the protocol's (or host is a local socket)
};

// Connects to host:port, sends the TLS request that opens every encrypted connection and reads the one-byte
// answer, waiting at most timeoutMs in all; then closes the connection.
Answer ask(const QString &host, int port, int timeoutMs);

} // namespace TlsProbe

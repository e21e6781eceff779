// Looks a server's host name up the way a connection does, so the settings dialog can say a name is unknown.
#pragma once

#include <QString>

enum class HostLookup {
    Found,   // the name (or address) gives at least one address
    Unknown, // the name service says there is no such host
    Failed,  // the name service could not answer (no network, a server down): nothing is known
};

HostLookup lookUpHost(const QString &host);

// Whether this run must run every test.
#include "support/Skips.h"

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace Skips {

bool mustRunEverything()
{
#ifdef Q_OS_WIN
    return false;
#else
    return qEnvironmentVariable("CI") == QLatin1String("true") && geteuid() == 0;
#endif
}

} // namespace Skips

// How the process treats signals that would end it in place of an error the program can report.
#include "app/ProcessSignals.h"

#include <csignal>

void ignoreFileSizeLimitSignal()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

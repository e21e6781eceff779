// How a test says that it does not run here, in words scripts/test sorts at the end of a run: a check that
// concerns the other catalog engine only ("file only:", "server only:"), or one that needs what this machine
// lacks ("missing here:", the superuser, a service, a kernel feature). CI has everything, so there a missing
// thing fails the test: a skip that hides a missing set-up step is a test that cannot fail.
#pragma once

#include "support/TestEngine.h"

#include <QString>
#include <QTest>

namespace Skips {
// Whether this run is CI's (CI=true, as the superuser), which must run every test.
bool mustRunEverything();
} // namespace Skips

// Skips the current test when the catalogs are on the server: for what only a catalog file has.
#define SKIP_ON_SERVER(why)                                                                                            \
    do {                                                                                                               \
        if (TestEngine::onServer())                                                                                    \
            QSKIP("file only: " why);                                                                                  \
    } while (false)

// Skips the current test when the catalogs are in a file: for what only a catalog server does.
#define SKIP_ON_FILE(why)                                                                                              \
    do {                                                                                                               \
        if (!TestEngine::onServer())                                                                                   \
            QSKIP("server only: " why);                                                                                \
    } while (false)

// Skips the current test because this machine lacks what it needs (why, a QString); fails it under CI.
#define SKIP_WITHOUT(why)                                                                                              \
    do {                                                                                                               \
        const QString skipReason_ = QStringLiteral("missing here: ") + (why);                                          \
        if (Skips::mustRunEverything())                                                                                \
            QFAIL(qPrintable(skipReason_ + QStringLiteral(" (CI must run this test)")));                               \
        QSKIP(qPrintable(skipReason_));                                                                                \
    } while (false)

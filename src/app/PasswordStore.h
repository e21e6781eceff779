// The catalog server's password in the system's credential store (the desktop's secret service through
// QtKeychain on Linux, the Credential Manager on Windows), never in the settings file.
#pragma once

#include <QString>

class PasswordStore
{
public:
    enum class Outcome {
        Done,
        NotFound,    // nothing stored for the account
        Unavailable, // the system has no store that answers (no secret service running)
        Failed,      // the store answered with an error (detail says which)
    };
    struct Answer {
        Outcome outcome = Outcome::Failed;
        QString password; // with Done from read
        QString detail;   // the store's own words, for the log (never the password)
    };

    virtual ~PasswordStore() = default;
    virtual Answer read(const QString &account) = 0;
    virtual Answer write(const QString &account, const QString &password) = 0;
    virtual Answer remove(const QString &account) = 0;

    // The program's store: the system's, or the one a test installed.
    static PasswordStore &get();
    // For tests: store replaces the system's until install(nullptr).
    static void install(PasswordStore *store);
};

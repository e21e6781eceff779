// The catalog server's password in the system's credential store: QtKeychain on Linux, the Credential Manager
// through its own three calls on Windows.
#include "app/PasswordStore.h"

#include "app/Log.h"

#ifdef Q_OS_WIN
#include <windows.h>
// The credential calls, which need windows.h before them.
#include <wincred.h>

#include <string>
#else
#include <QEventLoop>
#include <qt6keychain/keychain.h>
#endif

namespace {

#ifdef Q_OS_WIN
// The Credential Manager's generic credentials, one per account, under "k-rondo/<account>", kept for the user
// on this computer only (not roamed to other computers).
class SystemStore final : public PasswordStore
{
public:
    Answer read(const QString &account) override
    {
        PCREDENTIALW found = nullptr;
        if (!CredReadW(target(account).c_str(), CRED_TYPE_GENERIC, 0, &found))
            return failure();
        Answer answer{Outcome::Done, {}, {}};
        answer.password = QString::fromUtf16(reinterpret_cast<const char16_t *>(found->CredentialBlob),
                                             found->CredentialBlobSize / sizeof(char16_t));
        CredFree(found);
        return answer;
    }
    Answer write(const QString &account, const QString &password) override
    {
        std::wstring name = target(account);
        std::wstring user = account.toStdWString();
        CREDENTIALW credential{};
        credential.Type = CRED_TYPE_GENERIC;
        credential.TargetName = name.data();
        credential.UserName = user.data();
        credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
        credential.CredentialBlobSize = DWORD(password.size() * sizeof(char16_t));
        credential.CredentialBlob = reinterpret_cast<LPBYTE>(const_cast<QChar *>(password.constData()));
        return CredWriteW(&credential, 0) ? Answer{Outcome::Done, {}, {}} : failure();
    }
    Answer remove(const QString &account) override
    {
        return CredDeleteW(target(account).c_str(), CRED_TYPE_GENERIC, 0) ? Answer{Outcome::Done, {}, {}} : failure();
    }

private:
    static std::wstring target(const QString &account) { return (QStringLiteral("k-rondo/") + account).toStdWString(); }
    static Answer failure()
    {
        const DWORD error = GetLastError();
        if (error == ERROR_NOT_FOUND)
            return {Outcome::NotFound, {}, {}};
        const Outcome outcome = error == ERROR_NO_SUCH_LOGON_SESSION ? Outcome::Unavailable : Outcome::Failed;
        return {outcome, {}, QStringLiteral("Credential Manager error %1").arg(error)};
    }
};
#else
// The desktop's secret service through QtKeychain, whose jobs are waited for here. Never its insecure fallback,
// which would keep the password in a plain file.
class SystemStore final : public PasswordStore
{
public:
    Answer read(const QString &account) override
    {
        QKeychain::ReadPasswordJob job(service());
        job.setKey(account);
        Answer answer = run(job);
        if (answer.outcome == Outcome::Done)
            answer.password = job.textData();
        return answer;
    }
    Answer write(const QString &account, const QString &password) override
    {
        QKeychain::WritePasswordJob job(service());
        job.setKey(account);
        job.setTextData(password);
        return run(job);
    }
    Answer remove(const QString &account) override
    {
        QKeychain::DeletePasswordJob job(service());
        job.setKey(account);
        return run(job);
    }

private:
    static QString service() { return QStringLiteral("k-rondo"); }
    static Answer run(QKeychain::Job &job)
    {
        job.setAutoDelete(false);
        job.setInsecureFallback(false);
        QEventLoop loop;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
        job.start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        switch (job.error()) {
        case QKeychain::NoError: return {Outcome::Done, {}, {}};
        case QKeychain::EntryNotFound: return {Outcome::NotFound, {}, {}};
        case QKeychain::AccessDeniedByUser:
        case QKeychain::AccessDenied:
        case QKeychain::CouldNotDeleteEntry: return {Outcome::Failed, {}, job.errorString()};
        default:
            // Without a secret service on the session bus (or without a session bus) QtKeychain answers
            // NoBackendAvailable or, through the secret service library, OtherError.
            return {Outcome::Unavailable, {}, job.errorString()};
        }
    }
};
#endif

PasswordStore *&installed()
{
    static PasswordStore *store = nullptr;
    return store;
}

} // namespace

PasswordStore &PasswordStore::get()
{
    static SystemStore system;
    return installed() ? *installed() : system;
}

void PasswordStore::install(PasswordStore *store)
{
    installed() = store;
}

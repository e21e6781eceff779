// Whether a menu file was saved and, when not, why.
#pragma once

#include <QString>

#include <utility>

class [[nodiscard]] SaveStatus
{
public:
    // Saved.
    SaveStatus() = default;
    // Not saved: reason says why, in the words the user is shown.
    static SaveStatus failed(QString reason)
    {
        SaveStatus status;
        status.m_saved = false;
        status.m_reason = std::move(reason);
        return status;
    }

    bool ok() const { return m_saved; }
    explicit operator bool() const { return ok(); }
    // Why the file was not saved (the file system's or the code page's words); "" when ok.
    const QString &reason() const { return m_reason; }

private:
    bool m_saved = true;
    QString m_reason;
};

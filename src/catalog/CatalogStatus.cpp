// Whether a catalog operation completed and, when not, why: busy, disk full, read-only, changed meanwhile or
// refused.
#include "catalog/CatalogStatus.h"

#include <QSqlError>

namespace {
// SQLite's primary result codes (the low byte of the extended codes the driver reports).
constexpr int kBusy = 5;
constexpr int kLocked = 6;
constexpr int kReadOnly = 8;
constexpr int kFull = 13;
// The extended codes of a number used twice: UNIQUE and PRIMARY KEY.
constexpr int kUniqueTaken = 2067;
constexpr int kPrimaryKeyTaken = 1555;

CatalogFault faultOfCode(int code)
{
    if (code == kUniqueTaken || code == kPrimaryKeyTaken)
        return CatalogFault::Taken;
    switch (code & 0xff) {
    case kBusy:
    case kLocked: return CatalogFault::Busy;
    case kReadOnly: return CatalogFault::ReadOnly;
    case kFull: return CatalogFault::Full;
    default: return CatalogFault::Failed;
    }
}
} // namespace

CatalogStatus CatalogStatus::of(const QSqlError &error)
{
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    const QString detail = error.text().isEmpty() ? QStringLiteral("unknown database error") : error.text();
    return {numeric ? faultOfCode(code) : CatalogFault::Failed, detail};
}

CatalogStatus CatalogStatus::ofCode(int code, const QString &detail)
{
    return {faultOfCode(code), detail.isEmpty() ? QStringLiteral("unknown database error") : detail};
}

QString CatalogStatus::reason() const
{
    switch (m_fault) {
    case CatalogFault::None: return {};
    case CatalogFault::Busy: return QStringLiteral("他のプログラムがカタログを使用中です。");
    case CatalogFault::Full: return QStringLiteral("ディスクの空きがありません。");
    case CatalogFault::ReadOnly: return QStringLiteral("カタログのファイルは読み取り専用です。");
    case CatalogFault::Changed: return QStringLiteral("他のプログラムがカタログを変更しました。");
    case CatalogFault::Taken: return QStringLiteral("同じ番号が既に使われています。");
    case CatalogFault::Failed: return QStringLiteral("データベースがエラーを返しました。");
    }
    return {};
}

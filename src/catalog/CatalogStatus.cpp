// Whether a catalog operation completed and, when not, why: busy, disk full, read-only, changed meanwhile,
// refused, or not reachable.
#include "catalog/CatalogStatus.h"

#include <QHash>
#include <QSqlError>

namespace {
// SQLite's primary result codes (the low byte of the extended codes the driver reports).
constexpr int kBusy = 5;
// With the two lines above, these are the SQLite primary codes masked out below: 5 and 6 both give
// Busy.
constexpr int kLocked = 6;
constexpr int kReadOnly = 8;
constexpr int kFull = 13;
// The extended codes of a number used twice: UNIQUE and PRIMARY KEY.
constexpr int kUniqueTaken = 2067;
constexpr int kPrimaryKeyTaken = 1555;

// Maps a SQLite result code, primary or extended, to a fault; codes it does not name give Failed.
CatalogFault faultOfCode(int code)
{
    // Checked before masking: once masked, a UNIQUE or PRIMARY KEY clash would look like any other
    // constraint failure and become Failed.
    if (code == kUniqueTaken || code == kPrimaryKeyTaken)
        return CatalogFault::Taken;
    // Masking folds each extended code onto its primary one, e.g. 517 (5 | 2 << 8) becomes 5 and
    // so Busy.
    switch (code & 0xff) {
    case kBusy:
    case kLocked: return CatalogFault::Busy;
    case kReadOnly: return CatalogFault::ReadOnly;
    case kFull: return CatalogFault::Full;
    default: return CatalogFault::Failed;
    }
}

// PostgreSQL's SQLSTATEs that the program tells apart; the first two characters are the class.
CatalogFault faultOfState(const QString &state)
{
    // Built once, on the first call, and shared by later calls.
    static const QHash<QString, CatalogFault> faults = {
        {QStringLiteral("23505"), CatalogFault::Taken},        // unique_violation
        {QStringLiteral("55P03"), CatalogFault::Busy},         // lock_not_available
        {QStringLiteral("40001"), CatalogFault::Busy},         // serialization_failure
        {QStringLiteral("40P01"), CatalogFault::Busy},         // deadlock_detected
        {QStringLiteral("53100"), CatalogFault::Full},         // disk_full
        {QStringLiteral("25006"), CatalogFault::ReadOnly},     // read_only_sql_transaction
        {QStringLiteral("42501"), CatalogFault::Denied},       // insufficient_privilege
        {QStringLiteral("57P01"), CatalogFault::Lost},         // admin_shutdown
        {QStringLiteral("57P02"), CatalogFault::Lost},         // crash_shutdown
        {QStringLiteral("57P03"), CatalogFault::Lost},         // cannot_connect_now
        {QStringLiteral("57014"), CatalogFault::TimedOut},     // query_canceled (statement_timeout)
        {QStringLiteral("28P01"), CatalogFault::LoginRefused}, // invalid_password
        {QStringLiteral("28000"), CatalogFault::LoginRefused}, // invalid_authorization_specification
        {QStringLiteral("3D000"), CatalogFault::NoDatabase},   // invalid_catalog_name
    };
    // Every state of class 08 counts as a lost connection before the table is consulted, so
    // "08006", which is not in the table, gives Lost.
    if (state.startsWith(QStringLiteral("08"))) // connection_exception
        return CatalogFault::Lost;
    // Any state the table does not hold, including one that is not five characters, gives Failed.
    return faults.value(state, CatalogFault::Failed);
}

// Keeps a status's detail from being empty, so the log always has words to show.
QString detailOr(const QString &detail)
{
    return detail.isEmpty() ? QStringLiteral("unknown database error") : detail;
}
} // namespace

// Chooses between the PostgreSQL and the SQLite mapping by the form of the driver's native code
// alone.
CatalogStatus CatalogStatus::of(const QSqlError &error)
{
    const QString native = error.nativeErrorCode();
    // A SQLSTATE has five characters; SQLite's extended result codes all stay below 10000.
    if (native.size() == 5)
        return ofState(native, error.text());
    // An empty or non-numeric native code fails toInt and gives Failed, with the driver's text
    // kept as detail.
    bool numeric = false;
    const int code = native.toInt(&numeric);
    // Example: a native code "2067" has four characters, parses as a number and gives Taken.
    return {numeric ? faultOfCode(code) : CatalogFault::Failed, detailOr(error.text())};
}

CatalogStatus CatalogStatus::ofCode(int code, const QString &detail)
{
    return {faultOfCode(code), detailOr(detail)};
}

CatalogStatus CatalogStatus::ofState(const QString &state, const QString &detail)
{
    return {faultOfState(state), detailOr(detail)};
}

QString CatalogStatus::reason() const
{
    // Each case gives one whole sentence for the user; None gives an empty string, so a caller can
    // append the result unconditionally.
    switch (m_fault) {
    case CatalogFault::None: return {};
    case CatalogFault::Busy: return QStringLiteral("他のプログラムがカタログを使用中です。");
    case CatalogFault::Full: return QStringLiteral("ディスクの空きがありません。");
    case CatalogFault::ReadOnly: return QStringLiteral("カタログのファイルは読み取り専用です。");
    case CatalogFault::Changed: return QStringLiteral("他のプログラムがカタログを変更しました。");
    case CatalogFault::Taken: return QStringLiteral("同じ番号が既に使われています。");
    case CatalogFault::Denied:
        return QStringLiteral("データベースのユーザーにカタログの表を変更する権限がありません。");
    case CatalogFault::Lost:
        return QStringLiteral("データベースサーバーとの接続が切れました。次の操作で接続し直します。");
    case CatalogFault::TimedOut:
        return QStringLiteral("データベースサーバーの処理が制限時間（statement_timeout）を超えたため中止されました。");
    case CatalogFault::TooLong:
        return QStringLiteral("検索する文字が長すぎるか、区切られた語が多すぎます。短くして検索し直して下さい。");
    case CatalogFault::Unreachable:
        return QStringLiteral(
            "データベースサーバーが応答しません。ホスト名とポート番号、サーバーが動いているかを確認して下さい。");
    case CatalogFault::NoPassword:
        return QStringLiteral("データベースサーバーがパスワードを求めていますが、パスワードが見つかりません。"
                              "設定の「パスワード：」に入力するか、パスワードファイル（pgpass）か環境変数 PGPASSWORD に"
                              "設定して下さい。");
    case CatalogFault::LoginRefused:
        return QStringLiteral("データベースサーバーがユーザー名かパスワードを受け付けませんでした。");
    case CatalogFault::NoDatabase: return QStringLiteral("データベースサーバーに指定のデータベースがありません。");
    case CatalogFault::NoTables:
        return QStringLiteral("データベースにカタログの表がなく、このユーザーには表を作る権限がありません。");
    case CatalogFault::Certificate:
        return QStringLiteral("データベースサーバーの証明書を確かめられませんでした。「CA "
                              "証明書：」のファイルとホスト名を確かめて下さい。");
    case CatalogFault::NoTls:
        return QStringLiteral("データベースサーバーが暗号化した接続に対応していません。「暗号化：」の設定をサーバーの"
                              "管理者にたずねて下さい。");
    case CatalogFault::UnknownSslMode:
        return QStringLiteral(
            "設定ファイルの暗号化（SslMode）の値が正しくないため、接続していません。設定の「カタログ」の"
            "「暗号化：」で選び直して下さい。");
    case CatalogFault::Failed: return QStringLiteral("データベースがエラーを返しました。");
    }
    // Reached only by a value outside the named enumerators, such as an integer cast to
    // CatalogFault.
    return {};
}

// The settings file: the main window's settings and every window's place, read at start and written at the end.
#include "app/SettingsFile.h"

#include "app/Log.h"
#include "app/PasswordStore.h"
#include "app/TForm1.h"
#include "app/TForm7.h"
#include "catalogui/TForm2.h"
#include "catalogui/TForm3.h"
#include "catalogui/TForm4.h"
#include "catalogui/TForm5.h"
#include "catalogui/TForm6.h"
#include "catalogui/TForm8.h"
#include "common/IniDocument.h"
#include "common/UnitFunc.h"
#include "jwcad/JwLink.h"
#include "ui/DialogPlace.h"
#include "ui/UiService.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QWindow>
#include <variant>

namespace {
using SettingField = std::variant<int TForm1::*, bool TForm1::*, QString TForm1::*>;

// One key of the settings file and the field it keeps; def is the value when the key is missing.
struct SettingKey {
    const char *section;
    const char *key;
    SettingField field;
    QVariant def;
};

// Every settings key besides the window places, in file order. jwFold is the default Jw_cad folder
// (from the registry); only reading needs it.
QVector<SettingKey> settingKeys(const QString &jwFold, const QString &appPath)
{
    return {
        {"FmS", "X", &TForm1::FrmSx, 0},
        {"FmS", "Y", &TForm1::FrmSy, 0},
        {"FmN", "X", &TForm1::FrmNx, 0},
        {"FmN", "Y", &TForm1::FrmNy, 0},
        {"Set", "DatFile", &TForm1::DatFile, QString()},
        {"Set", "TxtFile", &TForm1::TxtFile, QString()},
        {"Set", "JwwCtrl", &TForm1::JwCtrl, 0},
        {"Set", "JwwWari", &TForm1::JwWari, 3000},
        {"Set", "JwwChk1", &TForm1::JwCh1, false},
        {"Set", "JwwChk2", &TForm1::JwCh2, false},
        {"Set", "JwwChk3", &TForm1::JwCh3, false},
        {"Set", "JwwChk4", &TForm1::JwCh4, false},
        {"Set", "JwwSwt1", &TForm1::JwSw1, 0},
        {"Set", "JwwTran", &TForm1::JwTran, 128},
        {"Set", "JwwFold", &TForm1::JwFold, jwFold},
        {"Set", "GaiFold", &TForm1::GaiFold, appPath},
    };
}

void readSetting(TForm1 &f, const IniDocument &ini, const SettingKey &k)
{
    const QString section = QString::fromLatin1(k.section);
    const QString key = QString::fromLatin1(k.key);
    std::visit(
        [&](auto field) {
            using T = std::remove_reference_t<decltype(f.*field)>;
            if constexpr (std::is_same_v<T, int>)
                f.*field = ini.readInteger(section, key, k.def.toInt());
            else if constexpr (std::is_same_v<T, bool>)
                f.*field = ini.readBool(section, key, k.def.toBool());
            else
                f.*field = ini.readString(section, key, k.def.toString());
        },
        k.field);
}

void writeSetting(const TForm1 &f, IniDocument &ini, const SettingKey &k)
{
    const QString section = QString::fromLatin1(k.section);
    const QString key = QString::fromLatin1(k.key);
    std::visit(
        [&](auto field) {
            using T = std::remove_cvref_t<decltype(f.*field)>;
            if constexpr (std::is_same_v<T, int>)
                ini.writeInteger(section, key, f.*field);
            else if constexpr (std::is_same_v<T, bool>)
                ini.writeBool(section, key, f.*field);
            else
                ini.writeString(section, key, f.*field);
        },
        k.field);
}

// One window's place in the settings file: its section, default geometry and stored grid columns.
struct WindowPlace {
    const char *section;
    QWidget *window;
    int w;
    int h;
    bool sized;
    QTableView *grid;
    QList<int> columns;
};

// The keys of a window's place that section holds, in the order they are written, with their values as read.
QVector<QPair<QString, QString>> placeKeysOf(const IniDocument &ini, const QString &section, const WindowPlace &p)
{
    QStringList keys = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("W"), QStringLiteral("H")};
    for (int c : p.columns)
        keys.append(QStringLiteral("C") + IntToStrN(c));
    QVector<QPair<QString, QString>> found;
    for (const QString &key : std::as_const(keys))
        if (ini.contains(section, key))
            found.append({key, ini.readString(section, key, {})});
    return found;
}

bool hasStoredPlace(const IniDocument &ini, const QString &section)
{
    for (const char *key : {"X", "Y", "W", "H"})
        if (ini.contains(section, QString::fromLatin1(key)))
            return true;
    return false;
}

// Puts a window's frame, not its client area, at p, as the settings file stores it. The main window
// already has its native window here but no frame yet: moving the widget alone would place its client
// area there, and the window would creep up by its title bar on every start.
void placeFrame(QWidget *window, QPoint p)
{
    window->move(p);
    if (QWindow *handle = window->windowHandle())
        handle->setFramePosition(p);
}

// The width a window needs to show every column of its grid at its designed width, without a scroll bar.
int widthForEveryColumn(const QWidget *window, const QTableView *grid)
{
    int columns = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        columns += grid->columnWidth(c);
    const QMargins margins = window->layout() ? window->layout()->contentsMargins() : QMargins();
    return columns + grid->verticalHeader()->sizeHint().width() + 2 * grid->frameWidth() +
           grid->verticalScrollBar()->sizeHint().width() + margins.left() + margins.right();
}

QVector<WindowPlace> windowPlaces(TForm1 *main, const AppWindows &w)
{
    return {
        {"Fm1", main, 320, 240, true, nullptr, {}},
        {"Fm2", w.Form2, 540, 240, true, w.Form2->SG1, {1, 2}},
        {"Fm3", w.Form3, 510, 240, true, w.Form3->SG1, {1}},
        {"Fm4", w.Form4, widthForEveryColumn(w.Form4, w.Form4->SG1), 320, true, w.Form4->SG1, {0, 1, 2, 3, 4, 5, 6}},
        {"Fm5", w.Form5, 160, 250, true, nullptr, {}},
        {"Fm6", w.Form6, 160, 250, true, nullptr, {}},
        {"Fm7", w.Form7, 0, 0, false, nullptr, {}},
        {"Fm8", w.Form8, 480, 250, true, w.Form8->SG1, {1, 2, 3, 4, 5, 6}},
    };
}
} // namespace

void SettingsFile::read()
{
    IniDocument ini;
    // A missing settings file is the first start; an unreadable one falls back to the defaults too.
    if (!ini.load(m_main.IniFile) && QFileInfo::exists(m_main.IniFile))
        qCWarning(lcApp).noquote() << "settings file could not be read, defaults used:" << m_main.IniFile;
    readWindowPlaces(ini);
    // The registry is asked on every start, whether or not the key exists.
    const QString registryFolder = JwLink::folderPart(m_main.GetJwwKanren());
    for (const SettingKey &k : settingKeys(registryFolder, m_main.AppPath))
        readSetting(m_main, ini, k);
    m_main.DbServer = CatalogServer::read(ini);
    loadServerPassword();
}

void SettingsFile::write() const
{
    IniDocument ini;
    writeWindowPlaces(ini);
    for (const SettingKey &k : settingKeys({}, {}))
        writeSetting(m_main, ini, k);
    m_main.DbServer.write(ini);
    // The previous file stays as it was; the user must know the settings were not kept.
    QString error;
    if (!ini.save(m_main.IniFile, &error))
        UiService::get().message(QStringLiteral("設定ファイルを保存できませんでした。\n") + m_main.IniFile + u'\n' +
                                 error);
}

void SettingsFile::readWindowPlaces(const IniDocument &ini)
{
    for (const WindowPlace &p : windowPlaces(&m_main, m_main.Windows)) {
        const QString s = QString::fromLatin1(p.section);
        const bool stored = hasStoredPlace(ini, s);
        m_placesAsRead[s] = placeKeysOf(ini, s, p);
        if (p.window == &m_main && !stored) {
            placeFirstStart();
            continue;
        }
        // The size first: resizing a window that is not framed yet would place it by its client area again. A first
        // opening shows every button whole, whatever the fonts.
        const QSize first = QSize(p.w, p.h).expandedTo(p.window->minimumSizeHint());
        if (p.sized)
            p.window->resize(ini.readInteger(s, QStringLiteral("W"), first.width()),
                             ini.readInteger(s, QStringLiteral("H"), first.height()));
        // A window the user has not placed yet opens centred over the main window.
        if (stored)
            placeFrame(p.window,
                       QPoint(ini.readInteger(s, QStringLiteral("X"), 0), ini.readInteger(s, QStringLiteral("Y"), 0)));
        else
            DialogPlace::centreOnFirstShow(p.window, &m_main);
        // A stored width applies once there is one; until then the grid keeps its designed widths.
        for (int c : p.columns)
            if (const QString key = QStringLiteral("C") + IntToStrN(c); ini.contains(s, key))
                p.grid->setColumnWidth(c, ini.readInteger(s, key, p.grid->columnWidth(c)));
    }
}

// A first start has no stored place: the window opens centred on the screen, wide enough for its whole menu bar
// and tall enough for the guide on its empty page.
void SettingsFile::placeFirstStart()
{
    const QRect area = m_main.screen()->availableGeometry();
    const QSize wanted(qMax(m_main.menuBar()->sizeHint().width(), 600), 460);
    QRect frame(QPoint(), wanted.boundedTo(area.size()));
    frame.moveCenter(area.center());
    m_main.resize(frame.size());
    placeFrame(&m_main, frame.topLeft());
}

void SettingsFile::writeWindowPlaces(IniDocument &ini) const
{
    for (const WindowPlace &p : windowPlaces(&m_main, m_main.Windows)) {
        const QString s = QString::fromLatin1(p.section);
        // A window never shown this run has only the place it was given at start: nothing is invented for it.
        if (p.window != &m_main && !p.window->windowHandle()) {
            for (const auto &[key, value] : m_placesAsRead.value(s))
                ini.writeString(s, key, value);
            continue;
        }
        ini.writeInteger(s, QStringLiteral("X"), p.window->x());
        ini.writeInteger(s, QStringLiteral("Y"), p.window->y());
        if (p.sized) {
            ini.writeInteger(s, QStringLiteral("W"), p.window->width());
            ini.writeInteger(s, QStringLiteral("H"), p.window->height());
        }
        for (int c : p.columns)
            ini.writeInteger(s, QStringLiteral("C") + IntToStrN(c), p.grid->columnWidth(c));
    }
}

void SettingsFile::loadServerPassword()
{
    if (!m_main.DbServer.isServer() || !m_main.DbServer.savePassword)
        return;
    const PasswordStore::Answer answer = PasswordStore::get().read(m_main.DbServer.describe());
    switch (answer.outcome) {
    case PasswordStore::Outcome::Done: m_main.DbServer.password = answer.password; return;
    case PasswordStore::Outcome::NotFound:
        qCInfo(lcApp).noquote() << "no password stored for" << m_main.DbServer.describe()
                                << "- the password file or PGPASSWORD is used";
        return;
    case PasswordStore::Outcome::Unavailable:
    case PasswordStore::Outcome::Failed: break;
    }
    qCWarning(lcApp).noquote() << "the credential store cannot be read:" << answer.detail;
    m_main.DbServer.password = UiService::get().askPassword(
        QStringLiteral("パスワードの保存場所（パソコンの資格情報の保存機能）を利用できません。\r\n"
                       "カタログのデータベースサーバー（") +
        m_main.DbServer.describe() +
        QStringLiteral("）の\r\nパスワードを入力して下さい。プログラムを終了するまで覚えておきます。"));
}

void storeServerPassword(const CatalogServer &server)
{
    if (!server.isServer())
        return;
    PasswordStore &store = PasswordStore::get();
    if (!server.savePassword || server.password.isEmpty()) {
        // Nothing to keep: a password stored before goes, so that the password file or PGPASSWORD is used.
        const PasswordStore::Answer removed = store.remove(server.describe());
        if (removed.outcome != PasswordStore::Outcome::Done && removed.outcome != PasswordStore::Outcome::NotFound)
            qCInfo(lcApp).noquote() << "no stored password removed:" << removed.detail;
        return;
    }
    const PasswordStore::Answer written = store.write(server.describe(), server.password);
    if (written.outcome == PasswordStore::Outcome::Done)
        return;
    qCWarning(lcApp).noquote() << "the password could not be stored:" << written.detail;
    UiService::get().message(
        QStringLiteral("パスワードを保存できませんでした。") +
        (written.outcome == PasswordStore::Outcome::Unavailable
             ? QStringLiteral("このパソコンでは資格情報の保存機能を利用できません。")
             : QStringLiteral("資格情報の保存機能がエラーを返しました。")) +
        QStringLiteral("\r\nパスワードはプログラムを終了するまで覚えておきます。次に起動したときに入力を求めます。"));
}

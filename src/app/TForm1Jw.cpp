// Main window: Jw_cad window discovery, running a registered transform, and the settings command.
#include "app/TForm1.h"

#include "app/Log.h"
#include "app/SettingsFile.h"
#include "app/TForm7.h"
#include "document/TFormData.h"
#include "jwcad/JwLink.h"
#include "jwcad/platform/JwwProgramPath.h"
#include "jwcad/platform/WindowSystem.h"
#include "ui/UiService.h"

#include <QDir>
#include <QFileInfo>
#include <QStatusBar>

namespace {
// The shortest discovery period the settings dialog allows; a smaller period from a hand-edited
// settings file would make the timer search without pause.
constexpr int kShortestPeriod = 100;

// A leading slash marks a host path; anything else, such as a drive-letter path, is taken as
// Jw_cad's own form.
bool isUnixPath(const QString &path)
{
    return path.startsWith(u'/');
}
} // namespace

void TForm1::TimerStart()
{
    // Stopped first so that each search restarts the full period; outside display mode the timer
    // stays stopped and JwNo keeps its last value.
    Timer1.stop();
    if (!Data || !Data->DispMode)
        return;
    const quintptr previous = JwNo;
    JwNo = 0;
    JwNo = JwLink::findJwWindow(*m_ws);
    // Only a change is logged, so the repeating search does not fill the log.
    if (JwNo != previous)
        qCInfo(lcApp) << (JwNo ? "Jw_cad window found" : "Jw_cad window no longer found");
    // The period never drops below kShortestPeriod: a JwWari of 50 gives 100 ms, one of 3000 gives
    // 3000 ms.
    Timer1.start(std::max(JwWari, kShortestPeriod));
}

// Each tick searches once and arms the next tick.
void TForm1::Timer1Timer()
{
    TimerStart();
}

// Reads the default value of the open command of the Jwwin.Document class and takes the program
// path out of that command line.
QString TForm1::GetJwwKanren()
{
    const std::u16string command = m_ws->classesRootDefault(u"Jwwin.Document\\shell\\open\\command");
    return QString::fromStdU16String(jwwProgramPathFromCommand(command));
}

// Empty and host paths pass unchanged; others are translated by the window system, given the
// Jw_cad window found last.
QString TForm1::hostPath(const QString &path)
{
    if (path.isEmpty() || isUnixPath(path))
        return path;
    return QString::fromStdU16String(m_ws->toHostPath(path.toStdU16String(), JwNo));
}

// The reverse of hostPath: only a path starting with a slash is translated into Jw_cad's form.
QString TForm1::jwPath(const QString &path)
{
    if (!isUnixPath(path))
        return path;
    return QString::fromStdU16String(m_ws->toJwPath(path.toStdU16String(), JwNo));
}

void TForm1::refuseRun(const QString &message)
{
    // Line breaks are flattened so that each refusal stays on one log line.
    qCInfo(lcApp).noquote() << "press refused:" << QString(message).replace(u'\n', u' ');
    UiService::get().message(message);
    // RunBatFile stopped the timer; this restarts it after the refusal.
    TimerStart();
}

bool TForm1::holdsJwProgram(const QString &folder)
{
    // True when the folder, in host form, lists a file named Jw_win.exe.
    return !QDir(hostPath(folder)).entryList({QStringLiteral("Jw_win.exe")}, QDir::Files).isEmpty();
}

bool TForm1::Gaihen(const QString &gp, const QString &g)
{
    // The stub's place is worked out in Jw_cad's form from the folder, then translated to where
    // this program can write it.
    const QString path = hostPath(JwLink::stubPath(gp));
    QString error;
    if (JwLink::writeStub(path, g, &error))
        return true;
    UiService::get().message(QStringLiteral("%1 を作成できません。\n%2").arg(path, error));
    return false;
}

void TForm1::RunBatFile(const QString &ba)
{
    Timer1.stop();
    const QString host = hostPath(ba);
    // A path with a line break would add lines to the stub, which Jw_cad would read as directives.
    const bool usable = !JwLink::hasControlCharacter(ba) && QFileInfo(host).isFile();
    // A batch file goes to Jw_cad as a stub plus a key press; any other file is opened by the
    // system's own association.
    if (JwLink::isBatchFile(ba)) {
        if (JwFold.isEmpty())
            return refuseRun(QStringLiteral("設定にて、Jw_cad インストールフォルダを設定して下さい。"));
        // A stub written where Jw_cad is not installed would never run, or an old one would.
        if (!holdsJwProgram(JwFold))
            return refuseRun(QStringLiteral("Jw_cad のフォルダ「%1」に Jw_win.exe "
                                            "がありません。\n設定の「Jw_cadインストールフォルダ：」を確かめて下さい。")
                                 .arg(JwFold));
        if (JwNo == 0)
            return refuseRun(QStringLiteral("Jw_cad が実行されていません。\nJw_cad を実行して下さい。"));
        if (!usable)
            return refuseRun(QStringLiteral("メニュー登録されたバッチファイルが存在しません。"));
        // The path as Jw_cad will see it is what the stub holds and what the character check
        // tests.
        const QString named = jwPath(ba);
        if (const QString c = JwLink::characterStubCannotHold(named); !c.isEmpty())
            return refuseRun(
                QStringLiteral("バッチファイルのパスに Jw_cad へ渡せない文字「%1」があるため、実行できません。\n%2")
                    .arg(c, ba));
        if (!Gaihen(JwFold, named))
            return;
        // The key is sent only once the stub is written, so Jw_cad reads the new stub.
        sendKeyToJw(ba);
        if (JwCh2)
            showMinimized();
        TimerStart();
        return;
    }
    if (ba.isEmpty())
        return refuseRun(QStringLiteral("メニューにファイルが登録されていません。"));
    if (!usable)
        return refuseRun(QStringLiteral("メニュー登録されたファイルが存在しません。"));
    // A missing opener is reported on the status bar and in the log, not in a dialog.
    if (!m_ws->shellOpen(host.toStdU16String()))
        reportNoOpener(host);
    TimerStart();
}

void TForm1::reportNoOpener(const QString &path)
{
    const QString text = QStringLiteral("ファイルを開くプログラムが見つかりません：") + path;
    StatusBar1->showMessage(text);
    qCWarning(lcApp).noquote() << "no program opens" << path;
}

// Brings Jw_cad to the front and types Ctrl plus the chosen letter. No key is sent rather than one typed
// into another window; the status bar and the log then say why.
void TForm1::sendKeyToJw(const QString &batchPath)
{
    StatusBar1->clearMessage();
    // Negative when the key setting is not usable; otherwise 0 to 25, so 2 gives Ctrl+C.
    const int letter = JwLink::keyLetter(JwCtrl);
    // The window may have closed since the last search.
    if (!m_ws->isWindow(JwNo))
        return reportKeyNotSent(QStringLiteral("Jw_cad のウィンドウが閉じられたため、キー操作を送りませんでした。"));
    m_ws->showWindow(JwNo, JwCh1);
    // Kept to choose the reason if the key cannot be sent.
    const bool inFront = m_ws->makeForeground(JwNo);
    if (letter < 0)
        return reportKeyNotSent(QStringLiteral("キー設定が正しくないため、キー操作を送りませんでした。"));
    if (m_ws->sendCtrlLetter(JwNo, letter)) {
        const QString sent =
            QStringLiteral("%1 を Jw_cad に送りました（Ctrl+%2）")
                .arg(QFileInfo(QString(batchPath).replace(u'\\', u'/')).fileName(), QChar(u'A' + letter));
        StatusBar1->showMessage(sent);
        qCInfo(lcApp).noquote() << "press: Ctrl+" + QString(QChar(u'A' + letter)) << "sent to Jw_cad for" << batchPath;
        return;
    }
    reportKeyNotSent(inFront ? QStringLiteral("Jw_cad に入力フォーカスがないため、キー操作を送りませんでした。")
                             : QStringLiteral("Jw_cad を前面に出せなかったため、キー操作を送りませんでした。"));
}

void TForm1::reportKeyNotSent(const QString &reason)
{
    StatusBar1->showMessage(reason);
    qCWarning(lcApp).noquote() << reason;
}

void TForm1::MnuSetClick()
{
    // The search is paused while the dialog is open; the current settings are copied into its
    // exchange fields and read back only after OK.
    Timer1.stop();
    TForm7 *f = Windows.Form7;
    f->P_CTRL = JwCtrl;
    f->P_WARI = JwWari;
    f->P_CH1 = JwCh1;
    f->P_CH2 = JwCh2;
    f->P_CH3 = JwCh3;
    f->P_CH4 = JwCh4;
    f->P_SW1 = JwSw1;
    f->P_TRAN = JwTran;
    f->P_FOLD = JwFold;
    f->P_DB = DbServer;
    f->DBFile = DBFile;
    // Lets the dialog check a typed folder the same way a press does.
    f->hasJwProgram = [this](const QString &folder) { return holdsJwProgram(folder); };
    UiService::get().modal(f);
    if (f->OKflag) {
        JwCtrl = f->P_CTRL;
        JwWari = f->P_WARI;
        JwCh1 = f->P_CH1;
        JwCh2 = f->P_CH2;
        JwCh3 = f->P_CH3;
        JwCh4 = f->P_CH4;
        JwSw1 = f->P_SW1;
        JwTran = f->P_TRAN;
        JwFold = f->P_FOLD;
        applyWindowStyle();
        // The guide shows the key letter, which may have changed.
        updateGuide();
        storeServerPassword(f->P_DB);
        // The catalog is switched only when the server settings differ, so confirming unchanged
        // settings does not reopen it.
        if (f->P_DB != DbServer)
            useCatalogServer(f->P_DB);
    }
    // Restarts in either case, with the period the dialog may have changed.
    TimerStart();
}

// Main window: what helps a user find the way: the guide on an empty page, the help menu (the version window,
// the user guide, the log file) and the status-bar line of every command.
#include "app/TForm1.h"

#include "app/AboutDialog.h"
#include "app/AppPaths.h"
#include "app/FirstStartGuide.h"
#include "app/HelpWindow.h"
#include "app/Log.h"
#include "document/TFormData.h"
#include "ui/UiService.h"

#include <QChildEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>

namespace {
// What each command does, in one line for the status bar.
const struct {
    // The QAction's objectName; setStatusTips looks the action up by it, so an entry whose name
    // matches no action only logs a warning and its command keeps no tip.
    const char *action;
    // UTF-8 text, read with QString::fromUtf8 when the tip is set.
    const char *tip;
} statusTips[] = {
    {"MnuFileNew", "今のメニューを閉じて、何もない新しいメニューを始めます"},
    {"MnuFileOpen", "メニューファイル（.krd）を開きます"},
    {"MnuFileSave", "今のメニューに名前を付けて、メニューファイルに保存します"},
    {"MnuFileEnd", "k-rondo を終了します"},
    {"MnuEditUndo", "最後の編集を取り消します"},
    {"MnuEditRedo", "取り消した編集をもう一度行います"},
    {"MnuEditText", "文字をページに置きます"},
    {"MnuEditBText", "背景の色が付いた文字をページに置きます"},
    {"MnuEditButton", "押すと外部変形を実行するボタンを置きます"},
    {"MnuEditImage", "画像をページに置きます（外部変形を割り当てることもできます）"},
    {"MnuEditList", "外部変形の一覧から選んで実行するリストボックスを置きます"},
    {"MnuEditTree", "外部変形を階層に分けて並べるツリーを置きます"},
    {"MnuEditMatrix", "外部変形を行と列に並べる表を置きます"},
    {"MnuEditKen", "作成者名とタグで外部変形を探す検索ボックスを置きます"},
    {"MnuEditWKen", "探す条件をあらかじめ決めておく検索ボックスを置きます"},
    {"MnuEditPanel", "要素をまとめて載せるパネルを置きます"},
    {"MnuEditGrp", "見出しの付いた枠で要素をまとめるグループを置きます"},
    {"MnuEditScr", "中身をスクロールして見る枠を置きます"},
    {"MnuEditTab", "ページを切り替えて使うタブを置きます"},
    {"MnuEditDis", "要素の選択を解除します"},
    {"MnuEditCut", "選択した要素を切り取ります"},
    {"MnuEditCopy", "選択した要素をコピーします"},
    {"MnuEditPaste", "切り取り・コピーした要素を貼り付けます"},
    {"MnuEditDelete", "選択した要素を削除します"},
    {"MnuVisuDisp", "要素を押すと Jw_cad で外部変形を実行する、表示モードにします"},
    {"MnuVisuEdit", "要素を置いたり動かしたり設定したりする、編集モードにします"},
    {"MnuVisuReDraw", "メニューを表示し直します"},
    {"MnuDataPname", "外部変形の作成者名を登録・編集します"},
    {"MnuDataTag", "外部変形を探すためのタグを登録・編集します"},
    {"MnuFileOverwrite", "開いているメニューを同じファイルに保存します（Ctrl＋S）"},
    {"MnuDataGhen", "外部変形（バッチファイル）を登録・編集します"},
    {"MnuDataFolder", "フォルダの中の外部変形（バッチファイル）をまとめて登録します"},
    {"MnuDataInp", "テキストファイル・CSVファイルから外部変形データを読み込みます"},
    {"MnuDataOut", "外部変形データをテキストファイル・CSVファイルに書き出します"},
    {"MnuSet", "Jw_cad のフォルダ、送信するキー、カタログの場所などを設定します"},
    {"MnuHelpGuide", "k-rondo の使い方（このプログラムのガイド）を表示します"},
    {"MnuHelpJw", "Jw_cad が k-rondo から送られたキーで外部変形を実行するための準備を、使い方で表示します"},
    {"MnuHelpLog", "k-rondo の動作の記録（ログファイル）を開きます"},
    {"MnuHelpAbout", "バージョンと、設定・カタログ・ログの場所を表示します"},
};
} // namespace

// Each action's objectName matches an entry of statusTips, so setStatusTips has to run after this
// for the help commands to get their tips.
void TForm1::buildHelpMenu()
{
    QMenu *m = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    m->setObjectName(QStringLiteral("MnuHelp"));
    QAction *guide = m->addAction(QStringLiteral("使い方(&H)"));
    guide->setObjectName(QStringLiteral("MnuHelpGuide"));
    guide->setShortcut(QKeySequence(Qt::Key_F1));
    connect(guide, &QAction::triggered, this, [this] { HelpWindow::showGuide(this); });
    QAction *jw = m->addAction(QStringLiteral("Jw_cad 側の準備(&J)"));
    jw->setObjectName(QStringLiteral("MnuHelpJw"));
    // Opens the same guide, but at the section named by this heading text instead of at its start.
    connect(jw, &QAction::triggered, this,
            [this] { HelpWindow::showGuide(this, QStringLiteral("4. Jw_cad 側の準備")); });
    QAction *log = m->addAction(QStringLiteral("ログを開く(&L)"));
    log->setObjectName(QStringLiteral("MnuHelpLog"));
    connect(log, &QAction::triggered, this, &TForm1::MnuHelpLogClick);
    m->addSeparator()->setObjectName(QStringLiteral("N8"));
    QAction *about = m->addAction(QStringLiteral("バージョン情報(&A)"));
    about->setObjectName(QStringLiteral("MnuHelpAbout"));
    connect(about, &QAction::triggered, this, &TForm1::MnuHelpAboutClick);
}

// findChild searches every descendant of the window by objectName and takes the first match, so
// the menus must already be built; a missing command is logged, not treated as an error.
void TForm1::setStatusTips()
{
    for (const auto &entry : statusTips) {
        if (auto *a = findChild<QAction *>(QString::fromLatin1(entry.action)))
            a->setStatusTip(QString::fromUtf8(entry.tip));
        else
            qCWarning(lcApp) << "no menu command" << entry.action << "for its status tip";
    }
}

// The catalog file is passed only when the catalog is not on a server (an empty string otherwise),
// while the server line is built in either case; the dialog runs modally through UiService.
void TForm1::MnuHelpAboutClick()
{
    const AboutDialog::Places places{IniFile, DbServer.isServer() ? QString() : DBFile,
                                     QStringLiteral("PostgreSQL サーバー ") + DbServer.describe(), logFilePath()};
    AboutDialog dialog(places, this);
    UiService::get().modal(&dialog);
}

void TForm1::MnuHelpLogClick()
{
    const QString log = logFilePath();
    // A log not yet written is told as information rather than as a failure.
    if (!QFileInfo::exists(log)) {
        UiService::get().inform(
            QStringLiteral("ログファイル「%1」はまだありません。").arg(QDir::toNativeSeparators(log)));
        return;
    }
    // openLocal returns false when no program took the file; the user then gets a message and the
    // log a warning.
    if (!UiService::get().openLocal(log)) {
        qCWarning(lcApp).noquote() << "no program opened the log file" << log;
        UiService::get().message(
            QStringLiteral("ログファイル「%1」を開くプログラムがありません。").arg(QDir::toNativeSeparators(log)));
    }
}

// The guide's three buttons run the settings command, the transform registration command and edit
// mode; it sits at (16, 16) on Panel1, and the filter on Panel1 lets eventFilter see elements come
// and go and the page resize.
void TForm1::buildGuide()
{
    Guide = new FirstStartGuide({[this] { MnuSetClick(); }, [this] { MnuDataGhenClick(); },
                                 [this] {
                                     // The edit command's check mark is set as a menu click would
                                     // set it, then its handler runs.
                                     MnuVisuEdit->setChecked(true);
                                     MnuVisuEditClick();
                                 }},
                                Panel1);
    Guide->move(16, 16);
    Panel1->installEventFilter(this);
    updateGuide();
}

void TForm1::updateGuide()
{
    // Does nothing until both the guide and the document exist.
    if (!Guide || !Data)
        return;
    Guide->showKeyLetter(JwCtrl);
    // A file name whose file no longer exists counts as no file open, so an empty page then shows
    // the guide again.
    const bool fileOpen = !DatFile.isEmpty() && QFileInfo::exists(DatFile);
    Guide->fitInto(Panel1->width());
    // Example: a new menu with no elements and no file name shows the guide; placing one element
    // hides it.
    Guide->setVisible(Data->isEmpty() && !fileOpen);
    // Elements added to Panel1 later stack above the guide; raising keeps it on top while shown.
    Guide->raise();
}

// An element is made or removed before the document has counted it: the guide looks once the event loop is back,
// once for all the elements a command made (a menu file loads thousands at a time).
bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    const bool elementsChanged = event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved;
    // The guide is itself a child of Panel1 and is skipped; m_guideQueued lets only the first of
    // many events queue a call, e.g. 1000 ChildAdded events from one load give one updateGuide.
    if (watched == Panel1 && elementsChanged && static_cast<QChildEvent *>(event)->child() != Guide && !m_guideQueued) {
        m_guideQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the update, so a change made after this point queues another
                // look.
                m_guideQueued = false;
                updateGuide();
            },
            Qt::QueuedConnection);
    }
    // A resize refits the guide at once, without waiting for the event loop.
    if (watched == Panel1 && event->type() == QEvent::Resize && Guide)
        Guide->fitInto(Panel1->width());
    // Every event goes on to the base filter, so nothing is swallowed here.
    return QMainWindow::eventFilter(watched, event);
}

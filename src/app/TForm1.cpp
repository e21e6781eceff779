// Main window: the page with the menu's elements, the menu bar, start-up and shutdown (reading and writing the
// settings file through SettingsFile).
#include "app/TForm1.h"

#include "app/AppPaths.h"
#include "app/EditKeys.h"
#include "app/SelectionShape.h"
#include "catalog/Catalog.h"
#include "document/TFormData.h"
#include "jwcad/platform/WindowSystem.h"
#include "ui/UiService.h"

#include "app/Log.h"
#include "common/NetworkShare.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QWindow>

namespace {
// Connection name the main window's own Catalog is created with in the constructor.
const QString kMainConnection = QStringLiteral("main");

// A catalog server that cannot be used: the program goes on without the catalog and connects when it is
// next needed.
QString catalogServerUnusableMessage(const CatalogServer &server, const CatalogStatus &status)
{
    // Joins the server's description with the status's reason, so the user sees which server
    // failed and why before being told the menu still works.
    return QStringLiteral("カタログのデータベースサーバー（") + server.describe() +
           QStringLiteral("）を利用できません。\r\n") + status.reason() +
           QStringLiteral("\r\nメニューはそのまま使えます。外部変形の実行とカタログの画面は、サーバーに接続できるように"
                          "なると使えます。");
}

// Said once when the catalog file lies on a shared folder of the network.
QString networkCatalogMessage()
{
    // Only noteNetworkCatalog shows this, in the status bar, and its flag keeps it to once a run.
    return QStringLiteral(
        "カタログのファイルがネットワーク上の共有フォルダにあります。複数のパソコンから同時に書き込むと"
        "壊れることがあります。事務所で共有するときはカタログをサーバーに置いて下さい"
        "（使い方「10. 事務所で共有するカタログ」）。");
}

// The start-up refusal, with the reason when it is one the user can act on.
QString catalogUnusableMessage(const CatalogStatus &status)
{
    const QString message = QStringLiteral("データベース SQLite が利用出来ない状況です。");
    // Only Busy, Full and ReadOnly add the reason on a new line; any other fault gives the first
    // sentence alone.
    const bool actionable = status.fault() == CatalogFault::Busy || status.fault() == CatalogFault::Full ||
                            status.fault() == CatalogFault::ReadOnly;
    return actionable ? message + QStringLiteral("\r\n") + status.reason() : message;
}
} // namespace

TForm1::TForm1(WindowSystem *windowSystem, QWidget *parent)
    : QMainWindow(parent), m_catalog(std::make_unique<Catalog>(kMainConnection)), m_ws(windowSystem)
{
    // A null windowSystem makes the window create its own and keep it in m_ownWindowSystem; one
    // passed in is used as it is.
    if (!m_ws) {
        m_ownWindowSystem = createWindowSystem();
        m_ws = m_ownWindowSystem.get();
    }
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("k-rondo"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    // 320 by 240 is also the default size the settings file gives Fm1 when it stores none.
    resize(320, 240);
    buildPage();
    buildMenuBar();
    buildPropertiesKey();
    m_editKeys = new EditKeys(*this);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    // Timer1 is stopped in FormClose and started again by TimerStart at the end of FormShow.
    connect(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    // The other windows must exist before FormShow reads the settings file, which sizes and places
    // each of them through Windows.
    Windows.create(this);
    // Every catalog connection of the program waits for a busy catalog in a window the user can cancel.
    Catalog::setBusyWait(
        {[] { return UiService::get().keepWaiting(catalogBusyWaitText()); }, [] { UiService::get().endWait(); }});
    // The first hook lifts stay-on-top and the second puts it back; each acts only when JwCh3
    // keeps the window on top.
    UiService::get().setModalHooks(
        [this] {
            if (JwCh3)
                setStayOnTop(false);
        },
        [this] {
            if (JwCh3)
                setStayOnTop(true);
        });
}

TForm1::~TForm1()
{
    // The modal hooks capture this, so they are cleared before the window is gone.
    UiService::get().setModalHooks({}, {});
    Catalog::setBusyWait({});
    // A window destroyed without a close event still stops its timer, closes the catalog and
    // writes the settings file here.
    if (!m_closed)
        FormClose();
}

void TForm1::buildPage()
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(22);
    StatusBar1->setSizeGripEnabled(false);
    // The mode stands at the right of the status bar while the layout editor is on, beside any message.
    ModeLabel = new QLabel(StatusBar1);
    ModeLabel->setObjectName(QStringLiteral("ModeLabel"));
    StatusBar1->addPermanentWidget(ModeLabel);
    setStatusBar(StatusBar1);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // The page keeps the size fitPageToScrollBox or fitPageToMenu gives it; anything larger than
    // the viewport is scrolled, not shrunk.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    // The page is no Tab stop of its own: the first Tab reaches the first element.
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    setCentralWidget(ScrollBox1);

    Panel1 = new QWidget;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    // The page is painted in the palette's Base colour rather than the window colour.
    Panel1->setBackgroundRole(QPalette::Base);
    ScrollBox1->setWidget(Panel1);

    // The frame and the four handles are children of the page, so they move and scroll with the
    // elements they surround.
    Shape1 = new SelectionShape(SelectionShape::Frame, Panel1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    // Pointers to the four handle fields let one loop create and store all of them.
    SelectionShape **handles[] = {&Shape2, &Shape3, &Shape4, &Shape5};
    for (int i = 0; i < 4; ++i) {
        auto *shape = new SelectionShape(SelectionShape::Handle, Panel1);
        shape->setObjectName(QStringLiteral("Shape%1").arg(i + 2));
        shape->resize(8, 8);
        // Each handle passes itself, so one pair of handlers serves all four corners.
        shape->onPress = [this, shape](QMouseEvent *e) { ShapeMouseDown(shape, e); };
        shape->onMove = [this, shape](QMouseEvent *e) { ShapeMouseMove(shape, e); };
        // The element takes the frame when the button is released, or else when the pointer leaves the handle.
        shape->onRelease = [this](QMouseEvent *e) {
            // A release of any other button leaves the drag as it is.
            if (e->button() == Qt::LeftButton)
                Shape2MouseLeave();
        };
        shape->onLeave = [this] { Shape2MouseLeave(); };
        *handles[i] = shape;
    }
}

void TForm1::buildMenuBar()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    buildFileMenu();
    buildEditMenu();
    buildViewMenu();
    buildDataMenu();
    // Settings is a bare action on the menu bar, not a menu, so one click opens it.
    auto *set = menuBar()->addAction(QStringLiteral("設定(&S)"));
    set->setObjectName(QStringLiteral("MnuSet"));
    connect(set, &QAction::triggered, this, &TForm1::MnuSetClick);
    buildHelpMenu();
    // Status tips are set after every menu exists, since they apply to the items just created.
    setStatusTips();
}

namespace {
// Creates a named item with an optional shortcut; the receiver is the connection's context, so the
// handler is disconnected when the receiver is destroyed.
QAction *addItem(QMenu *menu, const char *name, const QString &caption, QObject *receiver,
                 std::function<void()> handler, const QKeySequence &shortcut = {})
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    QObject::connect(a, &QAction::triggered, receiver, [handler] { handler(); });
    return a;
}

void addSeparator(QMenu *menu, const char *name)
{
    // The separator is named too, so it can be found by name like the items.
    menu->addSeparator()->setObjectName(QString::fromLatin1(name));
}
} // namespace

void TForm1::buildFileMenu()
{
    QMenu *m = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    m->setObjectName(QStringLiteral("MnuFile"));
    addItem(m, "MnuFileNew", QStringLiteral("新規作成(&N)"), this, [this] { MnuFileNewClick(); });
    addItem(m, "MnuFileOpen", QStringLiteral("開く(&O)"), this, [this] { MnuFileOpenClick(); });
    addItem(
        m, "MnuFileOverwrite", QStringLiteral("上書き保存(&W)"), this, [this] { MnuFileOverwriteClick(); },
        QKeySequence(Qt::CTRL | Qt::Key_S));
    addItem(m, "MnuFileSave", QStringLiteral("名前を付けて保存(&S)"), this, [this] { MnuFileSaveClick(); });
    addSeparator(m, "N1");
    addItem(m, "MnuFileEnd", QStringLiteral("終了(&X)"), this, [this] { MnuFileEndClick(); });
}

void TForm1::buildEditMenu()
{
    QMenu *m = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    m->setObjectName(QStringLiteral("MnuEdit"));
    MnuEdit = m;
    auto item = [this, m](const char *name, const QString &caption, std::function<void()> handler,
                          const QKeySequence &shortcut = {}) {
        // Items added through item are collected in editActions, which setEditMenuEnabled switches
        // on and off together.
        editActions.append(addItem(m, name, caption, this, std::move(handler), shortcut));
    };
    // Undo and Redo are added with addItem directly, so they stay out of editActions and
    // updateUndoItems decides whether they are enabled.
    MnuEditUndo = addItem(
        m, "MnuEditUndo", QStringLiteral("元に戻す(&U)"), this, [this] { MnuEditUndoClick(); },
        QKeySequence(Qt::CTRL | Qt::Key_Z));
    MnuEditRedo = addItem(m, "MnuEditRedo", QStringLiteral("やり直し(&Y)"), this, [this] { MnuEditRedoClick(); });
    // Redo answers to both Ctrl+Y and Ctrl+Shift+Z.
    MnuEditRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    addSeparator(m, "N8");
    item("MnuEditText", QStringLiteral("文字(&M)"), [this] { MnuEditTextClick(); });
    item("MnuEditBText", QStringLiteral("背景付文字(&H)"), [this] { MnuEditBTextClick(); });
    item("MnuEditButton", QStringLiteral("ボタン(&B)"), [this] { MnuEditButtonClick(); });
    item("MnuEditImage", QStringLiteral("画像(&I)"), [this] { MnuEditImageClick(); });
    item("MnuEditList", QStringLiteral("リストボックス(&L)"), [this] { MnuEditListClick(); });
    item("MnuEditTree", QStringLiteral("ツリー(&R)"), [this] { MnuEditTreeClick(); });
    item("MnuEditMatrix", QStringLiteral("表(&X)"), [this] { MnuEditMatrixClick(); });
    addSeparator(m, "N7");
    item("MnuEditKen", QStringLiteral("検索ボックス(&K)"), [this] { MnuEditKenClick(); });
    item("MnuEditWKen", QStringLiteral("指定済検索ボックス(&W)"), [this] { MnuEditWKenClick(); });
    addSeparator(m, "N2");
    item("MnuEditPanel", QStringLiteral("パネル(&E)"), [this] { MnuEditPanelClick(); });
    item("MnuEditGrp", QStringLiteral("グループ(&G)"), [this] { MnuEditGrpClick(); });
    item("MnuEditScr", QStringLiteral("スクロール(&S)"), [this] { MnuEditScrClick(); });
    item("MnuEditTab", QStringLiteral("タブ(&A)"), [this] { MnuEditTabClick(); });
    addSeparator(m, "N3");
    item(
        "MnuEditDis", QStringLiteral("選択解除(&N)"), [this] { MnuEditDisClick(); },
        QKeySequence(Qt::CTRL | Qt::Key_D));
    addSeparator(m, "N4");
    item(
        "MnuEditCut", QStringLiteral("切り取り(&T)"), [this] { MnuEditCutClick(); },
        QKeySequence(Qt::CTRL | Qt::Key_X));
    item(
        "MnuEditCopy", QStringLiteral("コピー(&C)"), [this] { MnuEditCopyClick(); },
        QKeySequence(Qt::CTRL | Qt::Key_C));
    item(
        "MnuEditPaste", QStringLiteral("貼り付け(&P)"), [this] { MnuEditPasteClick(); },
        QKeySequence(Qt::CTRL | Qt::Key_V));
    item(
        "MnuEditDelete", QStringLiteral("削除(&D)"), [this] { MnuEditDeleteClick(); }, QKeySequence(Qt::Key_Delete));
}

void TForm1::buildViewMenu()
{
    QMenu *m = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    m->setObjectName(QStringLiteral("MnuVisu"));
    // The group is exclusive, so checking one mode unchecks the other; display mode is checked at
    // start.
    auto *group = new QActionGroup(this);
    MnuVisuDisp = addItem(m, "MnuVisuDisp", QStringLiteral("表示モード(&D)"), this, [this] { MnuVisuDispClick(); });
    MnuVisuEdit = addItem(m, "MnuVisuEdit", QStringLiteral("編集モード(&E)"), this, [this] { MnuVisuEditClick(); });
    for (QAction *a : {MnuVisuDisp, MnuVisuEdit}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    MnuVisuDisp->setChecked(true);
    addSeparator(m, "N5");
    addItem(
        m, "MnuVisuReDraw", QStringLiteral("再表示(&R)"), this, [this] { MnuVisuReDrawClick(); },
        QKeySequence(Qt::CTRL | Qt::Key_R));
}

void TForm1::buildDataMenu()
{
    QMenu *m = menuBar()->addMenu(QStringLiteral("データ作成(&D)"));
    m->setObjectName(QStringLiteral("MnuData"));
    addItem(m, "MnuDataPname", QStringLiteral("作成者名データ作成(&P)"), this, [this] { MnuDataPnameClick(); });
    addItem(m, "MnuDataTag", QStringLiteral("タグデータ作成(&T)"), this, [this] { MnuDataTagClick(); });
    addItem(m, "MnuDataGhen", QStringLiteral("外部変形データ作成(&G)"), this, [this] { MnuDataGhenClick(); });
    addItem(m, "MnuDataFolder", QStringLiteral("フォルダから登録(&F)"), this, [this] { MnuDataFolderClick(); });
    addSeparator(m, "N6");
    addItem(m, "MnuDataInp", QStringLiteral("外部変形データ\u3000ファイル入力(&I)"), this,
            [this] { MnuDataInpClick(); });
    addItem(m, "MnuDataOut", QStringLiteral("外部変形データ\u3000ファイル出力(&O)"), this,
            [this] { MnuDataOutClick(); });
}

// The context-menu key and Shift+F10 open the selected element's property dialog in edit mode, as a right
// press does.
void TForm1::buildPropertiesKey()
{
    auto *a = new QAction(this);
    a->setObjectName(QStringLiteral("ActProperties"));
    a->setShortcuts({QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)});
    // WindowShortcut makes the keys work from any widget in the main window, not only the focused
    // one.
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
    connect(a, &QAction::triggered, this, &TForm1::openSelectedProperties);
}

void TForm1::setEditMenuEnabled(bool enabled)
{
    // A disabled menu keeps its items' shortcuts alive; the items themselves must be disabled.
    MnuEdit->setEnabled(enabled);
    // The menu's own action is disabled as well, which greys its title on the menu bar.
    MnuEdit->menuAction()->setEnabled(enabled);
    for (QAction *a : editActions)
        a->setEnabled(enabled);
    // The status bar shows "編集モード" only while editing is on and is emptied otherwise.
    ModeLabel->setText(enabled ? QStringLiteral("編集モード") : QString());
    updateUndoItems();
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // m_shown keeps start-up to the first showing; showing the window again later does not run
    // FormShow a second time.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // menuMayClose can keep the window open; once m_closed is set the close is accepted without
    // asking again and FormClose is not repeated.
    if (!m_closed && !menuMayClose()) {
        event->ignore();
        return;
    }
    if (!m_closed)
        FormClose();
    event->accept();
}

void TForm1::FormShow()
{
    AppFile = QCoreApplication::applicationFilePath();
    AppPath = programDataPath();
    // AppPath is joined without a separator, so the settings file and the catalog both sit
    // directly inside it.
    IniFile = AppPath + programBaseName() + QStringLiteral(".ini");
    DBFile = AppPath + QStringLiteral("k-rondo.s3db");

    // The settings must be read first: they set DbServer and hand it to Catalog before the catalog
    // is opened below.
    OpenIniFile();

    // A server that cannot be reached is reported and start-up goes on; a local catalog that
    // cannot be opened ends the program.
    if (const CatalogStatus opened = m_catalog->openForUse(DBFile); !opened && DbServer.isServer()) {
        UiService::get().message(catalogServerUnusableMessage(DbServer, opened));
    } else if (!opened) {
        UiService::get().message(catalogUnusableMessage(opened));
        // Closed from inside its first showing, the window would still be shown when the showing completes
        // and the program would go on; closed from the event loop, it ends the program.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    // At most one note reaches the status bar: an unknown driver takes precedence over an unknown
    // SSL mode.
    if (!DbServer.unknownDriver.isEmpty())
        showStatus(DbServer.unknownDriverText(DBFile));
    else if (DbServer.isServer() && !DbServer.knownSslMode())
        showStatus(DbServer.unknownSslModeText());
    noteNetworkCatalog();
    setEditMenuEnabled(false);
    applyWindowStyle();

    Data = new TFormData(this);
    // The page, the five selection shapes and the frame coordinates FrmSx and FrmSy read from the
    // settings file go to the data object together.
    Data->setUp({this, Panel1, this, {Shape1, Shape2, Shape3, Shape4, Shape5}, DBFile, AppPath, FrmSx, FrmSy});
    connectHistory();

    MouF = false;
    MouX = MouY = MouDX = MouDY = 0;
    // The page first fills the viewport; a remembered menu file that still exists is opened and
    // the page grows to its extent, while a missing one is passed over silently.
    fitPageToScrollBox();
    if (!DatFile.isEmpty() && QFileInfo::exists(DatFile)) {
        openMenuFile(DatFile);
        fitPageToMenu();
    }
    buildGuide();
    // Stopping first makes TimerStart begin from a stopped timer.
    Timer1.stop();
    TimerStart();
}

void TForm1::FormClose()
{
    // Set first so closeEvent and the destructor do not run this again.
    m_closed = true;
    Timer1.stop();
    m_catalog->close();
    if (Data) {
        FrmSx = Data->FrmSx;
        // FrmSx and FrmSy are copied out before Data is deleted, so SaveIniFile writes the current
        // values under FmS.
        FrmSy = Data->FrmSy;
        delete Data;
        Data = nullptr;
    }
    // The settings file is written last, after the window's own fields hold their final values.
    SaveIniFile();
}

void TForm1::fitPageToScrollBox()
{
    // Matching the viewport leaves the empty page without scroll bars.
    Panel1->resize(ScrollBox1->viewport()->size());
}

void TForm1::fitPageToMenu()
{
    // DataMax computes MaxX and MaxY from the elements, and the page takes that size, so the
    // scroll area can reach every element.
    Data->DataMax();
    Panel1->resize(Data->MaxX, Data->MaxY);
}

void TForm1::setStayOnTop(bool onTop)
{
    Qt::WindowFlags flags = windowFlags();
    // Nothing is done when the flag already has the wanted value, so repeated calls from the modal
    // hooks cost nothing.
    if (onTop == flags.testFlag(Qt::WindowStaysOnTopHint))
        return;
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    // setWindowFlags would destroy and recreate the native window (it flickers and gets a new id);
    // handing the flags to the native window asks the window manager instead (_NET_WM_STATE_ABOVE on
    // X11, the topmost style on Windows).
    overrideWindowFlags(flags);
    // Before the native window exists only the widget's own flags change.
    if (QWindow *handle = windowHandle())
        handle->setFlags(flags);
}

void TForm1::applyWindowStyle()
{
    setStayOnTop(JwCh3);
    // A hand-edited negative value still lands in 0 to 255.
    const int opacity = (JwTran % 256 + 256) % 256;
    // Transparency is used only when JwCh4 is set; the default 128 gives 128 / 255, about 0.50
    // opacity.
    setWindowOpacity(JwCh4 ? opacity / 255.0 : 1.0);
}

void TForm1::RunTransform(int n)
{
    const CatalogResult<QString> bat = m_catalog->gaihenBat(n);
    // A failed read refuses the run with the catalog's reason and never reaches RunBatFile.
    if (!bat.ok())
        return refuseRun(QStringLiteral("外部変形データを読み込めませんでした。") + bat.status().reason());
    RunBatFile(bat.value());
}

TForm6 *TForm1::tagPicker()
{
    return Windows.Form6;
}

void TForm1::CatalogChanged()
{
    // Data is null before FormShow has built it and after FormClose has deleted it, so a change
    // then is ignored.
    if (Data)
        Data->DataWKenItemUpdateAll();
}

// --- settings file

void TForm1::OpenIniFile()
{
    m_settingsFile.read();
    // The server just read is handed to Catalog before FormShow opens any catalog connection.
    Catalog::useServer(DbServer);
}

void TForm1::SaveIniFile()
{
    m_settingsFile.write();
}

void TForm1::useCatalogServer(const CatalogServer &server)
{
    DbServer = server;
    Catalog::useServer(server);
    // The catalog is reopened at once with the new server; a failure is reported, with the
    // server's wording when one is configured and the local wording otherwise.
    if (const CatalogStatus opened = m_catalog->openForUse(DBFile); !opened)
        UiService::get().message(server.isServer() ? catalogServerUnusableMessage(server, opened)
                                                   : catalogUnusableMessage(opened));
    else
        noteNetworkCatalog();
    // Search boxes are refreshed whether or not the reopening succeeded.
    CatalogChanged();
}

// SQLite's locks are not reliable on a shared folder: two seats writing at once can damage the file. Said once in
// the status bar and the log, not as a message that every start would repeat.
void TForm1::noteNetworkCatalog()
{
    // A server catalog is not a shared file, and the flag keeps the note to once per run even
    // across useCatalogServer calls.
    if (DbServer.isServer() || m_networkCatalogTold)
        return;
    const QString kind = NetworkShare::kindOf(DBFile);
    // An empty kind means NetworkShare found no network file system for the catalog's path.
    if (kind.isEmpty())
        return;
    m_networkCatalogTold = true;
    StatusBar1->showMessage(networkCatalogMessage());
    qCWarning(lcApp).noquote() << "the catalog file is on a network file system (" + kind + "):" << DBFile;
}

// Main window: the page with the menu's elements, the menu bar, start-up and shutdown, settings file.
#include "app/TForm1.h"

#include "app/AppPaths.h"
#include "app/EditKeys.h"
#include "app/SelectionShape.h"
#include "catalog/Catalog.h"
#include "common/IniDocument.h"
#include "common/UnitFunc.h"
#include "document/TFormData.h"
#include "jwcad/JwLink.h"
#include "jwcad/platform/WindowSystem.h"
#include "ui/DialogPlace.h"
#include "ui/UiService.h"

#include "app/Log.h"
#include "app/PasswordStore.h"
#include "app/TForm7.h"
#include "catalogui/TForm2.h"
#include "catalogui/TForm3.h"
#include "catalogui/TForm4.h"
#include "catalogui/TForm5.h"
#include "catalogui/TForm6.h"
#include "catalogui/TForm8.h"
#include "common/NetworkShare.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QWindow>
#include <variant>

namespace {
const QString kMainConnection = QStringLiteral("main");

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

// A catalog server that cannot be used: the program goes on without the catalog and connects when it is
// next needed.
QString catalogServerUnusableMessage(const CatalogServer &server, const CatalogStatus &status)
{
    return QStringLiteral("カタログのデータベースサーバー（") + server.describe() +
           QStringLiteral("）を利用できません。\r\n") + status.reason() +
           QStringLiteral("\r\nメニューはそのまま使えます。外部変形の実行とカタログの画面は、サーバーに接続できるように"
                          "なると使えます。");
}

// Said once when the catalog file lies on a shared folder of the network.
QString networkCatalogMessage()
{
    return QStringLiteral(
        "カタログのファイルがネットワーク上の共有フォルダにあります。複数のパソコンから同時に書き込むと"
        "壊れることがあります。事務所で共有するときはカタログをサーバーに置いて下さい"
        "（使い方「10. 事務所で共有するカタログ」）。");
}

// The start-up refusal, with the reason when it is one the user can act on.
QString catalogUnusableMessage(const CatalogStatus &status)
{
    const QString message = QStringLiteral("データベース SQLite が利用出来ない状況です。");
    const bool actionable = status.fault() == CatalogFault::Busy || status.fault() == CatalogFault::Full ||
                            status.fault() == CatalogFault::ReadOnly;
    return actionable ? message + QStringLiteral("\r\n") + status.reason() : message;
}
} // namespace

TForm1::TForm1(WindowSystem *windowSystem, QWidget *parent)
    : QMainWindow(parent), m_catalog(std::make_unique<Catalog>(kMainConnection)), m_ws(windowSystem)
{
    if (!m_ws) {
        m_ownWindowSystem = createWindowSystem();
        m_ws = m_ownWindowSystem.get();
    }
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("k-rondo"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    resize(320, 240);
    buildPage();
    buildMenuBar();
    buildPropertiesKey();
    m_editKeys = new EditKeys(*this);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    connect(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Windows.create(this);
    // Every catalog connection of the program waits for a busy catalog in a window the user can cancel.
    Catalog::setBusyWait(
        {[] { return UiService::get().keepWaiting(catalogBusyWaitText()); }, [] { UiService::get().endWait(); }});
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
    UiService::get().setModalHooks({}, {});
    Catalog::setBusyWait({});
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
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    // The page is no Tab stop of its own: the first Tab reaches the first element.
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    setCentralWidget(ScrollBox1);

    Panel1 = new QWidget;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    Panel1->setBackgroundRole(QPalette::Base);
    ScrollBox1->setWidget(Panel1);

    Shape1 = new SelectionShape(SelectionShape::Frame, Panel1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    SelectionShape **handles[] = {&Shape2, &Shape3, &Shape4, &Shape5};
    for (int i = 0; i < 4; ++i) {
        auto *shape = new SelectionShape(SelectionShape::Handle, Panel1);
        shape->setObjectName(QStringLiteral("Shape%1").arg(i + 2));
        shape->resize(8, 8);
        shape->onPress = [this, shape](QMouseEvent *e) { ShapeMouseDown(shape, e); };
        shape->onMove = [this, shape](QMouseEvent *e) { ShapeMouseMove(shape, e); };
        // The element takes the frame when the button is released, or else when the pointer leaves the handle.
        shape->onRelease = [this](QMouseEvent *e) {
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
    auto *set = menuBar()->addAction(QStringLiteral("設定(&S)"));
    set->setObjectName(QStringLiteral("MnuSet"));
    connect(set, &QAction::triggered, this, &TForm1::MnuSetClick);
    buildHelpMenu();
    setStatusTips();
}

namespace {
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
        editActions.append(addItem(m, name, caption, this, std::move(handler), shortcut));
    };
    MnuEditUndo = addItem(
        m, "MnuEditUndo", QStringLiteral("元に戻す(&U)"), this, [this] { MnuEditUndoClick(); },
        QKeySequence(Qt::CTRL | Qt::Key_Z));
    MnuEditRedo = addItem(m, "MnuEditRedo", QStringLiteral("やり直し(&Y)"), this, [this] { MnuEditRedoClick(); });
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
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
    connect(a, &QAction::triggered, this, &TForm1::openSelectedProperties);
}

void TForm1::setEditMenuEnabled(bool enabled)
{
    // A disabled menu keeps its items' shortcuts alive; the items themselves must be disabled.
    MnuEdit->setEnabled(enabled);
    MnuEdit->menuAction()->setEnabled(enabled);
    for (QAction *a : editActions)
        a->setEnabled(enabled);
    ModeLabel->setText(enabled ? QStringLiteral("編集モード") : QString());
    updateUndoItems();
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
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
    IniFile = AppPath + programBaseName() + QStringLiteral(".ini");
    DBFile = AppPath + QStringLiteral("k-rondo.s3db");

    OpenIniFile();

    if (const CatalogStatus opened = m_catalog->openForUse(DBFile); !opened && DbServer.isServer()) {
        UiService::get().message(catalogServerUnusableMessage(DbServer, opened));
    } else if (!opened) {
        UiService::get().message(catalogUnusableMessage(opened));
        // Closed from inside its first showing, the window would still be shown when the showing completes
        // and the program would go on; closed from the event loop, it ends the program.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    if (!DbServer.unknownDriver.isEmpty())
        showStatus(DbServer.unknownDriverText(DBFile));
    else if (DbServer.isServer() && !DbServer.knownSslMode())
        showStatus(DbServer.unknownSslModeText());
    noteNetworkCatalog();
    setEditMenuEnabled(false);
    applyWindowStyle();

    Data = new TFormData(this);
    Data->setUp({this, Panel1, this, {Shape1, Shape2, Shape3, Shape4, Shape5}, DBFile, AppPath, FrmSx, FrmSy});
    connectHistory();

    MouF = false;
    MouX = MouY = MouDX = MouDY = 0;
    fitPageToScrollBox();
    if (!DatFile.isEmpty() && QFileInfo::exists(DatFile)) {
        openMenuFile(DatFile);
        fitPageToMenu();
    }
    buildGuide();
    Timer1.stop();
    TimerStart();
}

void TForm1::FormClose()
{
    m_closed = true;
    Timer1.stop();
    m_catalog->close();
    if (Data) {
        FrmSx = Data->FrmSx;
        FrmSy = Data->FrmSy;
        delete Data;
        Data = nullptr;
    }
    SaveIniFile();
}

void TForm1::fitPageToScrollBox()
{
    Panel1->resize(ScrollBox1->viewport()->size());
}

void TForm1::fitPageToMenu()
{
    Data->DataMax();
    Panel1->resize(Data->MaxX, Data->MaxY);
}

void TForm1::setStayOnTop(bool onTop)
{
    Qt::WindowFlags flags = windowFlags();
    if (onTop == flags.testFlag(Qt::WindowStaysOnTopHint))
        return;
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    // setWindowFlags would destroy and recreate the native window (it flickers and gets a new id);
    // handing the flags to the native window asks the window manager instead (_NET_WM_STATE_ABOVE on
    // X11, the topmost style on Windows).
    overrideWindowFlags(flags);
    if (QWindow *handle = windowHandle())
        handle->setFlags(flags);
}

void TForm1::applyWindowStyle()
{
    setStayOnTop(JwCh3);
    // A hand-edited negative value still lands in 0 to 255.
    const int opacity = (JwTran % 256 + 256) % 256;
    setWindowOpacity(JwCh4 ? opacity / 255.0 : 1.0);
}

void TForm1::RunTransform(int n)
{
    const CatalogResult<QString> bat = m_catalog->gaihenBat(n);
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
    if (Data)
        Data->DataWKenItemUpdateAll();
}

// --- settings file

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
} // namespace

void TForm1::OpenIniFile()
{
    IniDocument ini;
    // A missing settings file is the first start; an unreadable one falls back to the defaults too.
    if (!ini.load(IniFile) && QFileInfo::exists(IniFile))
        qCWarning(lcApp).noquote() << "settings file could not be read, defaults used:" << IniFile;
    readWindowPlaces(ini);
    // The registry is asked on every start, whether or not the key exists.
    const QString registryFolder = JwLink::folderPart(GetJwwKanren());
    for (const SettingKey &k : settingKeys(registryFolder, AppPath))
        readSetting(*this, ini, k);
    DbServer = CatalogServer::read(ini);
    loadServerPassword();
    Catalog::useServer(DbServer);
}

void TForm1::useCatalogServer(const CatalogServer &server)
{
    DbServer = server;
    Catalog::useServer(server);
    if (const CatalogStatus opened = m_catalog->openForUse(DBFile); !opened)
        UiService::get().message(server.isServer() ? catalogServerUnusableMessage(server, opened)
                                                   : catalogUnusableMessage(opened));
    else
        noteNetworkCatalog();
    CatalogChanged();
}

void TForm1::loadServerPassword()
{
    if (!DbServer.isServer() || !DbServer.savePassword)
        return;
    const PasswordStore::Answer answer = PasswordStore::get().read(DbServer.describe());
    switch (answer.outcome) {
    case PasswordStore::Outcome::Done: DbServer.password = answer.password; return;
    case PasswordStore::Outcome::NotFound:
        qCInfo(lcApp).noquote() << "no password stored for" << DbServer.describe()
                                << "- the password file or PGPASSWORD is used";
        return;
    case PasswordStore::Outcome::Unavailable:
    case PasswordStore::Outcome::Failed: break;
    }
    qCWarning(lcApp).noquote() << "the credential store cannot be read:" << answer.detail;
    DbServer.password = UiService::get().askPassword(
        QStringLiteral("パスワードの保存場所（パソコンの資格情報の保存機能）を利用できません。\r\n"
                       "カタログのデータベースサーバー（") +
        DbServer.describe() +
        QStringLiteral("）の\r\nパスワードを入力して下さい。プログラムを終了するまで覚えておきます。"));
}

void TForm1::storeServerPassword(const CatalogServer &server)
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

// SQLite's locks are not reliable on a shared folder: two seats writing at once can damage the file. Said once in
// the status bar and the log, not as a message that every start would repeat.
void TForm1::noteNetworkCatalog()
{
    if (DbServer.isServer() || m_networkCatalogTold)
        return;
    const QString kind = NetworkShare::kindOf(DBFile);
    if (kind.isEmpty())
        return;
    m_networkCatalogTold = true;
    StatusBar1->showMessage(networkCatalogMessage());
    qCWarning(lcApp).noquote() << "the catalog file is on a network file system (" + kind + "):" << DBFile;
}

void TForm1::SaveIniFile()
{
    IniDocument ini;
    writeWindowPlaces(ini);
    for (const SettingKey &k : settingKeys({}, {}))
        writeSetting(*this, ini, k);
    DbServer.write(ini);
    // The previous file stays as it was; the user must know the settings were not kept.
    QString error;
    if (!ini.save(IniFile, &error))
        UiService::get().message(QStringLiteral("設定ファイルを保存できませんでした。\n") + IniFile + u'\n' + error);
}

namespace {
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

void TForm1::readWindowPlaces(const IniDocument &ini)
{
    for (const WindowPlace &p : windowPlaces(this, Windows)) {
        const QString s = QString::fromLatin1(p.section);
        const bool stored = hasStoredPlace(ini, s);
        m_placesAsRead[s] = placeKeysOf(ini, s, p);
        if (p.window == this && !stored) {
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
            DialogPlace::centreOnFirstShow(p.window, this);
        // A stored width applies once there is one; until then the grid keeps its designed widths.
        for (int c : p.columns)
            if (const QString key = QStringLiteral("C") + IntToStrN(c); ini.contains(s, key))
                p.grid->setColumnWidth(c, ini.readInteger(s, key, p.grid->columnWidth(c)));
    }
}

// A first start has no stored place: the window opens centred on the screen, wide enough for its whole menu bar
// and tall enough for the guide on its empty page.
void TForm1::placeFirstStart()
{
    const QRect area = screen()->availableGeometry();
    const QSize wanted(qMax(menuBar()->sizeHint().width(), 600), 460);
    QRect frame(QPoint(), wanted.boundedTo(area.size()));
    frame.moveCenter(area.center());
    resize(frame.size());
    placeFrame(this, frame.topLeft());
}

void TForm1::writeWindowPlaces(IniDocument &ini) const
{
    for (const WindowPlace &p : windowPlaces(const_cast<TForm1 *>(this), Windows)) {
        const QString s = QString::fromLatin1(p.section);
        // A window never shown this run has only the place it was given at start: nothing is invented for it.
        if (p.window != this && !p.window->windowHandle()) {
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

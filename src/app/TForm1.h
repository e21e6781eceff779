// Main window: the page with the menu's elements, the menu bar, start-up and shutdown (reading and writing the
// settings file through SettingsFile).
#pragma once

#include "app/AppWindows.h"
#include "app/SettingsFile.h"
#include "catalog/Catalog.h"
#include "catalog/CatalogServer.h"
#include "document/DocumentHost.h"

#include <QMainWindow>
#include <QStringList>
#include <QTimer>
#include <QVector>
#include <functional>
#include <memory>

class Catalog;
class FirstStartGuide;
class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QStatusBar;
class SelectionShape;
class TableEditor;
class TFormData;
class EditKeys;
class WindowSystem;

class TForm1 : public QMainWindow, public DocumentHost
{
    Q_OBJECT
public:
    // windowSystem: the desktop to find Jw_cad on; nullptr takes the real one of this platform.
    explicit TForm1(WindowSystem *windowSystem = nullptr, QWidget *parent = nullptr);
    ~TForm1() override;

    // --- start-up and shutdown
    void FormShow();
    void FormClose();
    // The settings file into the fields and the windows' places, then the catalog sent where it says.
    void OpenIniFile();
    // The fields and the windows' places back into the settings file.
    void SaveIniFile();
    // Sends the catalog to server (or back to the file) and opens it there; a refusal is told.
    void useCatalogServer(const CatalogServer &server);
    // Tells, once a run, that the catalog file lies on a network file system and points to the catalog server.
    void noteNetworkCatalog();

    // --- catalog
    Catalog &catalog() { return *m_catalog; }
    void RunTransform(int n) override;
    Catalog *mainCatalog() override { return m_catalog.get(); }
    TForm6 *tagPicker() override;
    // After the transform editor or an import changed the catalog: refills every pre-set search box.
    void CatalogChanged();
    // Sets the status text and paints it at once, before a long step.
    void showStatus(const QString &text) override;

    // --- Jw_cad link
    void TimerStart();
    void Timer1Timer();
    QString GetJwwKanren();
    void RunBatFile(const QString &path) override;
    // Writes the stub batch file naming g (in the form Jw_cad reads) into the folder of gp; false when it
    // cannot be written (the user has been told why).
    bool Gaihen(const QString &gp, const QString &g);
    // Activates Jw_cad and sends the key stroke for the transform of batchPath; the status bar and the log say
    // what was sent, or why no key was.
    void sendKeyToJw(const QString &batchPath);
    void reportKeyNotSent(const QString &reason);
    // Whether the Jw_cad folder (in the form Jw_cad reads) holds Jw_win.exe, in any letter case.
    bool holdsJwProgram(const QString &folder);
    // A file that no program could be started for: said in the status bar and the log.
    void reportNoOpener(const QString &path);
    void OpenPropertyDialog(QWidget *control) override;

    // --- menu commands
    void MnuFileNewClick();
    void MnuFileOpenClick();
    void MnuFileSaveClick();
    // 上書き保存: the menu into its own file, without a dialog (a menu without a file asks for a name).
    void MnuFileOverwriteClick();
    void MnuFileEndClick();
    void MnuEditTextClick();
    void MnuEditBTextClick();
    void MnuEditButtonClick();
    void MnuEditImageClick();
    void MnuEditListClick();
    void MnuEditTreeClick();
    void MnuEditMatrixClick();
    void MnuEditKenClick();
    void MnuEditWKenClick();
    void MnuEditPanelClick();
    void MnuEditGrpClick();
    void MnuEditScrClick();
    void MnuEditTabClick();
    void MnuEditDisClick();
    void MnuEditCutClick();
    void MnuEditCopyClick();
    void MnuEditPasteClick();
    void MnuEditDeleteClick();
    void MnuEditUndoClick();
    void MnuEditRedoClick();
    void MnuVisuDispClick();
    void MnuVisuEditClick();
    void MnuVisuReDrawClick();
    void MnuSetClick();
    void MnuDataGhenClick();
    // The transform editor, opening with its registration from a folder.
    void MnuDataFolderClick();
    void MnuDataPnameClick();
    void MnuDataTagClick();
    void MnuDataInpClick();
    void MnuDataOutClick();
    void MnuHelpAboutClick();
    void MnuHelpLogClick();
    // Shows the guide on an empty page while no menu file is open, and hides it otherwise.
    void updateGuide();

    // --- selection handles
    void ShapeMouseDown(SelectionShape *handle, QMouseEvent *event);
    void ShapeMouseMove(SelectionShape *handle, QMouseEvent *event);
    void Shape2MouseLeave();

    // The save dialog and the save; false when cancelled or not saved (the user has been told why).
    [[nodiscard]] bool saveMenuAs();
    // Saves the menu into path, which becomes the menu's file; false after telling the user why not.
    [[nodiscard]] bool saveMenuTo(const QString &path);
    // Before the menu would be lost: asks whether to save a changed menu. False when the user stays.
    [[nodiscard]] bool menuMayClose();
    // In edit mode, the property dialog of the selected element (the context-menu key, Shift+F10).
    void openSelectedProperties();

    // Loads a menu file; the user is told when it cannot be read.
    void openMenuFile(const QString &path);
    // The page is as large as the scroll box's client area.
    void fitPageToScrollBox();
    // The page is MaxX by MaxY after measuring the menu.
    void fitPageToMenu();
    // Stay-on-top and translucency from the settings.
    void applyWindowStyle();

    // --- fields
    QString AppFile;
    QString AppPath;
    QString IniFile;
    QString DatFile;
    QString TxtFile;
    QString DBFile;
    // Where the catalog lives ([DB] in the settings file): DBFile, or a catalog server.
    CatalogServer DbServer;
    bool MouF = false;
    int MouX = 0;
    int MouY = 0;
    int MouDX = 0;
    int MouDY = 0;
    int FrmSx = 0;
    int FrmSy = 0;
    int FrmNx = 0;
    int FrmNy = 0;
    quintptr JwNo = 0;
    int JwCtrl = 0;
    int JwWari = 3000;
    int JwSw1 = 0;
    int JwTran = 128;
    bool JwCh1 = false;
    bool JwCh2 = false;
    bool JwCh3 = false;
    bool JwCh4 = false;
    QString JwFold;
    QString GaiFold;

    // --- components
    AppWindows Windows;
    TFormData *Data = nullptr;
    QLabel *ModeLabel = nullptr; // says 編集モード while the layout editor is on
    QStatusBar *StatusBar1 = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    QWidget *Panel1 = nullptr;
    SelectionShape *Shape1 = nullptr;
    SelectionShape *Shape2 = nullptr;
    SelectionShape *Shape3 = nullptr;
    SelectionShape *Shape4 = nullptr;
    SelectionShape *Shape5 = nullptr;
    FirstStartGuide *Guide = nullptr; // on the page while the menu is empty and no menu file is open
    QTimer Timer1;
    QMenu *MnuEdit = nullptr;
    QAction *MnuVisuDisp = nullptr;
    QAction *MnuVisuEdit = nullptr;
    QList<QAction *> editActions; // every item of the edit menu, disabled with it
    QAction *MnuEditUndo = nullptr;
    QAction *MnuEditRedo = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Elements come and go as children of the page: the guide follows them.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPage();
    void buildMenuBar();
    void buildFileMenu();
    void buildEditMenu();
    void buildViewMenu();
    void buildDataMenu();
    void buildHelpMenu();
    void buildGuide();
    // One line in the status bar for every menu command while the mouse or the keyboard is on it.
    void setStatusTips();
    void buildPropertiesKey();
    // Loads a catalog table into its editor and shows it; OK replaces the table with its rows. what names the
    // table in messages.
    void editTable(TableEditor *editor, Catalog::Table table, const QString &what);
    // Replaces table with rows unless another program changed it since it was read as asRead; false after
    // telling the user why.
    bool saveTable(Catalog::Table table, const QVector<QStringList> &rows, const QVector<QStringList> &asRead,
                   const QString &what);
    void setEditMenuEnabled(bool enabled);
    // No element selected, frame hidden.
    void clearSelection();
    // Selects the container a new element goes into and gives the place in it where the element lands.
    QPoint insertionPoint();
    // Selects row n of a successful insert (n >= 0) and shows the frame around it.
    void selectInserted(int n);
    // One undo step: an element of kind made by add, then selected.
    void insertElement(int kind, const std::function<int()> &add);
    // The undo and redo items follow the mode and the edit history: enabled when there is a step, named after it.
    void updateUndoItems();
    void connectHistory();
    void setStayOnTop(bool onTop);

    // Paths as this process opens them, and as Jw_cad reads them (they differ under Wine).
    QString hostPath(const QString &path);
    QString jwPath(const QString &path);
    // Shows the refusal and restarts discovery.
    void refuseRun(const QString &message);

    std::unique_ptr<Catalog> m_catalog;
    SettingsFile m_settingsFile{*this}; // keeps the windows' places as read until they are written back
    std::unique_ptr<WindowSystem> m_ownWindowSystem;
    WindowSystem *m_ws = nullptr;
    bool m_shown = false;
    bool m_closed = false;
    bool m_guideQueued = false;     // an update of the guide waits in the event loop
    EditKeys *m_editKeys = nullptr; // the layout editor's keyboard, active in edit mode
    bool m_networkCatalogTold = false;
};

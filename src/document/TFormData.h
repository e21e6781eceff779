// The menu document: element table, per-kind control lists, selection, clipboard, extent and mode.
#pragma once

#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QObject>
#include <QStringList>
#include <QVector>
#include <functional>

#include "catalog/Catalog.h"
#include "document/DocumentHistory.h"
#include "document/ElementKinds.h"
#include "document/ElementViews.h"
#include "document/PictureFile.h"
#include "document/SaveStatus.h"

class DocumentHost;
class TKFrame;
class QKeyEvent;
class QMouseEvent;

// Kind codes; codes above 99 are containers.
enum EntKind : int {
    KindText = 1,
    KindBText = 2,
    KindButton = 3,
    KindImage = 4,
    KindList = 5,
    KindTree = 6,
    KindMat = 7,
    KindKen = 11,
    KindWKen = 12,
    KindPanel = 100,
    KindGroup = 101,
    KindScroll = 102,
    KindTab = 103,
};

// One row of the element table. The sign of tp tells the state: > 0 live, < 0 deleted, 0 dropped.
struct TEntList {
    int tp = 0;
    int no = 0;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    QWidget *pa = nullptr;
};

// Container rename map entry used while saving: name in memory -> name in the file ("" for deleted).
struct TS2List {
    QString s1;
    QString s2;
};

// What the document is handed when its window first shows: where it lives and whom it asks.
struct DocumentSetup {
    QWidget *window = nullptr;    // owner of every element control
    QWidget *page = nullptr;      // the page on which elements lie
    DocumentHost *host = nullptr; // catalog lookup, transform runner, property dialogs
    QWidget *shapes[5] = {};      // the selection frame and its four corner handles
    QString catalogFile;
    QString appPath;
    int dialogX = 0; // the property dialogs' shared position
    int dialogY = 0;
};

class TFormData : public QObject
{
    Q_OBJECT
public:
    explicit TFormData(QObject *parent = nullptr);
    ~TFormData() override;

    // --- core
    // Hands the document its window, page, host and selection shapes; it starts in display mode with the
    // selection frame hidden.
    void setUp(const DocumentSetup &setup);
    void DataInit();
    void DataFree();
    static QTabWidget::TabPosition GetTabPos(int pos);
    static int GetTabPosN(QTabWidget::TabPosition tp);
    // True for the thirteen kind codes.
    static bool isKindCode(int code);
    // Whether the menu has no element.
    bool isEmpty() const;
    static QString kindPrefix(int code);
    static QString kindName(int code);
    // The control of row n (its kind list entry), or nullptr.
    QWidget *control(int n) const;
    // The widget that holds the elements placed in a container control (a scroll box's content).
    static QWidget *elementsParent(QWidget *container);
    // The container control that a widget holding elements stands for (a scroll box for its content).
    static QWidget *containerOf(QWidget *parent);

    // --- element construction
    int AddDataText(int x, int y, int siz, int col, const QString &txt, int gno);
    int AddDataBText(int x, int y, int w, int h, int siz, int col, int bcol, const QString &txt, int gno);
    int AddDataBtn(int x, int y, int w, int h, int siz, const QString &txt, int gno);
    int AddDataImage(int x, int y, int w, int h, bool fit, bool prp, const QString &fil, int gno);
    int AddDataList(int x, int y, int w, int h, int siz, int col, int bcol, const QString &txt);
    int AddDataTree(int x, int y, int w, int h, int siz, int col, int bcol, const QString &txt);
    int AddDataMat(int x, int y, int w, int h, int gl, int cl, int rw, int siz, int col, int bcol, const QString &txt);
    int AddDataKen(int x, int y, int w, int h, int siz, int col, int bcol);
    int AddDataWKen(int x, int y, int w, int h, int siz, int col, int bcol, const QString &txt);
    int AddDataPanel(int x, int y, int w, int h, int col);
    int AddDataGrp(int x, int y, int w, int h, int siz, int bcol, const QString &txt);
    int AddDataScr(int x, int y, int w, int h, int col);
    int AddDataTab(int x, int y, int w, int h, int siz, int pos, int n, const QString &txt);
    QWidget *AddDataSub(int &x, int &y);
    // Where an insert command places a new element inside the selected container (or on the page): 8, 8, and
    // in a group below its caption.
    QPoint InsertPoint() const;
    // Shows the picture of file fil in an image element, which keeps fil as its file name whatever happens:
    // a file that is missing or cannot be read shows as a frame with its name, and the log says why.
    // Loaded, Metafile (framed too) or Failed.
    PictureFile::Outcome ShowPicture(PictureBox *c, const QString &fil);

    // --- tab pages (the tab dialog's write-back)
    // Rows of the elements, live or deleted, that lie on a tab page.
    QVector<int> ElementsOn(const QWidget *page) const;
    // Fits tab control no to n pages captioned in order from captions ("|" between two): pages beyond n
    // are removed, the last first, and the elements on them dropped; missing pages are added.
    void FitTabPages(int no, int n, const QString &captions);

    // --- extent
    void DataMax();
    void DataResize(int n, int x, int y, int w, int h);

    // --- menu files
    // The lines of the menu file that holds this menu.
    QStringList FileLines();
    // Whether the menu differs from the one last read, saved or emptied (a change undone is none).
    bool IsModified();
    // Saves the menu into fn; on failure the previous file stays as it was and the status says why.
    SaveStatus FileSave(const QString &fn);
    QString FileSaveSub(const QString &s) const;
    [[nodiscard]] bool FileOpen(const QString &fn);
    void FileOpenSub(const QString &s);

    // --- clipboard and deletion
    void DataCopy();
    void DataCut();
    void DataDelete(int n);
    void DataPaste();

    // --- selection
    void SelectBoxOn();
    void SelectBoxOff();
    QWidget *SetCurrentSelParent();

    // --- keyboard editing
    // The live element after (or before) row from in the document's order: the page's elements in row order,
    // each container followed by what lies in it (a tab control page by page); from -1 the first (last).
    // -1 when the menu has none.
    int NextElement(int from, bool forward) const;
    // Moves row n by dx, dy (never above or left of its container's corner), as a drag does.
    void DataMoveBy(int n, int dx, int dy);

    // --- edit history
    // The state of the given rows, for the edit history.
    DocumentSnapshot snapshot(const QVector<int> &rows) const;
    // Row n and, when it holds others, every row that lies in it, however deep; none for -1.
    QVector<int> rowsWithin(int n) const;
    // Whether the document is as the snapshot says: its length and every row it holds.
    bool isAt(const DocumentSnapshot &s) const;
    // Whether restore can bring the document to target: the rows it removes or makes again are the last of
    // their kinds, and every row keeps its kind.
    bool canRestore(const DocumentSnapshot &target) const;
    // Brings the rows of target back as they were, removing rows beyond its length and making missing ones.
    void restore(const DocumentSnapshot &target);
    // A table's column widths, row heights and cell texts, in file order; and the same written back.
    static QStringList gridLines(const ElementGrid *grid);
    static void setGridLines(ElementGrid *grid, const QStringList &lines);

    // --- lookups and display-mode actions
    void GetEntNo(QWidget *Sender, int &en, int &tp, int &no) const;
    int GetEntN(int tp, int no) const;
    static int GetStringsNo(const QStringList &t, int idx);
    static int GetStringNo(const QString &s);
    // The display-mode branch of a left press: runs the transform of the element or entry pressed.
    void DisplayPress(QWidget *Sender);

    // --- mouse handlers wired to every element control and tab page
    void EntMouseDown(QWidget *Sender, Qt::MouseButton Button, Qt::MouseButtons Shift, int X, int Y);
    void EntMouseMove(QWidget *Sender, Qt::MouseButtons Shift, int X, int Y);
    void EntMouseLeave(QWidget *Sender);
    void EntDblClick(QWidget *Sender);

    // --- pre-set search boxes
    // Refills pre-set search box en (index in EntWKen) from the catalog.
    void DataWKenItemUpdate(int en);
    // Refills every live pre-set search box.
    void DataWKenItemUpdateAll();
    // The query of a stored condition "author,tag1,tag2,...": the author narrows, the tags are alternatives.
    static SqlStatement WKenQuery(const QString &condition, Catalog::Engine engine);

    // --- fields
    bool MouF = false;
    bool SelBoxF = false;
    int MouX = 0;
    int MouY = 0;
    int MouDX = 0;
    int MouDY = 0;
    QStringList St;
    QVector<TS2List> Ha;
    int HaN = 0;
    QWidget *F = nullptr;         // the main window: owner of every element control
    QWidget *Page = nullptr;      // the page "Panel1" on which elements lie
    DocumentHost *Host = nullptr; // catalog lookup, transform runner, property dialogs
    QString DB;
    QString AppPath;
    int MaxX = 10;
    int MaxY = 10;
    QWidget *SH1 = nullptr;
    QWidget *SH2 = nullptr;
    QWidget *SH3 = nullptr;
    QWidget *SH4 = nullptr;
    QWidget *SH5 = nullptr;
    bool DispMode = true;
    int FrmSx = 0;
    int FrmSy = 0;

    QVector<TEntList> Ent;
    int EntN = 0;
    QVector<ElementLabel *> EntText;
    int EntTextN = 0;
    QVector<ElementLabel *> EntBText;
    int EntBTextN = 0;
    QVector<ElementButton *> EntBtn;
    int EntBtnN = 0;
    QVector<PictureBox *> EntImage;
    int EntImageN = 0;
    QVector<ElementListBox *> EntList;
    int EntListN = 0;
    QVector<ElementTree *> EntTree;
    int EntTreeN = 0;
    QVector<ElementGrid *> EntMat;
    int EntMatN = 0;
    QVector<TKFrame *> EntKen;
    int EntKenN = 0;
    QVector<ElementListBox *> EntWKen;
    int EntWKenN = 0;
    QVector<QFrame *> EntPanel;
    int EntPanelN = 0;
    QVector<QGroupBox *> EntGrp;
    int EntGrpN = 0;
    QVector<ScrollBox *> EntScr;
    int EntScrN = 0;
    QVector<ElementTabs *> EntTab;
    int EntTabN = 0;
    int SelEnt = -1;
    int ClpEnt = -1;
    // Edit-mode changes as undo steps; emptied with the menu, marked saved when it is saved or read.
    DocumentHistory History{*this};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    template <class W, class Setup>
    int addElement(int kind, QVector<W *> &list, int &count, QWidget *parent, ElementPlace place, Setup &&setup);
    int appendRow(int kind, int no);
    template <class W> W *newSlot(QVector<W *> &list, int &count, QWidget *parent);
    void addTabPages(ElementTabs *tab, int n, const QString &txt);
    void removeTabPage(ElementTabs *tab, int index);

    // Mouse wiring: which element a watched widget stands for, and whether its presses and double
    // clicks come through the event filter (passive widgets) or from the widget itself.
    void wireElement(QWidget *c, int kind);
    void wireTabPage(QWidget *page);
    template <class View> void wirePressReporter(View *view, QWidget *sender, QWidget *origin, bool doubleClick);
    void watch(QWidget *w, QWidget *sender, bool reportsPress, bool doubleClick);
    // A watched widget: the element control (or tab page) it stands for, whether the event filter reports its
    // presses, and whether a double click opens the property dialog.
    struct Watched {
        QWidget *sender;
        bool reportsPress;
        bool doubleClick;
    };
    const Watched *watchedAs(const QObject *w) const;
    void mousePress(QWidget *sender, QWidget *origin, QMouseEvent *event, bool doubleClick);
    [[nodiscard]] bool keyPress(QWidget *origin, QKeyEvent *event);
    void editPress(QWidget *Sender, int X, int Y);
    // Moves the selection shapes back onto the page so that destroying an element never takes them along.
    void parkShapes();

    int pasteElement(int src, int x, int y);
    void pasteContents(int src, int target);
    void deleteContents(QWidget *holder);
    void buildRenameMap();
    // Calls take with each live element's header line and block, in file order.
    void forEachBlock(const std::function<void(const QString &header, const QStringList &block)> &take);
    // A digest of FileLines(), for telling whether the menu changed.
    QByteArray fileDigest();
    QStringList blockLines(int n) const;
    ElementValues elementValues(int n) const;
    QString parentName(const QWidget *c) const;
    int containerRow(int code, int k) const;

    // The control in slot no of a kind's list, or nullptr.
    QWidget *slotControl(int kind, int no) const;
    QHash<const QWidget *, ElementHolder> holderMap() const;
    RowState rowState(int n, const QHash<const QWidget *, ElementHolder> &holders) const;
    QWidget *holderWidget(const ElementHolder &h) const;
    void dropLastRow();
    void restoreRow(int n, const RowState &s);
    void applyValues(const ElementKind &kind, QWidget *c, const RowState &s);

    // Every widget watch() was given since the menu was last emptied (a destroyed one's entry is never looked up:
    // only a watched widget has the filter, and watching a new one at the same address replaces the entry).
    QHash<const QObject *, Watched> m_watched;
    QByteArray m_savedDigest; // fileDigest() when the menu was last read, saved or emptied
};

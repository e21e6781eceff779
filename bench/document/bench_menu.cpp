// Benchmark: opening menu files against a bare loop creating the same widgets, in the same run: 5,000 elements of
// every kind, the same with half of them on hidden tab pages, 300 elements of every kind, and 100 tab controls of
// 1,000 pages each.
#include "document/ElementProps.h"
#include "document/ElementText.h"
#include "document/TFormData.h"
#include "document/TKFrame.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

namespace {

// Each case is measured this many times in each mode, each time in a fresh child process, and the
// middle of the sorted runs is kept, which is index 1 of 3.
constexpr int kRuns = 3;
// Only a tab control with exactly this many pages gets page captions, both in tabCaptions and in
// bareContainer, so the 1,000-page controls stay unnamed.
constexpr int kTabPages = 3; // of the tab controls in the element menus

// One element of the benchmark menu; container is the index of the planned container it lies in, or -1; a tab
// control has pages pages.
struct Planned {
    // buildBare treats any kind above 99 as a container.
    int kind;
    int x;
    int y;
    int w;
    int h;
    // This is a plan index, not a document row; buildDocument turns it into a row through its rows
    // table.
    int container;
    // Read only when the container is a tab control; makePlan also fills it for elements on the
    // page, where it is ignored.
    int page;
    int pages = kTabPages;
};

// The menus measured.
enum class Shape {
    EveryKind,         // every 25 elements a container of each kind in turn holding 10, then 14 on the page
    HalfOnHiddenPages, // every 25 elements a tab control holding 12 on its second and third pages, then 12 on the page
    ManyTabPages,      // tab controls of 1,000 pages, nothing on them
};

struct Case {
    const char *name;
    Shape shape;
    int count; // elements (tab controls for ManyTabPages)
    qint64 goalMs;
};

// A goalMs of 0 means the case has no time goal, so compare only prints its ratios.
const Case kCases[] = {
    {"5,000 elements of every kind", Shape::EveryKind, 5000, 0},
    {"5,000 elements, half on hidden tab pages", Shape::HalfOnHiddenPages, 5000, 1000},
    {"300 elements of every kind", Shape::EveryKind, 300, 300},
    {"100 tab controls of 1,000 pages", Shape::ManyTabPages, 100, 1000},
};

// Builds blocks of 25: a container first, then 24 elements, of which the first ten (twelve for
// hidden pages) lie in that container and the rest on the page. Blocks sit on a grid of 20 columns
// 60 pixels apart, so block 23 goes to (180, 60). The plan stops at count entries even in the
// middle of a block, so a count of 300 gives exactly 12 whole blocks.
QVector<Planned> makePlan(Shape shape, int count)
{
    static const int containers[] = {KindPanel, KindGroup, KindScroll, KindTab};
    static const int elements[] = {KindText, KindBText, KindButton, KindImage, KindList,
                                   KindTree, KindMat,   KindKen,    KindWKen};
    QVector<Planned> plan;
    if (shape == Shape::ManyTabPages) {
        // Ten tab controls to a row, 90 pixels across and 70 down, so control 23 sits at (278,
        // 148).
        for (int i = 0; i < count; ++i)
            plan.append({KindTab, 8 + (i % 10) * 90, 8 + (i / 10) * 70, 80, 60, -1, 0, 1000});
        return plan;
    }
    const bool hidden = shape == Shape::HalfOnHiddenPages;
    int next = 0;
    for (int block = 0; plan.size() < count; ++block) {
        const int c = int(plan.size());
        // Container kinds cycle with the block number, so block 5 is a group box.
        const int kind = hidden ? KindTab : containers[block % 4];
        plan.append({kind, (block % 20) * 60, (block / 20) * 60, 300, 250, -1, 0});
        const int inside = hidden ? 12 : 10;
        for (int i = 0; i < 24 && plan.size() < count; ++i) {
            // The hidden shape alternates between the second and third pages and never uses the
            // first; the other shape spreads elements over all three pages of a tab container.
            const int page = hidden ? 1 + i % 2 : i % 3;
            // next runs on across blocks, and 24 is not a multiple of nine, so each block starts
            // on a different kind: block 0 starts on texts, block 1 on tables (24 % 9 = 6).
            plan.append({elements[next++ % 9], 5 + (i % 5) * 20, 5 + i * 7, 80, 60, i < inside ? c : -1, page});
        }
    }
    return plan;
}

// The page captions of a tab control: named for the element menus, none for the many pages.
QString tabCaptions(int pages)
{
    return pages == kTabPages ? QStringLiteral("タブ1|タブ2|タブ3") : QString();
}

QString itemsText()
{
    // The same item text goes to the list element and, split by ElementText::lines, to the bare
    // list widget.
    return ElementText::joined({"1:寸法線", "2:文字", "見出し", "3:面積", "4:線"});
}

QString treeText()
{
    // The same tree text goes to the tree element and, through ElementText::buildTree, to the bare
    // tree widget.
    return QStringLiteral("見出し\r\n\t1:寸法線\r\n\t2:文字\r\n次\r\n\t3:面積");
}

// --- the menu document

void buildDocument(TFormData &d, const QVector<Planned> &plan, const QString &picture)
{
    // rows maps each plan index to the row its Add call returned. A container's row is always
    // known before its contents are added, because makePlan appends each container ahead of them.
    QVector<int> rows(plan.size(), -1);
    for (int i = 0; i < plan.size(); ++i) {
        const Planned &s = plan.at(i);
        // Each element is added with SelEnt at its container's row, or at -1 when it lies on the
        // page.
        d.SelEnt = s.container < 0 ? -1 : rows.at(s.container);
        // Inside a tab control, the element's page is made current before the add.
        if (s.container >= 0 && plan.at(s.container).kind == KindTab)
            d.EntTab.at(d.Ent.at(d.SelEnt).no)->setCurrentIndex(s.page);
        switch (s.kind) {
        case KindText: rows[i] = d.AddDataText(s.x, s.y, 12, 0, QStringLiteral("文字"), 1); break;
        case KindBText:
            rows[i] = d.AddDataBText(s.x, s.y, s.w, s.h, 12, 0, 12632256, QStringLiteral("背景付文字"), 2);
            break;
        case KindButton: rows[i] = d.AddDataBtn(s.x, s.y, s.w, s.h, 12, QStringLiteral("ボタン"), 3); break;
        case KindImage: rows[i] = d.AddDataImage(s.x, s.y, s.w, s.h, true, true, picture, 4); break;
        case KindList: rows[i] = d.AddDataList(s.x, s.y, s.w, s.h, 12, 0, 16777215, itemsText()); break;
        case KindTree: rows[i] = d.AddDataTree(s.x, s.y, s.w, s.h, 12, 0, 16777215, treeText()); break;
        case KindMat: {
            rows[i] = d.AddDataMat(s.x, s.y, s.w, s.h, 1, 3, 3, 12, 0, 16777215, QString());
            // The table gets the same cell as the bare table in bareElement, so both sides create
            // one cell item.
            d.EntMat.at(d.Ent.at(rows[i]).no)->setItem(1, 1, new QTableWidgetItem(QStringLiteral("21:面積")));
            break;
        }
        case KindKen: rows[i] = d.AddDataKen(s.x, s.y, s.w, s.h, 12, 0, 16777215); break;
        case KindWKen: rows[i] = d.AddDataWKen(s.x, s.y, s.w, s.h, 12, 0, 16777215, QStringLiteral(",寸法")); break;
        case KindPanel: rows[i] = d.AddDataPanel(s.x, s.y, s.w, s.h, 14737632); break;
        case KindGroup: rows[i] = d.AddDataGrp(s.x, s.y, s.w, s.h, 12, 14737632, QStringLiteral("グループ")); break;
        case KindScroll: rows[i] = d.AddDataScr(s.x, s.y, s.w, s.h, 14737632); break;
        // Only tab controls reach the default: with three captioned pages, or with 1,000 pages and
        // no captions in the many-pages shape.
        default: rows[i] = d.AddDataTab(s.x, s.y, s.w, s.h, 12, 0, s.pages, tabCaptions(s.pages)); break;
        }
    }
    // Nothing stays selected once the menu is built and saved.
    d.SelEnt = -1;
}

// --- the bare loop: plain widgets, the same attributes, no element table

void setLook(QWidget *w, const QString &name, const QRect &place, int siz, int col, int bcol, const QString &tip)
{
    // Gives a bare widget what an element records: the plan index as its name, its place, its
    // point size, and its text and background colours through ElementProps::toQColor.
    w->setObjectName(name);
    w->setGeometry(place);
    QFont f = w->font();
    f.setPointSize(siz);
    w->setFont(f);
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, ElementProps::toQColor(col));
    p.setColor(QPalette::Text, ElementProps::toQColor(col));
    p.setColor(QPalette::Window, ElementProps::toQColor(bcol));
    p.setColor(QPalette::Base, ElementProps::toQColor(bcol));
    w->setPalette(p);
    // Without autofill, the palette's Window colour is not painted behind the widget.
    w->setAutoFillBackground(true);
    w->setToolTip(tip);
    // The window is already shown when the bare loop runs, and children added to a shown parent
    // stay hidden until they are shown themselves.
    w->show();
}

// Returns the widget that this container's elements go into. For a scroll area that is its content
// widget, not the area. For a tab control it is the control itself, while its page widgets are
// appended to pages, which buildBare uses instead.
QWidget *bareContainer(const Planned &s, QWidget *page, int n, QVector<QWidget *> &pages)
{
    const QRect place(s.x, s.y, s.w, s.h);
    const QString name = QString::number(n);
    switch (s.kind) {
    case KindPanel: {
        auto *w = new QFrame(page);
        w->setFrameStyle(QFrame::Panel | QFrame::Raised);
        setLook(w, name, place, 12, 0, 14737632, QString());
        return w;
    }
    case KindGroup: {
        auto *w = new QGroupBox(QStringLiteral("グループ"), page);
        setLook(w, name, place, 12, 0, 14737632, QString());
        return w;
    }
    case KindScroll: {
        auto *w = new QScrollArea(page);
        auto *content = new QWidget;
        content->setAutoFillBackground(true);
        w->setWidget(content);
        setLook(w, name, place, 12, 0, 14737632, QString());
        return content;
    }
    default: {
        // Its pages are added before it is shown, as a bare loop would do for many pages.
        auto *w = new QTabWidget(page);
        const bool named = s.pages == kTabPages;
        for (int i = 0; i < s.pages; ++i) {
            auto *p = new QWidget;
            // Pages take the control's name with a suffix counted from 1, so control 75 gets pages
            // 75_1, 75_2 and 75_3.
            p->setObjectName(name + u'_' + QString::number(i + 1));
            w->addTab(p, named ? QStringLiteral("タブ%1").arg(i + 1) : QString());
            pages.append(p);
        }
        setLook(w, name, place, 12, 0, 14737632, QString());
        return w;
    }
    }
}

void bareElement(const Planned &s, QWidget *parent, int n, const QString &picture)
{
    const QRect place(s.x, s.y, s.w, s.h);
    const QString name = QString::number(n);
    switch (s.kind) {
    case KindText: {
        auto *w = new QLabel(QStringLiteral("文字"), parent);
        setLook(w, name, place, 12, 0, 16777215, QStringLiteral("ダブルクリックで設定します"));
        // The text label takes its text's size, replacing the planned width and height.
        w->adjustSize();
        break;
    }
    case KindBText: {
        auto *w = new QLabel(QStringLiteral("背景付文字"), parent);
        w->setAlignment(Qt::AlignCenter);
        setLook(w, name, place, 12, 0, 12632256, QStringLiteral("ダブルクリックで設定します"));
        break;
    }
    case KindButton:
        setLook(new QPushButton(QStringLiteral("ボタン"), parent), name, place, 12, 0, 16777215,
                QStringLiteral("右クリックで設定します"));
        break;
    case KindImage: {
        auto *w = new QLabel(parent);
        // Each image element reads and decodes the picture file anew, so the cost grows with the
        // number of images.
        QImageReader reader(picture, "bmp");
        w->setPixmap(QPixmap::fromImage(reader.read()));
        w->setScaledContents(true);
        setLook(w, name, place, 12, 0, 16777215, QString());
        break;
    }
    case KindList:
    // A WKen element becomes an empty list; only KindList gets the items.
    case KindWKen: {
        auto *w = new QListWidget(parent);
        if (s.kind == KindList)
            w->addItems(ElementText::lines(itemsText()));
        setLook(w, name, place, 12, 0, 16777215, QStringLiteral("右クリックで設定します"));
        break;
    }
    case KindTree: {
        auto *w = new QTreeWidget(parent);
        w->setHeaderHidden(true);
        ElementText::buildTree(w, treeText());
        w->expandAll();
        w->setCurrentItem(w->topLevelItem(0));
        setLook(w, name, place, 12, 0, 16777215, QString());
        break;
    }
    case KindMat: {
        auto *w = new QTableWidget(3, 3, parent);
        w->horizontalHeader()->hide();
        w->verticalHeader()->hide();
        w->horizontalHeader()->setDefaultSectionSize(64);
        w->verticalHeader()->setDefaultSectionSize(24);
        w->setItem(1, 1, new QTableWidgetItem(QStringLiteral("21:面積")));
        setLook(w, name, place, 12, 0, 16777215, QString());
        break;
    }
    // KindKen, and any kind not handled above, gets a TKFrame, which is initialised after its look
    // is set.
    default: {
        auto *w = new TKFrame(parent);
        setLook(w, name, place, 12, 0, 16777215, QString());
        w->Init(12, 0, 16777215);
        break;
    }
    }
}

void buildBare(QWidget *page, const QVector<Planned> &plan, const QString &picture)
{
    // Like rows in buildDocument, these are indexed by plan index and filled as the containers
    // come.
    QVector<QWidget *> holders(plan.size(), nullptr);
    QVector<QVector<QWidget *>> tabPages(plan.size());
    for (int i = 0; i < plan.size(); ++i) {
        const Planned &s = plan.at(i);
        // A container always lies on the page itself and gets no parent lookup.
        if (s.kind > 99) {
            holders[i] = bareContainer(s, page, i, tabPages[i]);
            continue;
        }
        QWidget *parent = page;
        // Elements in a tab control go on the page widget at their page index. That page exists,
        // because these controls have three pages and page is at most 2.
        if (s.container >= 0)
            parent =
                plan.at(s.container).kind == KindTab ? tabPages.at(s.container).at(s.page) : holders.at(s.container);
        bareElement(s, parent, i, picture);
    }
}

// --- measuring

long residentKb()
{
    // Where this file does not exist, every reading is 0, so the printed memory growth is 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // For a line such as "VmRSS:\t  51200 kB", dropping the six characters of the key and trimming
    // leaves "51200 kB", whose first field is the count in kilobytes.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// One measured run in this process, of the menu of case number which: prints "milliseconds kilobytes".
int measure(const QString &mode, int which, const QString &menu, const QString &picture)
{
    // The window is shown and its events handled before timing starts, so neither is counted.
    QWidget window;
    window.resize(1200, 800);
    auto *page = new QWidget(&window);
    page->setObjectName(QStringLiteral("Panel1"));
    page->resize(30000, 30000);
    window.show();
    QApplication::processEvents();
    TFormData document;
    document.F = &window;
    document.Page = page;
    const Case &c = kCases[which];
    // The plan is made before the timer starts, in both modes, even though opening reads only the
    // file.
    const QVector<Planned> plan = makePlan(c.shape, c.count);
    // Memory is read just before the work, so the printed figure is the growth from building or
    // opening alone.
    const long before = residentKb();
    QElapsedTimer timer;
    timer.start();
    if (mode == u"open") {
        if (!document.FileOpen(menu)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(menu));
            return 1;
        }
    } else {
        buildBare(page, plan, picture);
    }
    // Handling the pending events inside the timing counts the showing and layout that the new
    // widgets cause.
    QApplication::processEvents();
    const qint64 ms = timer.elapsed();
    // Prints one line, "milliseconds kilobytes", which medianRun splits on the space.
    std::printf("%lld %ld\n", static_cast<long long>(ms), residentKb() - before);
    return 0;
}

struct Figures {
    qint64 ms;
    long kb;
};

// Each run is a fresh child started with this program's path and four arguments, which main routes
// to measure. So no run inherits another's widgets, memory or caches.
Figures medianRun(const QString &mode, int which, const QString &menu, const QString &picture)
{
    QVector<Figures> runs;
    for (int i = 0; i < kRuns; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {mode, QString::number(which), menu, picture});
        child.waitForFinished(-1);
        // A child that prints nothing counts as 0 ms and 0 KB for that run.
        const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
        runs.append({parts.value(0).toLongLong(), parts.value(1).toLong()});
    }
    // Time and memory are sorted separately, so the two medians may come from different runs.
    std::sort(runs.begin(), runs.end(), [](const Figures &a, const Figures &b) { return a.ms < b.ms; });
    const Figures time = runs.at(kRuns / 2);
    std::sort(runs.begin(), runs.end(), [](const Figures &a, const Figures &b) { return a.kb < b.kb; });
    return {time.ms, runs.at(kRuns / 2).kb};
}

// Builds the menu of case number which and saves it as menu.
bool saveMenu(int which, const QString &menu, const QString &picture)
{
    // The window is never shown; only the saved file is used afterwards.
    QWidget window;
    auto *page = new QWidget(&window);
    page->resize(30000, 30000);
    TFormData document;
    document.F = &window;
    document.Page = page;
    const Case &c = kCases[which];
    buildDocument(document, makePlan(c.shape, c.count), picture);
    if (!document.FileSave(menu).ok()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(menu));
        return false;
    }
    return true;
}

// Builds each case's menu, saves it, and compares opening it with the bare loop.
int compare()
{
    // The temporary folder, with every menu and the picture in it, is removed when compare
    // returns.
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("picture.bmp"));
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // A 32 by 32 picture saved as BMP, chosen by its file ending, serves the image elements of
    // both sides.
    image.save(picture);
    bool met = true;
    for (int which = 0; which < int(std::size(kCases)); ++which) {
        const Case &c = kCases[which];
        const QString menu = dir.filePath(QStringLiteral("bench%1.krd").arg(which));
        if (!saveMenu(which, menu, picture))
            return 1;
        const Figures open = medianRun(QStringLiteral("open"), which, menu, picture);
        const Figures bare = medianRun(QStringLiteral("bare"), which, menu, picture);
        // A ratio above 1 means opening costs more than the bare loop: 450 ms against 300 ms gives
        // 1.50. A bare figure of 0 is taken as 1 so that nothing is divided by zero.
        const double time = double(open.ms) / std::max<qint64>(bare.ms, 1);
        const double memory = double(open.kb) / std::max(bare.kb, 1L);
        std::printf("%s (%lld bytes)\n", c.name, static_cast<long long>(QFile(menu).size()));
        std::printf("  open menu file: %lld ms, %ld KB\n", static_cast<long long>(open.ms), open.kb);
        std::printf("  bare widgets:   %lld ms, %ld KB\n", static_cast<long long>(bare.ms), bare.kb);
        std::printf("  ratio: time %.2f (goal 1.0), memory %.2f (goal 1.0)", time, memory);
        if (c.goalMs > 0)
            std::printf("; open within %lld ms: %s", static_cast<long long>(c.goalMs),
                        open.ms <= c.goalMs ? "yes" : "NO");
        std::printf("\n");
        met = met && (c.goalMs == 0 || open.ms <= c.goalMs);
    }
    // Returns 0 when every goal is met and 2 when an open missed its goal; a menu that could not
    // be saved has already returned 1.
    return met ? 0 : 2;
}

} // namespace

int main(int argc, char *argv[])
{
    // Uses the offscreen platform unless the caller chose one. The children inherit this
    // environment, so they run on the same platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // The program name plus mode, case number, menu and picture mark a child started by medianRun.
    if (args.size() == 5)
        return measure(args.at(1), args.at(2).toInt(), args.at(3), args.at(4));
    return compare();
}

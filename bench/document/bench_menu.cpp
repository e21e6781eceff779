// Benchmark: opening a 5,000-element menu file against a bare loop creating the same widgets.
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

constexpr int kElements = 5000;
constexpr int kRuns = 3;

// One element of the benchmark menu; container is the index of the planned container it lies in, or -1.
struct Planned {
    int kind;
    int x;
    int y;
    int w;
    int h;
    int container;
    int page;
};

// Every 25 elements: a container of one of the four kinds holding 10 elements, then 14 on the page;
// the element kinds take turns.
QVector<Planned> makePlan()
{
    static const int containers[] = {KindPanel, KindGroup, KindScroll, KindTab};
    static const int elements[] = {KindText, KindBText, KindButton, KindImage, KindList,
                                   KindTree, KindMat,   KindKen,    KindWKen};
    QVector<Planned> plan;
    int next = 0;
    for (int block = 0; plan.size() < kElements; ++block) {
        const int c = int(plan.size());
        plan.append({containers[block % 4], (block % 20) * 60, (block / 20) * 60, 300, 250, -1, 0});
        for (int i = 0; i < 24 && plan.size() < kElements; ++i) {
            const bool inside = i < 10;
            plan.append({elements[next++ % 9], 5 + (i % 5) * 20, 5 + i * 7, 80, 60, inside ? c : -1, i % 3});
        }
    }
    return plan;
}

QString itemsText()
{
    return ElementText::joined({"1:寸法線", "2:文字", "見出し", "3:面積", "4:線"});
}

QString treeText()
{
    return QStringLiteral("見出し\r\n\t1:寸法線\r\n\t2:文字\r\n次\r\n\t3:面積");
}

// --- the menu document

void buildDocument(TFormData &d, const QVector<Planned> &plan, const QString &picture)
{
    QVector<int> rows(plan.size(), -1);
    for (int i = 0; i < plan.size(); ++i) {
        const Planned &s = plan.at(i);
        d.SelEnt = s.container < 0 ? -1 : rows.at(s.container);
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
            d.EntMat.at(d.Ent.at(rows[i]).no)->setItem(1, 1, new QTableWidgetItem(QStringLiteral("21:面積")));
            break;
        }
        case KindKen: rows[i] = d.AddDataKen(s.x, s.y, s.w, s.h, 12, 0, 16777215); break;
        case KindWKen: rows[i] = d.AddDataWKen(s.x, s.y, s.w, s.h, 12, 0, 16777215, QStringLiteral(",寸法")); break;
        case KindPanel: rows[i] = d.AddDataPanel(s.x, s.y, s.w, s.h, 14737632); break;
        case KindGroup: rows[i] = d.AddDataGrp(s.x, s.y, s.w, s.h, 12, 14737632, QStringLiteral("グループ")); break;
        case KindScroll: rows[i] = d.AddDataScr(s.x, s.y, s.w, s.h, 14737632); break;
        default: rows[i] = d.AddDataTab(s.x, s.y, s.w, s.h, 12, 0, 3, QStringLiteral("タブ1|タブ2|タブ3")); break;
        }
    }
    d.SelEnt = -1;
}

// --- the bare loop: plain widgets, the same attributes, no element table

void setLook(QWidget *w, const QString &name, const QRect &place, int siz, int col, int bcol, const QString &tip)
{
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
    w->setAutoFillBackground(true);
    w->setToolTip(tip);
    w->show();
}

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
        auto *w = new QTabWidget(page);
        setLook(w, name, place, 12, 0, 14737632, QString());
        for (int i = 0; i < 3; ++i) {
            auto *p = new QWidget;
            p->setObjectName(name + u'_' + QString::number(i + 1));
            w->addTab(p, QStringLiteral("タブ%1").arg(i + 1));
            pages.append(p);
        }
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
        QImageReader reader(picture, "bmp");
        w->setPixmap(QPixmap::fromImage(reader.read()));
        w->setScaledContents(true);
        setLook(w, name, place, 12, 0, 16777215, QString());
        break;
    }
    case KindList:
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
    QVector<QWidget *> holders(plan.size(), nullptr);
    QVector<QVector<QWidget *>> tabPages(plan.size());
    for (int i = 0; i < plan.size(); ++i) {
        const Planned &s = plan.at(i);
        if (s.kind > 99) {
            holders[i] = bareContainer(s, page, i, tabPages[i]);
            continue;
        }
        QWidget *parent = page;
        if (s.container >= 0)
            parent =
                plan.at(s.container).kind == KindTab ? tabPages.at(s.container).at(s.page) : holders.at(s.container);
        bareElement(s, parent, i, picture);
    }
}

// --- measuring

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// One measured run in this process: prints "milliseconds kilobytes".
int measure(const QString &mode, const QString &menu, const QString &picture)
{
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
    const QVector<Planned> plan = makePlan();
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
    QApplication::processEvents();
    const qint64 ms = timer.elapsed();
    std::printf("%lld %ld\n", static_cast<long long>(ms), residentKb() - before);
    return 0;
}

struct Figures {
    qint64 ms;
    long kb;
};

Figures medianRun(const QString &mode, const QString &menu, const QString &picture)
{
    QVector<Figures> runs;
    for (int i = 0; i < kRuns; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {mode, menu, picture});
        child.waitForFinished(-1);
        const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
        runs.append({parts.value(0).toLongLong(), parts.value(1).toLong()});
    }
    std::sort(runs.begin(), runs.end(), [](const Figures &a, const Figures &b) { return a.ms < b.ms; });
    const Figures time = runs.at(kRuns / 2);
    std::sort(runs.begin(), runs.end(), [](const Figures &a, const Figures &b) { return a.kb < b.kb; });
    return {time.ms, runs.at(kRuns / 2).kb};
}

// Builds the menu, saves it, and compares opening it with the bare loop.
int compare()
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("picture.bmp"));
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(picture);
    const QString menu = dir.filePath(QStringLiteral("bench.krd"));
    {
        QWidget window;
        auto *page = new QWidget(&window);
        page->resize(30000, 30000);
        TFormData document;
        document.F = &window;
        document.Page = page;
        QElapsedTimer timer;
        timer.start();
        buildDocument(document, makePlan(), picture);
        const qint64 built = timer.restart();
        if (!document.FileSave(menu).ok()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(menu));
            return 1;
        }
        std::printf("built %d elements in %lld ms, saved in %lld ms (%lld bytes)\n", document.EntN,
                    static_cast<long long>(built), static_cast<long long>(timer.elapsed()),
                    static_cast<long long>(QFile(menu).size()));
    }
    const Figures open = medianRun(QStringLiteral("open"), menu, picture);
    const Figures bare = medianRun(QStringLiteral("bare"), menu, picture);
    std::printf("open menu file: %lld ms, %ld KB\n", static_cast<long long>(open.ms), open.kb);
    std::printf("bare widgets:   %lld ms, %ld KB\n", static_cast<long long>(bare.ms), bare.kb);
    std::printf("ratio: time %.2f (goal 1.0), memory %.2f (goal 1.0)\n", double(open.ms) / std::max<qint64>(bare.ms, 1),
                double(open.kb) / std::max(bare.kb, 1L));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4)
        return measure(args.at(1), args.at(2), args.at(3));
    return compare();
}

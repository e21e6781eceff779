// Tests of start-up and shutdown: the windows, the settings file, the catalog and the failed start.
#include "app/AppIcon.h"
#include "app/ProcessSignals.h"
#include "app/TForm1.h"
#include "app/TForm7.h"
#include "catalog/Catalog.h"
#include "catalogui/TForm2.h"
#include "catalogui/TForm3.h"
#include "catalogui/TForm4.h"
#include "catalogui/TForm5.h"
#include "catalogui/TForm8.h"
#include "common/LogFile.h"
#include "common/NetworkShare.h"
#include "common/TextFile.h"
#include "document/TFormData.h"
#include "support/CatalogPeers.h"
#include "support/FakeUi.h"
#include "support/Patience.h"

#include <QFile>
#include <QHeaderView>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// One QtTest class holds every start-up case; QtTest runs init before and cleanup after each
// private slot, so each case starts with a fresh data folder and its own settings file, catalog
// and log.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void createsAllWindowsInOrder();
    void programIconComesInEverySize();
    void firstStartUsesDefaultsAndWritesCompleteFile();
    void settingsAreReadBack();
    void translucencyAndStayOnTop_data();
    void translucencyAndStayOnTop();
    void badValuesFallBackAndAreRewritten();
    void missingMenuFileStartsEmpty();
    void catalogFileOnANetworkShareIsToldOnce_data();
    void catalogFileOnANetworkShareIsToldOnce();
    void brokenCatalogStopsStartButWritesSettings();
    void startWaitsForAnotherProgramOnTheCatalog_data();
    void startWaitsForAnotherProgramOnTheCatalog();
    void saveBeyondFileSizeLimitFailsCleanly();

private:
    QString iniPath() const;
    QByteArray readIni() const;
    void writeIni(const QByteArray &bytes) const;
    // Owned here, made in init and deleted in cleanup; iniPath, readIni and writeIni all rely on
    // it being set.
    QTemporaryDir *m_dir = nullptr;
};

namespace {
// Every key of the settings file, in its order.
QStringList expectedKeys()
{
    QStringList keys;
    // Adds a section header in brackets followed by its key names, the same shape keysOf yields
    // from a file, so the two lists compare directly.
    auto add = [&keys](const char *section, const QStringList &names) {
        keys.append(QStringLiteral("[%1]").arg(QString::fromLatin1(section)));
        keys.append(names);
    };
    // The windows not shown at a first start have no place yet: none is written for them.
    add("Fm1", {"X", "Y", "W", "H"});
    add("FmS", {"X", "Y"});
    add("FmN", {"X", "Y"});
    add("Set", {"DatFile", "TxtFile", "JwwCtrl", "JwwWari", "JwwChk1", "JwwChk2", "JwwChk3", "JwwChk4", "JwwSwt1",
                "JwwTran", "JwwFold", "GaiFold"});
    return keys;
}

// Reduces a settings file to its section headers and key names in file order, dropping values and
// blank lines; trimming also drops the carriage return, so CRLF and bare LF files give the same
// list, e.g. "[Fm1]\r\nW=400\r\n" gives "[Fm1]", "W".
QStringList keysOf(const QByteArray &ini)
{
    QStringList keys;
    for (const QByteArray &line : ini.split('\n')) {
        const QByteArray l = line.trimmed();
        if (l.isEmpty())
            continue;
        keys.append(QString::fromLatin1(l.startsWith('[') ? l : l.left(l.indexOf('='))));
    }
    return keys;
}
} // namespace

void TestStartup::init()
{
    m_dir = new QTemporaryDir;
    // The program takes its data folder from this variable, as the cases show by finding the
    // settings file, catalog and log inside the temporary folder.
    qputenv("KRONDO_DATA_DIR", m_dir->path().toLocal8Bit());
}

void TestStartup::cleanup()
{
    // QTemporaryDir removes the folder with its contents when deleted, so no file carries over
    // into the next case.
    delete m_dir;
}

QString TestStartup::iniPath() const
{
    return m_dir->filePath(QStringLiteral("tst_startup.ini"));
}

QByteArray TestStartup::readIni() const
{
    QFile f(iniPath());
    // A missing or unreadable file reads as empty, which keysOf turns into an empty list.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestStartup::writeIni(const QByteArray &bytes) const
{
    // Opening write-only truncates, and the bytes go out untouched, so each case chooses its own
    // line endings and raw byte values.
    QFile f(iniPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void TestStartup::createsAllWindowsInOrder()
{
    FakeUi ui;
    TForm1 form;
    QCOMPARE(form.windowTitle(), QStringLiteral("k-rondo"));
    const QStringList expected = {"Form3",  "Form4",
                                  "Form2",  "Form6",
                                  "Form5",  "Form7",
                                  "Form8s", "Form14",
                                  "Form12", "FormP3",
                                  "Form9",  "Form11",
                                  "FormK",  "Form15",
                                  "FormP1", "FormP2",
                                  "Form16", "FormN1",
                                  "Form13", "Form10",
                                  "Form8",  "FolderRegistration"};
    const QStringList captions = {"タグデータ",
                                  "外部変形データ",
                                  "外部変形作成者データ",
                                  "タグ選択",
                                  "作成者名選択",
                                  "設定",
                                  "外部変形複数選択",
                                  "設定｜ツリー",
                                  "設定｜画像",
                                  "設定｜タブ",
                                  "設定｜文字",
                                  "設定｜ボタン",
                                  "設定｜検索ボックス",
                                  "設定｜指定済検索ボックス",
                                  "設定｜パネル",
                                  "設定｜グループ",
                                  "設定｜表",
                                  "入力",
                                  "設定｜リストボックス",
                                  "設定｜背景付文字",
                                  "外部変形選択",
                                  "フォルダから登録"};
    QStringList names;
    QStringList titles;
    // QObject keeps children in the order they were attached, so this checks creation order;
    // children that are not dialogs are skipped.
    for (QObject *child : form.children()) {
        if (auto *dialog = qobject_cast<QDialog *>(child)) {
            names.append(dialog->objectName());
            titles.append(dialog->windowTitle());
        }
    }
    QCOMPARE(names, expected);
    // The titles form a parallel list, so each caption must belong to the dialog at the same place
    // in expected.
    QCOMPARE(titles, captions);
}

// The icon every window shows, built into the program, from the smallest title bar to the largest task switcher.
void TestStartup::programIconComesInEverySize()
{
    const QIcon icon = appIcon();
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        // QIcon may hand back a smaller pixmap than asked for, so comparing the size catches a
        // missing size.
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY(image.hasAlphaChannel());
        // The centre pixel must be fully opaque, so a size made only of transparent padding fails;
        // for 16 that is pixel (8, 8).
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }
}

void TestStartup::firstStartUsesDefaultsAndWritesCompleteFile()
{
    FakeUi ui;
    QRect placed;
    {
        TForm1 form;
        form.show();
        QVERIFY(form.Data != nullptr);
        // No stored place: centred on the screen, with the whole menu bar and room for the first-start guide.
        const QRect area = form.screen()->availableGeometry();
        // A Manhattan distance of at most 4 pixels allows for rounding when the frame is centred.
        QVERIFY((form.frameGeometry().center() - area.center()).manhattanLength() <= 4);
        QVERIFY(form.width() >= form.menuBar()->sizeHint().width());
        // boundedTo shrinks the 600 by 460 default on a smaller free area, e.g. 1024 by 400 gives
        // 600 by 400.
        QCOMPARE(form.size(), QSize(600, 460).boundedTo(area.size()));
        placed = QRect(form.pos(), form.size());
        // The timer interval below follows this value, as settingsAreReadBack shows with 500 for
        // both.
        QCOMPARE(form.JwWari, 3000);
        QCOMPARE(form.JwCtrl, 0);
        QVERIFY(!form.JwCh3);
        QCOMPARE(form.windowOpacity(), 1.0);
        QCOMPARE(form.GaiFold, form.AppPath);
        QVERIFY(form.Data->DispMode);
        QVERIFY(form.Timer1.isActive());
        QCOMPARE(form.Timer1.interval(), 3000);
        QVERIFY(form.findChild<QMenu *>(QStringLiteral("MnuEdit"))->menuAction()->isEnabled() == false);
        // Until the user sets them, the grids keep their designed column widths, each wide enough for its heading.
        const auto widths = [](QTableView *grid) {
            QList<int> out;
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                out.append(grid->columnWidth(c));
            return out;
        };
        // mid(1) drops the first column of the Form2 and Form3 grids and checks only the columns
        // after it.
        QCOMPARE(widths(form.Windows.Form2->SG1).mid(1), (QList<int>{133, 332}));
        QCOMPARE(widths(form.Windows.Form3->SG1).mid(1), QList<int>{133});
        QCOMPARE(widths(form.Windows.Form4->SG1), (QList<int>{40, 110, 190, 80, 130, 70, 60}));
        for (QTableView *grid : {static_cast<QTableView *>(form.Windows.Form2->SG1), form.Windows.Form4->SG1})
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                QVERIFY(grid->columnWidth(c) >= grid->horizontalHeader()->sectionSizeHint(c));
        form.close();
    }
    QVERIFY(ui.messages.isEmpty());
    // The written file must hold exactly the expected sections and keys in order, nothing more.
    QCOMPARE(keysOf(readIni()), expectedKeys());
    // No [Fm1] may follow a line break, so the section appears only at the very start, with CRLF
    // endings and the four numbers recorded before closing.
    QVERIFY(readIni().contains("\r\n[Fm1]") == false &&
            readIni().startsWith(QStringLiteral("[Fm1]\r\nX=%1\r\nY=%2\r\nW=%3\r\nH=%4\r\n")
                                     .arg(placed.x())
                                     .arg(placed.y())
                                     .arg(placed.width())
                                     .arg(placed.height())
                                     .toLatin1()));

    // The second start: a dialog never placed opens centred over the main window, not in the screen's corner;
    // once shown, its place is written.
    {
        TForm1 form;
        form.show();
        // A window without a stored size opens showing every button, and the editor every column.
        TForm4 *editor = form.Windows.Form4;
        int columns = 0;
        for (int c = 0; c < editor->SG1->model()->columnCount(); ++c)
            columns += editor->SG1->columnWidth(c);
        // Wider than all columns summed, leaving room for the frame beside the grid.
        QVERIFY(editor->width() > columns);
        for (QWidget *w : std::initializer_list<QWidget *>{editor, form.Windows.Form5, form.Windows.Form8})
            QVERIFY2(w->width() >= w->minimumSizeHint().width(), qPrintable(w->objectName()));
        TForm7 *settings = form.Windows.Form7;
        settings->show();
        QVERIFY((settings->frameGeometry().center() - form.frameGeometry().center()).manhattanLength() <= 4);
        settings->hide();
        form.close();
    }
    // Only a dialog that was shown gets a section: Form7 was shown, while the dialog behind Fm2
    // never was.
    QVERIFY(readIni().contains("[Fm7]\r\nX="));
    QVERIFY(!readIni().contains("[Fm2]"));

    Catalog check(QStringLiteral("check"));
    QVERIFY(check.open(m_dir->filePath(QStringLiteral("k-rondo.s3db"))));
    // The first start creates the catalog with exactly these three tables, in this order.
    QCOMPARE(
        check.column({QStringLiteral("SELECT name FROM sqlite_master WHERE type='table';"), {}}, QStringLiteral("name"))
            .value(),
        (QStringList{"maker", "tags", "gaihen"}));
}

void TestStartup::settingsAreReadBack()
{
    FakeUi ui;
    // JwwFold holds two raw non-ASCII bytes that the program must read as the one character
    // expected below and write back byte for byte.
    writeIni("[Fm1]\r\nX=10\r\nY=20\r\nW=400\r\nH=300\r\n[Fm4]\r\nC3=90\r\n[FmS]\r\nX=5\r\nY=6\r\n"
             "[Set]\r\nJwwCtrl=2\r\nJwwWari=500\r\nJwwChk1=1\r\nJwwFold=D:\\\x90\x7D\\jww\\\r\nGaiFold=E:\\\r\n");
    {
        TForm1 form;
        form.show();
        QCOMPARE(form.size(), QSize(400, 300));
        QCOMPARE(form.JwCtrl, 2);
        QCOMPARE(form.JwWari, 500);
        QVERIFY(form.JwCh1);
        QCOMPARE(form.JwFold, QStringLiteral("D:\\図\\jww\\"));
        // The FmS section is kept in Data, so X=5 arrives as FrmSx.
        QCOMPARE(form.Data->FrmSx, 5);
        QCOMPARE(form.Timer1.interval(), 500);
        // The editor's column width is applied from [Fm4] even though the editor is never shown.
        QCOMPARE(form.Windows.Form4->SG1->columnWidth(3), 90);
        form.close();
    }
    const QByteArray ini = readIni();
    QVERIFY(ini.contains("JwwFold=D:\\\x90\x7D\\jww\\\r\n"));
    // The editor was not shown: its section stays as it was read.
    QVERIFY(ini.contains("[Fm4]\r\nC3=90\r\n["));
    QVERIFY(ini.contains("[FmS]\r\nX=5\r\nY=6\r\n"));
}

void TestStartup::translucencyAndStayOnTop_data()
{
    QTest::addColumn<QByteArray>("tran");
    QTest::addColumn<int>("opacity");
    // The expected opacity is the stored number's low byte: 300 − 256 = 44, −56 + 256 = 200, and
    // −2147483647 = −2^31 + 1 leaves 1 because 2^31 is a multiple of 256.
    QTest::newRow("300 wraps") << QByteArray("300") << 44;
    QTest::newRow("opaque") << QByteArray("255") << 255;
    QTest::newRow("hand-edited negative") << QByteArray("-56") << 200;
    QTest::newRow("most negative") << QByteArray("-2147483647") << 1;
}

void TestStartup::translucencyAndStayOnTop()
{
    QFETCH(QByteArray, tran);
    QFETCH(int, opacity);
    FakeUi ui;
    // JwwChk3 and JwwChk4 are both set; together they must give the stay-on-top flag and the
    // opacity from JwwTran.
    writeIni("[Set]\r\nJwwChk3=1\r\nJwwChk4=1\r\nJwwTran=" + tran + "\r\n");
    TForm1 form;
    form.show();
    QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(form.isVisible());
    // windowOpacity is a fraction, so it is scaled back to 0..255 and rounded before comparing.
    QCOMPARE(qRound(form.windowOpacity() * 255), opacity);
    form.close();
    // The stored text is written back as read, even when it wrapped, so a hand-edited value
    // survives a start.
    QVERIFY(readIni().contains("JwwTran=" + tran + "\r\n"));
}

void TestStartup::badValuesFallBackAndAreRewritten()
{
    FakeUi ui;
    // Bare LF endings and values that do not parse; each must fall back to its default.
    writeIni("[Set]\nJwwWari=fast\nJwwCtrl=\nJwwChk3=yes\n[Fm1]\nW=wide\n");
    {
        TForm1 form;
        form.show();
        QCOMPARE(form.JwWari, 3000);
        QCOMPARE(form.JwCtrl, 0);
        QVERIFY(!form.JwCh3);
        // An unreadable W gives 320, not the first-start 600.
        QCOMPARE(form.width(), 320);
        form.close();
    }
    const QByteArray ini = readIni();
    // Fallbacks replace the bad text in the file, which is rewritten with CRLF and the complete
    // key set.
    QVERIFY(ini.contains("JwwWari=3000\r\n"));
    QVERIFY(ini.contains("JwwChk3=0\r\n"));
    QCOMPARE(keysOf(ini), expectedKeys());
}

void TestStartup::missingMenuFileStartsEmpty()
{
    FakeUi ui;
    // DatFile names a file that does not exist in the fresh folder.
    writeIni("[Set]\r\nDatFile=" + m_dir->filePath(QStringLiteral("gone.krd")).toLocal8Bit() + "\r\n");
    {
        TForm1 form;
        form.show();
        QCOMPARE(form.Data->EntN, 0);
        // With no entries, the panel exactly fills the scroll area's viewport.
        QCOMPARE(form.Panel1->size(), form.ScrollBox1->viewport()->size());
        form.close();
    }
    QVERIFY(ui.messages.isEmpty());
    // The missing path stays in the settings instead of being cleared.
    QVERIFY(readIni().contains("gone.krd"));
}

void TestStartup::catalogFileOnANetworkShareIsToldOnce_data()
{
    QTest::addColumn<qint64>("fileSystem"); // statfs's answer for the catalog's folder
    QTest::addColumn<bool>("told");
    QTest::newRow("cifs") << qint64(0xFF534D42) << true;
    QTest::newRow("nfs") << qint64(0x6969) << true;
    QTest::newRow("ext4") << qint64(0xEF53) << false;
}

// A catalog file on a shared folder is said once, in the status bar and the log, with the way to the server; the
// program goes on with it. Opening it again (back from a server) says nothing more.
void TestStartup::catalogFileOnANetworkShareIsToldOnce()
{
    QFETCH(qint64, fileSystem);
    QFETCH(bool, told);
    FakeUi ui;
    QStringList asked;
    // Replaces the file system lookup: records each folder asked about and answers with the row's
    // value, so no real share is needed.
    NetworkShare::setProbe([&](const QString &folder) {
        asked.append(folder);
        return fileSystem;
    });
    LogFile log(m_dir->filePath(QStringLiteral("k-rondo.log")), 1 << 20, 2);
    QVERIFY(log.open());
    LogFile::install(&log);
    // Declared after log, so it runs first at scope end and unhooks the log before it is
    // destroyed; it also runs when a failed check returns early, so no hook leaks into later
    // cases.
    const auto unhook = qScopeGuard([] {
        LogFile::install(nullptr);
        NetworkShare::setProbe({});
    });
    const QString note = QStringLiteral(
        "カタログのファイルがネットワーク上の共有フォルダにあります。複数のパソコンから同時に書き込むと壊れることが"
        "あります。事務所で共有するときはカタログをサーバーに置いて下さい（使い方「10. 事務所で共有するカタログ」）。");
    TForm1 form;
    form.show();
    QVERIFY(ui.messages.isEmpty());
    QVERIFY(form.catalog().isOpen());
    // Start asks about the data folder only, exactly once.
    QCOMPARE(asked, QStringList{m_dir->path()});
    QCOMPARE(form.StatusBar1->currentMessage(), told ? note : QString());
    form.StatusBar1->clearMessage();
    // Reopening through a default CatalogServer must not repeat the note, neither in the status
    // bar nor in the log, whose count below stays at one.
    form.useCatalogServer(CatalogServer());
    QCOMPARE(form.StatusBar1->currentMessage(), QString());
    QFile f(log.path());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll().count("the catalog file is on a network file system"), told ? 1 : 0);
}

void TestStartup::brokenCatalogStopsStartButWritesSettings()
{
    FakeUi ui;
    QFile junk(m_dir->filePath(QStringLiteral("k-rondo.s3db")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    // 2048 copies of one byte value, which the catalog cannot open as a database.
    junk.write(QByteArray(2048, '\x7f'));
    junk.close();
    writeIni("[Set]\r\nJwwWari=700\r\n");
    {
        TForm1 form;
        form.show();
        QCOMPARE(ui.messages, QStringList{QStringLiteral("データベース SQLite が利用出来ない状況です。")});
        QVERIFY(form.Data == nullptr);
        // The window may close itself some time after the message, so the check polls for up to
        // kPatienceMs.
        QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), kPatienceMs);
        QVERIFY(!form.Timer1.isActive());
    }
    // Even a failed start writes the settings, keeping the read value 700 and the full key list.
    QVERIFY(readIni().contains("JwwWari=700\r\n"));
    QCOMPARE(keysOf(readIni()), expectedKeys());
}

void TestStartup::startWaitsForAnotherProgramOnTheCatalog_data()
{
    QTest::addColumn<bool>("release");
    QTest::newRow("the other program ends") << true;
    QTest::newRow("the user stops waiting") << false;
}

void TestStartup::startWaitsForAnotherProgramOnTheCatalog()
{
    QFETCH(bool, release);
    const QString file = m_dir->filePath(QStringLiteral("k-rondo.s3db"));
    {
        Catalog catalog(QStringLiteral("made"));
        // Its own scope closes the new catalog before the other holder takes the lock.
        QVERIFY(catalog.openForUse(file));
    }
    CatalogLockHolder other;
    QVERIFY(other.hold(file));
    FakeUi ui;
    // Called when start offers to wait; && short-circuits, so in the row where the user stops
    // waiting release is never called, the lock stays held and start gives up.
    ui.waitAnswer = [&] { return release && other.release(); };
    TForm1 form;
    form.show();
    // A non-empty waitTexts shows the wait was offered in both rows.
    QVERIFY(!ui.waitTexts.isEmpty());
    if (release) {
        QVERIFY(ui.messages.isEmpty());
        QVERIFY(form.Data != nullptr);
        QVERIFY(form.catalog().isOpen());
    } else {
        // The failure message gains a second line naming the other program's use of the catalog.
        QCOMPARE(ui.messages, QStringList{QStringLiteral("データベース SQLite が利用出来ない状況です。\r\n"
                                                         "他のプログラムがカタログを使用中です。")});
        QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), kPatienceMs);
    }
}

void TestStartup::saveBeyondFileSizeLimitFailsCleanly()
{
    const QString file = m_dir->filePath(QStringLiteral("menu.krd"));
    // A one-line starting file, to show below that a failed save leaves it as it was.
    QVERIFY(TextFile::writeLines(file, {QStringLiteral("0")}));
    // The limit is set in a child: it would end this test process as it ends the program.
    const pid_t child = fork();
    if (child == 0) {
        // With the signal ignored, a write past the limit fails with an error instead of ending
        // the child, so writeLines can report it.
        ignoreFileSizeLimitSignal();
        const rlimit limit{4096, 4096};
        // 4096 bytes; 2000 copies of the line below go far past it.
        setrlimit(RLIMIT_FSIZE, &limit);
        const QStringList lines(2000, QStringLiteral("ダブルクリックで設定します"));
        // Exit 0 means writeLines reported failure and 1 that it claimed success; _exit skips the
        // atexit handlers and Qt cleanup the child inherited from the parent.
        _exit(TextFile::writeLines(file, lines) ? 1 : 0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // Death by a signal means the limit ended the child anyway; WTERMSIG names which.
    QVERIFY2(!WIFSIGNALED(status), qPrintable(QStringLiteral("ended by signal %1").arg(WTERMSIG(status))));
    QCOMPARE(WEXITSTATUS(status), 0);
    QStringList lines;
    QVERIFY(TextFile::readLines(file, lines));
    // The earlier single line is still there, so the failed save neither emptied nor partly
    // overwrote the file.
    QCOMPARE(lines, QStringList{QStringLiteral("0")});
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"

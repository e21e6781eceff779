// Tests of catalog writes when something gets in their way: another program holding the catalog, a second
// k-rondo writing into it, a full disk, a read-only file. Each runs against real catalog files and real
// processes, and counts the rows that were kept.
#include "CatalogFixture.h"
#include "EditorFixture.h"
#include "catalog/CatalogBulk.h"
#include "catalog/CatalogTransfer.h"
#include "catalog/SqliteLink.h"
#include "catalogui/TForm8.h"
#include "catalogui/TForm8s.h"
#include "common/TextFile.h"
#include "support/CatalogPeers.h"
#include "support/Patience.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>

namespace {
// The rows of a catalog text file: line i names author i % authors and the tags t(i % tags) and 共通.
QStringList transformLines(int count, int authors, int tags, const QString &prefix = QStringLiteral("変形"))
{
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines.append(QStringLiteral("\"%1%2\",\"C:\\jww\\g%2.bat\",\"作者%3\",\"説明\",\"\",\"t%4,共通\"")
                         .arg(prefix)
                         .arg(i)
                         .arg(i % authors)
                         .arg(i % tags));
    return lines;
}

int count(Catalog &catalog, const QString &table)
{
    // The table name is one of the three constants, never outside input.
    const CatalogResult<QVector<QStringList>> n =
        catalog.read({QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT N) FROM ") + table + u';', {}});
    if (!n.ok() || n.value().at(0).at(0) != n.value().at(0).at(1))
        return -1; // a number given twice
    return n.value().at(0).at(0).toInt();
}

// The program's busy wait while other holds the catalog: each call counted in waits; it ends when other lets
// go if release says so, else it gives up.
void waitWhileHeld(CatalogLockHolder &other, bool release, int &waits)
{
    Catalog::setBusyWait({[&other, release, &waits] {
                              ++waits;
                              return release && other.release();
                          },
                          {}});
}

int distinctNames(Catalog &catalog, const QString &table, const QString &column)
{
    const CatalogResult<QVector<QStringList>> n = catalog.read(
        {QStringLiteral("SELECT COUNT(DISTINCT ") + column + QStringLiteral(") FROM ") + table + u';', {}});
    return n.ok() ? n.value().at(0).at(0).toInt() : -1;
}

// The loopback address through which a seat reaches the server in the tests that cut its network: the fixture's
// connection goes through another, so it stays up to seed and check rows.
const QString kSeatAddress = QStringLiteral("127.0.0.2");

// Points the program's catalogs at the server through kSeatAddress and opens seat there.
CatalogStatus openSeat(Catalog &seat)
{
    CatalogServer server = Catalog::server();
    server.host = kSeatAddress;
    Catalog::useServer(server);
    return seat.open(QString());
}

} // namespace

class TestCatalogWrites : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fullDiskKeepsNothingOfTheImport();
    void importWaitsForTheCatalogBeforeReading_data();
    void importWaitsForTheCatalogBeforeReading();
    void exportWaitsForTheCatalog_data();
    void exportWaitsForTheCatalog();
    void exportOnALostConnectionSaysWhy();
    void twoImportsAtOnceKeepBothAndRegisterEachNameOnce();
    void updateNeverErasesAnotherProgramsRows();
    void readOnlyCatalogRefusesTheImport();
    void windowsThatCannotReadTheCatalogSaySoAndClose_data();
    void windowsThatCannotReadTheCatalogSaySoAndClose();
    void editorNumberingThatCannotReadTheCatalogSaysSo();
    void waitWindowShowsAndCancels();
    void networkGoneIsToldAndTheCatalogComesBack();

private:
    QString writeLines(const QString &name, const QStringList &lines);
    CatalogFixture *m_fx = nullptr;
};

void TestCatalogWrites::init()
{
    m_fx = new CatalogFixture;
}

void TestCatalogWrites::cleanup()
{
    Catalog::setBusyWait({});
    SqliteLink::allowDirect(true);
    delete m_fx;
}

QString TestCatalogWrites::writeLines(const QString &name, const QStringList &lines)
{
    const QString path = m_fx->dir.filePath(name);
    if (!TextFile::writeLines(path, lines))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestCatalogWrites::fullDiskKeepsNothingOfTheImport()
{
    SKIP_ON_SERVER("the server's disk is not the test's to fill");
    SmallDisk disk(256);
    if (!disk.mounted())
        SKIP_WITHOUT(disk.whyNot());
    Catalog catalog(QStringLiteral("small"));
    QVERIFY(catalog.openForUse(disk.filePath(QStringLiteral("k-rondo.s3db"))));
    QVector<SqlStatement> seed{Catalog::insertMaker(1, QStringLiteral("作者0"), {})};
    for (int n = 1; n <= 10; ++n)
        seed.append(Catalog::insertGaihen(n, {QStringLiteral("既存%1").arg(n)}));
    QVERIFY(catalog.execAll(seed));
    const QString file = writeLines(QStringLiteral("big.csv"), transformLines(100000, 1000, 500));

    const ImportReport report = importCatalogFile(catalog, file, DuplicateRule::Skip);
    QCOMPARE(report.failure, ImportReport::Failure::Database);
    QCOMPARE(report.database.fault(), CatalogFault::Full);
    QCOMPARE(count(catalog, QStringLiteral("gaihen")), 10);
    QCOMPARE(count(catalog, QStringLiteral("maker")), 1);
    QCOMPARE(count(catalog, QStringLiteral("tags")), 0);
    QCOMPARE(catalog.read({QStringLiteral("PRAGMA quick_check;"), {}}).value().at(0).at(0), QStringLiteral("ok"));
}

void TestCatalogWrites::importWaitsForTheCatalogBeforeReading_data()
{
    QTest::addColumn<bool>("release");
    QTest::newRow("the other program ends") << true;
    QTest::newRow("the user stops waiting") << false;
}

void TestCatalogWrites::importWaitsForTheCatalogBeforeReading()
{
    QFETCH(bool, release);
    for (int i = 0; i < 5; ++i) {
        m_fx->addAuthor(i + 1, QStringLiteral("作者%1").arg(i));
        m_fx->addTag(i + 1, QStringLiteral("t%1").arg(i));
    }
    m_fx->addTag(6, QStringLiteral("共通"));
    const QString file = writeLines(QStringLiteral("in.csv"), transformLines(20, 5, 5));
    CatalogLockHolder other;
    QVERIFY(other.hold(m_fx->file));
    int waits = 0;
    waitWhileHeld(other, release, waits);

    const ImportReport report = importCatalogFile(m_fx->db, file, DuplicateRule::Skip);
    QVERIFY(waits > 0);
    QVERIFY(other.release());
    if (release) {
        QCOMPARE(report.failure, ImportReport::Failure::None);
        QCOMPARE(report.added, 20);
    } else {
        QCOMPARE(report.failure, ImportReport::Failure::Database);
        QCOMPARE(report.database.fault(), CatalogFault::Busy);
    }
    QCOMPARE(count(m_fx->db, QStringLiteral("gaihen")), release ? 20 : 0);
    QCOMPARE(count(m_fx->db, QStringLiteral("maker")), 5);
    QCOMPARE(count(m_fx->db, QStringLiteral("tags")), 6);
}

void TestCatalogWrites::exportWaitsForTheCatalog_data()
{
    QTest::addColumn<bool>("direct");
    QTest::addColumn<bool>("release");
    QTest::newRow("SQLite's own interface, the other program ends") << true << true;
    QTest::newRow("SQLite's own interface, the user stops waiting") << true << false;
    QTest::newRow("Qt SQL, the other program ends") << false << true;
    QTest::newRow("Qt SQL, the user stops waiting") << false << false;
}

void TestCatalogWrites::exportWaitsForTheCatalog()
{
    QFETCH(bool, direct);
    QFETCH(bool, release);
    if (!direct)
        SKIP_ON_SERVER("a server's rows are read through libpq's connection only");
    m_fx->addGaihen(1, {QStringLiteral("一")});
    m_fx->addGaihen(2, {QStringLiteral("二")});
    const QString file = writeLines(QStringLiteral("out.csv"), {QStringLiteral("old")});
    SqliteLink::allowDirect(direct);
    QCOMPARE(CatalogBulk(m_fx->db).direct(), direct);
    CatalogLockHolder other;
    QVERIFY(other.hold(m_fx->file));
    int waits = 0;
    waitWhileHeld(other, release, waits);

    const ExportReport report = exportCatalogFile(m_fx->db, file, CatalogText::Format::Comma);
    QVERIFY(waits > 0);
    QCOMPARE(report.failure, release ? ExportReport::Failure::None : ExportReport::Failure::Database);
    QStringList lines;
    QVERIFY(TextFile::readLines(file, lines));
    const QStringList written{QStringLiteral("\"一\",\"\",\"\",\"\",\"\",\"\""),
                              QStringLiteral("\"二\",\"\",\"\",\"\",\"\",\"\"")};
    QCOMPARE(lines, release ? written : QStringList{QStringLiteral("old")});
    QCOMPARE(report.database.reason(), release ? QString() : QStringLiteral("他のプログラムがカタログを使用中です。"));
}

// An export whose connection to the server is gone says so, in the user's words, and leaves the file alone.
void TestCatalogWrites::exportOnALostConnectionSaysWhy()
{
    SKIP_ON_FILE("a connection to a catalog server");
    Catalog seat(QStringLiteral("seat"));
    QVERIFY(openSeat(seat));
    m_fx->addGaihen(1, {QStringLiteral("一")});
    const QString file = writeLines(QStringLiteral("out.csv"), {QStringLiteral("old")});
    NetworkCut cut(kSeatAddress);
    if (!cut.made())
        SKIP_WITHOUT(cut.whyNot());
    const ExportReport report = exportCatalogFile(seat, file, CatalogText::Format::Comma);
    cut.restore();
    QCOMPARE(report.failure, ExportReport::Failure::Database);
    QCOMPARE(report.database.fault(), CatalogFault::Lost);
    QCOMPARE(report.database.reason(),
             QStringLiteral("データベースサーバーとの接続が切れました。次の操作で接続し直します。"));
    QStringList lines;
    QVERIFY(TextFile::readLines(file, lines));
    QCOMPARE(lines, QStringList{QStringLiteral("old")});
}

void TestCatalogWrites::twoImportsAtOnceKeepBothAndRegisterEachNameOnce()
{
    const int lines = 10000;
    const QString file = writeLines(QStringLiteral("same.csv"), transformLines(lines, 100, 50));
    // Both start while a third program holds the catalog, so that both are under way when it is let go.
    CatalogLockHolder other;
    QVERIFY(other.hold(m_fx->file));
    CatalogPeer first;
    CatalogPeer second;
    first.start(m_fx->file, file, 1);
    second.start(m_fx->file, file, 1);
    QVERIFY(first.waitUntilWaiting());
    QVERIFY(second.waitUntilWaiting());
    QVERIFY(other.release());

    const QString done = QStringLiteral("added %1 updated 0 skipped 0 failure 0 fault 0").arg(lines);
    QCOMPARE(first.finish(), done);
    QCOMPARE(second.finish(), done);
    QCOMPARE(count(m_fx->db, QStringLiteral("gaihen")), 2 * lines);
    QCOMPARE(m_fx->db.highestNumber(Catalog::Table::Transforms).value(), 2 * lines);
    QCOMPARE(count(m_fx->db, QStringLiteral("maker")), 100);
    QCOMPARE(distinctNames(m_fx->db, QStringLiteral("maker"), QStringLiteral("PNAME")), 100);
    QCOMPARE(count(m_fx->db, QStringLiteral("tags")), 51);
    QCOMPARE(distinctNames(m_fx->db, QStringLiteral("tags"), QStringLiteral("T")), 51);
}

void TestCatalogWrites::updateNeverErasesAnotherProgramsRows()
{
    EditorFixture fx;
    fx.addTransform(1, QStringLiteral("一"));
    fx.addTransform(2, QStringLiteral("二"));
    fx.show();
    const QString file = writeLines(QStringLiteral("b.csv"), transformLines(100, 10, 5, QStringLiteral("B")));
    CatalogPeer b;
    b.start(fx.file, file, 0);
    QCOMPARE(b.finish(), QStringLiteral("added 100 updated 0 skipped 0 failure 0 fault 0"));

    fx.set(0, 1, QStringLiteral("一改"));
    fx.form->Button4Click();
    QCOMPARE(fx.ui.messages,
             QStringList{QStringLiteral("他のプログラムが外部変形データを変更したため、更新できませんでした。"
                                        "更新は行われていません（編集内容は画面に残っています）。"
                                        "画面を閉じ、開き直してから編集して下さい。")});
    QCOMPARE(fx.stored().size(), 102);
    QCOMPARE(fx.stored().at(0), QStringLiteral("1:一:"));
    QCOMPARE(fx.column(1), (QStringList{"一改", "二"}));

    // Opened again, the editor shows every row and writes as before. Closing asks before the edit is dropped.
    fx.ui.confirmAnswers.enqueue(true);
    fx.form->close();
    fx.show();
    QCOMPARE(fx.form->model()->rowCount(), 102);
    fx.set(0, 1, QStringLiteral("一改"));
    fx.form->Button4Click();
    QCOMPARE(fx.ui.messages.size(), 1);
    QCOMPARE(fx.stored().size(), 102);
    QCOMPARE(fx.stored().at(0), QStringLiteral("1:一改:"));
}

void TestCatalogWrites::readOnlyCatalogRefusesTheImport()
{
    SKIP_ON_SERVER("a file's read-only mark");
    m_fx->addAuthor(1, QStringLiteral("作者0"));
    m_fx->addGaihen(1, {QStringLiteral("既存")});
    m_fx->db.close();
    const QString file = writeLines(QStringLiteral("in.csv"), transformLines(10, 3, 3));
    const ReadOnlyFile readOnly(m_fx->file);
    if (!readOnly.made())
        SKIP_WITHOUT(QStringLiteral("the catalog file cannot be made read-only here"));
    Catalog catalog(QStringLiteral("readonly"));
    QVERIFY(catalog.openForUse(m_fx->file));
    const ImportReport report = importCatalogFile(catalog, file, DuplicateRule::Skip);
    QCOMPARE(report.failure, ImportReport::Failure::Database);
    QCOMPARE(report.database.fault(), CatalogFault::ReadOnly);
    QCOMPARE(count(catalog, QStringLiteral("gaihen")), 1);
}

void TestCatalogWrites::windowsThatCannotReadTheCatalogSaySoAndClose_data()
{
    QTest::addColumn<int>("window");
    QTest::newRow("transform editor") << 0;
    QTest::newRow("transform picker") << 1;
    QTest::newRow("multiple transform picker") << 2;
}

void TestCatalogWrites::windowsThatCannotReadTheCatalogSaySoAndClose()
{
    QFETCH(int, window);
    EditorFixture fx;
    fx.addTransform(1, QStringLiteral("一"));
    TForm8 picker;
    TForm8s pickerOfMany;
    QDialog *const windows[] = {fx.form.get(), &picker, &pickerOfMany};
    picker.DBFile = pickerOfMany.DBFile = fx.file;
    CatalogLockHolder other;
    QVERIFY(other.hold(fx.file));
    windows[window]->show();
    QCOMPARE(fx.ui.messages, QStringList{QStringLiteral(
                                 "外部変形データを読み込めませんでした。他のプログラムがカタログを使用中です。")});
    QTRY_VERIFY_WITH_TIMEOUT(!windows[window]->isVisible(), kPatienceMs);
}

// A new row's number comes after the highest stored one: when that cannot be read, the user is told and no
// number is made up in its place (1 is held by another author's transform, outside the view).
void TestCatalogWrites::editorNumberingThatCannotReadTheCatalogSaysSo()
{
    EditorFixture fx;
    fx.addAuthor(1, QStringLiteral("作者A"));
    fx.addTransform(1, QStringLiteral("一"), QStringLiteral("作者B"));
    fx.show();
    fx.form->ComboBox1->setCurrentIndex(1);
    QCOMPARE(fx.column(0), QStringList{QString()});
    CatalogLockHolder other;
    QVERIFY(other.hold(fx.file));
    fx.set(0, 1, QStringLiteral("新しい"));
    QCOMPARE(fx.ui.messages, QStringList{QStringLiteral(
                                 "外部変形データを読み込めませんでした。他のプログラムがカタログを使用中です。")});
    QCOMPARE(fx.column(0), QStringList{QString()});
}

void TestCatalogWrites::waitWindowShowsAndCancels()
{
    QtUi ui;
    QVERIFY(ui.keepWaiting(QStringLiteral("待っています")));
    auto *wait = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
    QVERIFY(wait);
    QCOMPARE(wait->objectName(), QStringLiteral("WaitBox"));
    QCOMPARE(wait->labelText(), QStringLiteral("待っています"));
    QVERIFY(ui.keepWaiting(QStringLiteral("待っています")));
    const QList<QPushButton *> buttons = wait->findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.at(0)->text(), QStringLiteral("キャンセル"));
    buttons.at(0)->click();
    QVERIFY(!ui.keepWaiting(QStringLiteral("待っています")));
    ui.endWait();
    QVERIFY(!QApplication::activeModalWidget());
}

// A pulled cable under an open connection: the statement under way fails as lost (after the connection's
// keepalive and TCP timeouts, about ten seconds, not the system's many minutes), the next one as no server
// answering (after the connection timeout), and once the network is back the catalog works again.
void TestCatalogWrites::networkGoneIsToldAndTheCatalogComesBack()
{
    SKIP_ON_FILE("a connection to a catalog server");
    Catalog seat(QStringLiteral("seat"));
    QVERIFY(openSeat(seat));
    m_fx->addGaihen(3, {QStringLiteral("三")});
    QCOMPARE(seat.highestNumber(Catalog::Table::Transforms).value(), 3);
    NetworkCut cut(kSeatAddress);
    if (!cut.made())
        SKIP_WITHOUT(cut.whyNot());
    QCOMPARE(seat.highestNumber(Catalog::Table::Transforms).status().fault(), CatalogFault::Lost);
    QCOMPARE(seat.highestNumber(Catalog::Table::Transforms).status().fault(), CatalogFault::Unreachable);
    cut.restore();
    QCOMPARE(seat.highestNumber(Catalog::Table::Transforms).value(), 3);
}

QTEST_MAIN(TestCatalogWrites)
#include "tst_catalogwrites.moc"

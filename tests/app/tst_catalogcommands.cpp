// Tests of the data menu's catalog commands in the main window: author and tag editors, import and export.
#include "app/AppPaths.h"
#include "app/TForm1.h"
#include "catalog/Catalog.h"
#include "catalogui/TForm2.h"
#include "catalogui/TForm3.h"
#include "common/IniDocument.h"
#include "common/TextFile.h"
#include "document/TFormData.h"
#include "support/CatalogPeers.h"
#include "support/FakeUi.h"
#include "support/FakeWindowSystem.h"
#include "support/Skips.h"
#include "support/TestEngine.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

// Runs the main window's data-menu commands against a fresh catalog in a temporary directory, with
// a FakeWindowSystem and a FakeUi standing in for the desktop. Each test scripts the user ahead of
// time: file-dialog answers are queued in fileAnswers and filterAnswers, dialogDriver drives the
// modal editor, and waitAnswer answers each wait for a busy catalog. Afterwards the test checks
// what the fake recorded (requests, messages, modal names, wait texts), the status bar and the
// catalog's rows. init builds the directory, fakes and form anew for every test, and cleanup
// destroys them in reverse order.
class TestCatalogCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void authorEditorSavesAfterOkOnly();
    void tagEditorShowsTheStoredOrder();
    void exportAsksForTheFileAndCompletesItsName();
    void exportWritesTheTypedNameInItsFormat();
    void exportFailureIsReported();
    void exportOfABusyCatalogSaysWhyAndKeepsTheFile();
    void importRegistersAndFollowsTheDuplicateRule();
    void importOfAnotherExtensionReadsNothing();
    void truncatedImportIsReportedWithTheLinesRead();
    void importRefillsPresetSearchBoxes();
    void tableEditorsWaitForABusyCatalog_data();
    void tableEditorsWaitForABusyCatalog();
    void authorEditorNeverErasesAnotherProgramsAuthors();
    void importSaysWhatWasNotStored_data();
    void importSaysWhatWasNotStored();
    void importIntoAReadOnlyCatalogSaysWhy();
    void duplicateRuleOutsideZeroToTwoSkips_data();
    void duplicateRuleOutsideZeroToTwoSkips();

private:
    QString path(const QString &name) const { return QDir::toNativeSeparators(m_dir->filePath(name)); }
    void writeText(const QString &name, const QString &text);
    void nameTheServerInTheSettings();
    QVector<QStringList> all(Catalog::Table table);
    QTemporaryDir *m_dir = nullptr;
    FakeWindowSystem *m_ws = nullptr;
    FakeUi *m_ui = nullptr;
    TForm1 *m_form = nullptr;
};

void TestCatalogCommands::init()
{
    TestEngine::reset();
    m_dir = new QTemporaryDir;
    // The data directory lies inside this test's temporary directory, so every test gets its own
    // catalog and settings. It is set before the form is built, and the form's catalog must
    // already be open once the form is shown.
    qputenv("KRONDO_DATA_DIR", m_dir->filePath(QStringLiteral("data")).toLocal8Bit());
    // On a server run the settings file has to exist before TForm1 is constructed and reads it.
    if (TestEngine::onServer())
        nameTheServerInTheSettings();
    m_ws = new FakeWindowSystem;
    m_ui = new FakeUi;
    m_form = new TForm1(m_ws);
    m_form->show();
    QVERIFY(m_form->catalog().isOpen());
}

// In the server runs the main window finds the test's server database in its settings file, as an office's
// seat does.
void TestCatalogCommands::nameTheServerInTheSettings()
{
    // A fresh temporary directory has no data folder yet, so it is created before the settings
    // file is saved into it as <programBaseName>.ini.
    const QString data = m_dir->filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(data));
    IniDocument ini;
    Catalog::server().write(ini);
    QVERIFY(ini.save(data + u'/' + programBaseName() + QStringLiteral(".ini")));
}

void TestCatalogCommands::cleanup()
{
    // The form goes first, since it was built on m_ws. The temporary directory goes last, and
    // deleting it removes the catalog and every file the test wrote.
    delete m_form;
    delete m_ui;
    delete m_ws;
    delete m_dir;
}

void TestCatalogCommands::writeText(const QString &name, const QString &text)
{
    QFile f(m_dir->filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Written in the program's own text encoding, so imports read it as they would read a user's
    // file.
    f.write(TextFile::encode(text));
}

QVector<QStringList> TestCatalogCommands::all(Catalog::Table table)
{
    // Every row of the table as strings; value() assumes the read succeeded.
    return m_form->catalog().read(m_form->catalog().wholeTable(table)).value();
}

void TestCatalogCommands::authorEditorSavesAfterOkOnly()
{
    // First pass: a row is added and typed, then Button7 closes the editor, and the catalog still
    // holds one author. Button7 therefore keeps nothing.
    QVERIFY(m_form->catalog().exec(Catalog::insertMaker(1, QStringLiteral("作者A"), {})));
    m_ui->dialogDriver = [](QDialog *d) {
        auto *f = static_cast<TForm2 *>(d);
        f->FormShow();
        f->Button1Click();
        f->SG1->item(1, 1)->setText(QStringLiteral("作者B"));
        f->Button7Click();
        return f->QDialog::result();
    };
    m_form->MnuDataPnameClick();
    QCOMPARE(m_ui->modalShown, QStringList{QStringLiteral("Form2")});
    QCOMPARE(all(Catalog::Table::Authors).size(), 1);
    // The main window's timer is running again once the modal editor is gone.
    QVERIFY(m_form->Timer1.isActive());

    m_ui->dialogDriver = [](QDialog *d) {
        auto *f = static_cast<TForm2 *>(d);
        f->FormShow();
        // Reloaded from the catalog: the row typed before Cancel is gone.
        if (f->SG1->rowCount() != 1)
            return int(QDialog::Rejected);
        f->Button1Click();
        f->SG1->item(1, 1)->setText(QStringLiteral("作者B"));
        // Second pass: Button6 stores the typed row, which gets number 2 beside the first author.
        f->Button6Click();
        return f->QDialog::result();
    };
    m_form->MnuDataPnameClick();
    QCOMPARE(all(Catalog::Table::Authors), (QVector<QStringList>{{"1", "作者A", ""}, {"2", "作者B", ""}}));
}

void TestCatalogCommands::tagEditorShowsTheStoredOrder()
{
    // Inserted as 2 then 1, so a catalog that shows the insertion order gives "2b", "1a".
    QVERIFY(m_form->catalog().exec(Catalog::insertTag(2, QStringLiteral("b"))));
    QVERIFY(m_form->catalog().exec(Catalog::insertTag(1, QStringLiteral("a"))));
    QStringList shown;
    m_ui->dialogDriver = [&shown](QDialog *d) {
        auto *f = static_cast<TForm3 *>(d);
        // Each row is recorded as its two cells joined, e.g. "2b".
        for (int r = 0; r < f->SG1->rowCount(); ++r)
            shown.append(f->SG1->item(r, 0)->text() + f->SG1->item(r, 1)->text());
        return int(QDialog::Rejected);
    };
    m_form->MnuDataTagClick();
    // A server keeps no order of its own: its rows come by number, the order the program stores them in.
    const QStringList stored = TestEngine::onServer() ? QStringList{"1a", "2b"} : QStringList{"2b", "1a"};
    QCOMPARE(shown, stored);
}

void TestCatalogCommands::exportAsksForTheFileAndCompletesItsName()
{
    QVERIFY(m_form->catalog().exec(Catalog::insertGaihen(1, {QStringLiteral("寸法線"), QStringLiteral("a.bat")})));
    // The remembered file gives the dialog its directory and its name without the extension:
    // ".../last.txt" offers the directory m_dir and "last".
    m_form->TxtFile = path(QStringLiteral("last.txt"));
    // "out" is typed with no extension and the second filter is chosen, so the form completes the
    // name to out.csv and writes CSV.
    m_ui->fileAnswers.enqueue(path(QStringLiteral("out")));
    m_ui->filterAnswers.enqueue(1); // the CSV filter
    m_form->MnuDataOutClick();
    const FileDialogRequest &r = m_ui->fileRequests.at(0);
    QCOMPARE(r.title, QStringLiteral("外部変形ファイル出力"));
    QCOMPARE(r.filter, QStringLiteral("テキストファイル(*.txt)|*.txt|CSVファイル(*.csv)|*.csv"));
    // No default suffix, because the form adds the extension of the chosen filter itself.
    QCOMPARE(r.defaultSuffix, QString());
    QCOMPARE(QDir::toNativeSeparators(r.directory), QDir::toNativeSeparators(m_dir->path()));
    QCOMPARE(r.fileName, QStringLiteral("last"));
    QCOMPARE(m_form->TxtFile, path(QStringLiteral("out.csv")));
    QStringList lines;
    QVERIFY(TextFile::readLines(m_form->TxtFile, lines));
    // The one record is written as six quoted fields, with the four not given left empty.
    QCOMPARE(lines, QStringList{QStringLiteral("\"寸法線\",\"a.bat\",\"\",\"\",\"\",\"\"")});
    // A successful export leaves neither a status word nor a message.
    QCOMPARE(m_form->StatusBar1->currentMessage(), QString());
    QVERIFY(m_ui->messages.isEmpty());

    // Another extension writes nothing, and the name is remembered all the same.
    m_ui->fileAnswers.enqueue(path(QStringLiteral("out.dat")));
    m_form->MnuDataOutClick();
    QVERIFY(!QFile::exists(path(QStringLiteral("out.dat"))));
    QCOMPARE(m_form->TxtFile, path(QStringLiteral("out.dat")));
}

void TestCatalogCommands::exportWritesTheTypedNameInItsFormat()
{
    QVERIFY(m_form->catalog().exec(Catalog::insertGaihen(1, {QStringLiteral("寸法線"), QStringLiteral("a.bat")})));
    // The dialog came back with its first filter's extension after the typed ".csv".
    m_ui->fileAnswers.enqueue(path(QStringLiteral("出力 テスト.csv.txt")));
    m_ui->filterAnswers.enqueue(0);
    m_form->MnuDataOutClick();
    QCOMPARE(m_form->TxtFile, path(QStringLiteral("出力 テスト.csv")));
    QVERIFY(!QFile::exists(path(QStringLiteral("出力 テスト.csv.txt"))));
    QStringList lines;
    QVERIFY(TextFile::readLines(m_form->TxtFile, lines));
    QCOMPARE(lines, QStringList{QStringLiteral("\"寸法線\",\"a.bat\",\"\",\"\",\"\",\"\"")});
    // The next export offers the name without its extension, so nothing is doubled.
    m_form->MnuDataOutClick();
    QCOMPARE(m_ui->fileRequests.at(1).fileName, QStringLiteral("出力 テスト"));
}

void TestCatalogCommands::exportFailureIsReported()
{
    // A folder named taken.txt stands where the file would go, so writing it fails.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("taken.txt")));
    m_ui->fileAnswers.enqueue(path(QStringLiteral("taken.txt")));
    m_form->MnuDataOutClick();
    QCOMPARE(m_ui->messages.size(), 1);
    // Only the start is compared; the reason after the line break is left unchecked.
    QVERIFY(
        m_ui->messages.first().startsWith(QStringLiteral("ファイル「") + path(QStringLiteral("taken.txt")) +
                                          QStringLiteral("」に書き込めませんでした。元のファイルはそのままです。\n")));
    QVERIFY(m_form->Timer1.isActive());
}

void TestCatalogCommands::exportOfABusyCatalogSaysWhyAndKeepsTheFile()
{
    writeText(QStringLiteral("out.csv"), QStringLiteral("old\r\n"));
    CatalogLockHolder other;
    // Another holder locks the catalog file, so the export cannot read it.
    QVERIFY(other.hold(m_form->DBFile));
    m_ui->waitAnswer = [] { return false; }; // the user stops waiting
    m_ui->fileAnswers.enqueue(path(QStringLiteral("out.csv")));
    m_form->MnuDataOutClick();
    QCOMPARE(m_ui->messages,
             QStringList{QStringLiteral("カタログを読み込めなかったため、ファイル「") +
                         path(QStringLiteral("out.csv")) +
                         QStringLiteral("」に書き出していません。他のプログラムがカタログを使用中です。")});
    QStringList lines;
    QVERIFY(TextFile::readLines(path(QStringLiteral("out.csv")), lines));
    // The old file is left as it was because nothing was read.
    QCOMPARE(lines, QStringList{QStringLiteral("old")});
    QVERIFY(m_form->Timer1.isActive());
}

void TestCatalogCommands::importRegistersAndFollowsTheDuplicateRule()
{
    // One CSV line with six fields; the quoted last field "線,寸法" holds a comma and yields two
    // tags.
    writeText(QStringLiteral("in.csv"), QStringLiteral("\"寸法線\",\"a.bat\",\"作者A\",\"\",\"\",\"線,寸法\"\r\n"));
    m_form->TxtFile = path(QStringLiteral("old.csv"));
    m_ui->fileAnswers.enqueue(path(QStringLiteral("in.csv")));
    m_form->MnuDataInpClick();
    const FileDialogRequest &r = m_ui->fileRequests.at(0);
    QCOMPARE(r.title, QStringLiteral("外部変形ファイル入力"));
    QCOMPARE(r.filter, QStringLiteral("テキストファイル(*.txt,*.csv)|*.txt;*.csv"));
    QCOMPARE(r.defaultSuffix, QStringLiteral("txt"));
    // The import offers the remembered name with its extension, unlike the export, and completes a
    // bare name with txt.
    QCOMPARE(r.fileName, QStringLiteral("old.csv"));
    QCOMPARE(m_form->TxtFile, path(QStringLiteral("in.csv")));
    QCOMPARE(all(Catalog::Table::Transforms),
             (QVector<QStringList>{{"1", "寸法線", "a.bat", "作者A", "", "", "線,寸法"}}));
    QCOMPARE(all(Catalog::Table::Tags).size(), 2);
    QVERIFY(m_ui->messages.isEmpty());
    QCOMPARE(m_form->StatusBar1->currentMessage(),
             QStringLiteral("外部変形データを読み込みました（追加 1 件、更新 0 件）。"));

    // The default rule 入力しない says how many lines it left out.
    m_ui->fileAnswers.enqueue(path(QStringLiteral("in.csv")));
    m_form->MnuDataInpClick();
    QCOMPARE(all(Catalog::Table::Transforms).size(), 1);
    QCOMPARE(m_form->StatusBar1->currentMessage(),
             QStringLiteral(
                 "外部変形データを読み込みました（追加 0 件、更新 0 件、登録済みのため入力しなかった行 1 件）。"));

    // Duplicate rule 1 adds the same line again as a new row numbered 2.
    m_form->JwSw1 = 1;
    m_ui->fileAnswers.enqueue(path(QStringLiteral("in.csv")));
    m_form->MnuDataInpClick();
    QCOMPARE(all(Catalog::Table::Transforms).size(), 2);
    QCOMPARE(all(Catalog::Table::Transforms).at(1).at(0), QStringLiteral("2"));
    QCOMPARE(m_form->StatusBar1->currentMessage(),
             QStringLiteral("外部変形データを読み込みました（追加 1 件、更新 0 件）。"));

    // Duplicate rule 2 updates the existing row instead, so the count stays and one update is
    // reported.
    m_form->JwSw1 = 2;
    m_ui->fileAnswers.enqueue(path(QStringLiteral("in.csv")));
    m_form->MnuDataInpClick();
    QCOMPARE(m_form->StatusBar1->currentMessage(),
             QStringLiteral("外部変形データを読み込みました（追加 0 件、更新 1 件）。"));

    // Cancelling the next import clears the word on the last one.
    m_form->MnuDataInpClick();
    QCOMPARE(m_form->StatusBar1->currentMessage(), QString());
}

void TestCatalogCommands::importRefillsPresetSearchBoxes()
{
    // A search list box preset with ",線" starts empty and is refilled after the import with number
    // and name, "1:寸法線".
    const int n = m_form->Data->AddDataWKen(8, 8, 100, 100, 12, 0, 0xFFFFFF, QStringLiteral(",線"));
    auto *list = static_cast<QListWidget *>(m_form->Data->control(n));
    QCOMPARE(list->count(), 0);
    writeText(QStringLiteral("in.csv"), QStringLiteral("\"寸法線\",\"a.bat\",\"作者A\",\"\",\"\",\"線,寸法\"\r\n"));
    m_ui->fileAnswers.enqueue(path(QStringLiteral("in.csv")));
    m_form->MnuDataInpClick();
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("1:寸法線"));
}

void TestCatalogCommands::importOfAnotherExtensionReadsNothing()
{
    // A .dat file is not read, yet its name is remembered and no message is shown.
    writeText(QStringLiteral("in.dat"), QStringLiteral("a,b,c,d,e,f\r\n"));
    m_ui->fileAnswers.enqueue(path(QStringLiteral("in.dat")));
    m_form->MnuDataInpClick();
    QCOMPARE(m_form->TxtFile, path(QStringLiteral("in.dat")));
    QVERIFY(all(Catalog::Table::Transforms).isEmpty());
    QVERIFY(m_ui->messages.isEmpty());
}

void TestCatalogCommands::truncatedImportIsReportedWithTheLinesRead()
{
    // The first line has six tab-separated fields; the second opens a quoted field that never
    // closes, so only the first line is stored.
    writeText(QStringLiteral("cut.txt"), QStringLiteral("a\tb\tc\td\te\tf\r\n\"g\"\t\"h"));
    m_ui->fileAnswers.enqueue(path(QStringLiteral("cut.txt")));
    m_form->MnuDataInpClick();
    QCOMPARE(all(Catalog::Table::Transforms).size(), 1);
    QCOMPARE(m_ui->messages, QStringList{QStringLiteral("ファイル「") + path(QStringLiteral("cut.txt")) +
                                         QStringLiteral("」の最後の行は途中で切れているため読み込みませんでした。\r\n"
                                                        "それまでの 1 行を読み込みました。")});
}

void TestCatalogCommands::tableEditorsWaitForABusyCatalog_data()
{
    QTest::addColumn<bool>("tags");
    QTest::addColumn<bool>("release");
    // Every pair of table (authors or tags) and ending is run: the other program lets go, or the
    // user stops waiting.
    QTest::newRow("authors, the other program ends") << false << true;
    QTest::newRow("authors, the user stops waiting") << false << false;
    QTest::newRow("tags, the other program ends") << true << true;
    QTest::newRow("tags, the user stops waiting") << true << false;
}

void TestCatalogCommands::tableEditorsWaitForABusyCatalog()
{
    QFETCH(bool, tags);
    QFETCH(bool, release);
    const Catalog::Table table = tags ? Catalog::Table::Tags : Catalog::Table::Authors;
    // Enough rows are seeded that the editor must show all of them once the wait ends (shown ==
    // stored).
    const int stored = tags ? 51 : 100;
    QVector<SqlStatement> seed;
    for (int n = 1; n <= stored; ++n)
        seed.append(tags ? Catalog::insertTag(n, QStringLiteral("t%1").arg(n))
                         : Catalog::insertMaker(n, QStringLiteral("作者%1").arg(n), {}));
    QVERIFY(m_form->catalog().execAll(seed));
    CatalogLockHolder other;
    QVERIFY(other.hold(m_form->DBFile));
    // When release is set, the first wait frees the lock and returns true so the command goes on;
    // otherwise it returns false and the user stops waiting.
    m_ui->waitAnswer = [&] { return release && other.release(); };
    // Stays -1 if the editor is never shown.
    qsizetype shown = -1;
    m_ui->dialogDriver = [&shown](QDialog *d) {
        // Both editors are driven through TableEditor: a new last row named "新" is added and
        // Button6 stores it.
        auto *f = static_cast<TableEditor *>(d);
        shown = f->dataRows().size();
        f->FormShow();
        f->Button1Click();
        auto *grid = f->findChild<QTableWidget *>(QStringLiteral("SG1"));
        grid->item(grid->rowCount() - 1, 1)->setText(QStringLiteral("新"));
        f->Button6Click();
        return f->QDialog::result();
    };
    tags ? m_form->MnuDataTagClick() : m_form->MnuDataPnameClick();

    QVERIFY(!m_ui->waitTexts.isEmpty());
    QCOMPARE(m_ui->waitTexts.at(0), QStringLiteral("他のプログラムがカタログを使用中です。終わるのを待っています。"));
    // However the wait ended, it was closed exactly once.
    QCOMPARE(m_ui->waitsEnded, 1);
    QVERIFY(other.release());
    if (release) {
        QVERIFY(m_ui->messages.isEmpty());
        QCOMPARE(shown, stored);
        QCOMPARE(all(table).size(), stored + 1);
    } else {
        // After the user stops waiting no editor opens, and the message names the table that could
        // not be read.
        QVERIFY(m_ui->modalShown.isEmpty());
        QCOMPARE(m_ui->messages,
                 QStringList{(tags ? QStringLiteral("タグデータ") : QStringLiteral("作成者名データ")) +
                             QStringLiteral("を読み込めませんでした。他のプログラムがカタログを使用中です。")});
        QCOMPARE(all(table).size(), stored);
    }
    QVERIFY(m_form->Timer1.isActive());
}

void TestCatalogCommands::authorEditorNeverErasesAnotherProgramsAuthors()
{
    // Five authors are stored first; the file gives ten lines, each naming a new author.
    for (int n = 1; n <= 5; ++n)
        QVERIFY(m_form->catalog().exec(Catalog::insertMaker(n, QStringLiteral("作者%1").arg(n), {})));
    QStringList lines;
    for (int i = 0; i < 10; ++i)
        lines.append(QStringLiteral("名%1,b.bat,作者B%1,,,").arg(i));
    writeText(QStringLiteral("b.csv"), lines.join(QStringLiteral("\r\n")));
    QString peerReport;
    bool keptOpen = false;
    m_ui->dialogDriver = [&](QDialog *d) {
        auto *f = static_cast<TForm2 *>(d);
        f->FormShow();
        // While the editor is open, another program imports b.csv with rule 0 and adds ten rows.
        CatalogPeer b;
        b.start(m_form->DBFile, path(QStringLiteral("b.csv")), 0);
        peerReport = b.finish();
        f->Button1Click();
        // Button6 refuses because the table changed underneath: OKflag stays false and the edit
        // stays in the grid. Button7 then closes the editor.
        f->SG1->item(5, 1)->setText(QStringLiteral("作者F"));
        f->Button6Click();
        keptOpen = !f->OKflag && f->SG1->item(5, 1)->text() == QStringLiteral("作者F");
        f->Button7Click();
        return f->QDialog::result();
    };
    m_form->MnuDataPnameClick();
    QCOMPARE(peerReport, QStringLiteral("added 10 updated 0 skipped 0 failure 0 fault 0"));
    QCOMPARE(m_ui->messages, QStringList{QStringLiteral(
                                 "他のプログラムが作成者名データを変更したため、保存できませんでした（編集内容は画面に"
                                 "残っています）。キャンセルで画面を閉じ、開き直してから編集して下さい。")});
    QVERIFY(keptOpen);
    // 5 + 10 = 15: the other program's authors survive and the editor's change is not stored.
    QCOMPARE(all(Catalog::Table::Authors).size(), 15);
}

void TestCatalogCommands::importSaysWhatWasNotStored_data()
{
    // One MiB of random bytes, filled as 262144 32-bit words from the fixed seed 16, so every run
    // gets the same bytes.
    QByteArray random(1 << 20, Qt::Uninitialized);
    QRandomGenerator generator(16);
    generator.fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("message");
    QTest::newRow("random bytes") << random << 0
                                  << QStringLiteral(
                                         "ファイル「%1」はテキストファイルではないため、読み込みませんでした。");
    // "three,items,only" and "one" have fewer than six fields and are counted as 2 lines not
    // stored; the blank line is not counted, and one row is stored.
    QTest::newRow("lines of fewer than six items")
        << QByteArray("a,b,c,d,e,f\r\nthree,items,only\r\n\r\none\r\n") << 1
        << QStringLiteral("ファイル「%1」の 2 行は項目が 6 つに満たないため登録していません（追加 1 件、更新 0 件）。");
}

void TestCatalogCommands::importSaysWhatWasNotStored()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, stored);
    QFETCH(QString, message);
    QFile f(m_dir->filePath(QStringLiteral("in.txt")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    m_ui->fileAnswers.enqueue(path(QStringLiteral("in.txt")));
    m_form->MnuDataInpClick();
    // %1 in the expected message is the imported file's path.
    QCOMPARE(m_ui->messages, QStringList{message.arg(path(QStringLiteral("in.txt")))});
    QCOMPARE(all(Catalog::Table::Transforms).size(), stored);
}

void TestCatalogCommands::importIntoAReadOnlyCatalogSaysWhy()
{
    SKIP_ON_SERVER("a file's read-only mark");
    writeText(QStringLiteral("in.csv"), QStringLiteral("a,b,作者A,d,e,f\r\n"));
    // The catalog is closed so its file can be marked read-only, then opened again for use.
    m_form->catalog().close();
    const ReadOnlyFile readOnly(m_form->DBFile);
    if (!readOnly.made())
        SKIP_WITHOUT(QStringLiteral("the catalog file cannot be made read-only here"));
    QVERIFY(m_form->catalog().openForUse(m_form->DBFile));
    m_ui->fileAnswers.enqueue(path(QStringLiteral("in.csv")));
    m_form->MnuDataInpClick();
    QCOMPARE(m_ui->messages,
             QStringList{QStringLiteral("データベースに書き込めなかったため、ファイル「") +
                         path(QStringLiteral("in.csv")) +
                         QStringLiteral("」のデータは登録されていません。カタログのファイルは読み取り専用です。")});
    QVERIFY(all(Catalog::Table::Transforms).isEmpty());
    // Closed before readOnly leaves scope.
    m_form->catalog().close();
}

void TestCatalogCommands::duplicateRuleOutsideZeroToTwoSkips_data()
{
    QTest::addColumn<int>("rule");
    // Rules above 2, below 0 and at the int limit are each tried.
    QTest::newRow("3") << 3;
    QTest::newRow("-1") << -1;
    QTest::newRow("2147483647") << 2147483647;
}

void TestCatalogCommands::duplicateRuleOutsideZeroToTwoSkips()
{
    QFETCH(int, rule);
    QVERIFY(m_form->catalog().exec(
        Catalog::insertGaihen(1, {QStringLiteral("寸法線"), QStringLiteral("old.bat"), QStringLiteral("作者A")})));
    writeText(QStringLiteral("in.csv"), QStringLiteral("寸法線,new.bat,作者A,,,\r\n別名,c.bat,作者A,,,\r\n"));
    m_form->JwSw1 = rule;
    m_ui->fileAnswers.enqueue(path(QStringLiteral("in.csv")));
    m_form->MnuDataInpClick();
    const QVector<QStringList> rows = all(Catalog::Table::Transforms);
    QCOMPARE(rows.size(), 2);
    // The registered row keeps old.bat and the new name is still added, as under the default rule.
    QCOMPARE(rows.at(0).at(2), QStringLiteral("old.bat"));
    QCOMPARE(rows.at(1).at(1), QStringLiteral("別名"));
}

QTEST_MAIN(TestCatalogCommands)
#include "tst_catalogcommands.moc"

// Tests of catalog text files: the line reader and writer, import by the duplicate rule, export, and the
// failures that must not pass as success.
#include "CatalogFixture.h"
#include "catalog/CatalogBulk.h"
#include "catalog/CatalogText.h"
#include "catalog/CatalogTransfer.h"
#include "catalog/NameSet.h"
#include "catalog/SqliteLink.h"
#include "common/TextFile.h"
#include "common/UnitFunc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#ifndef Q_OS_WIN
#include <csignal>
#include <sys/resource.h>
#endif

// Each test function, and each data row, gets a fresh CatalogFixture from init. Tests marked
// SKIP_ON_SERVER run only on SQLite; the others check the same results on both engines, and
// TestEngine::onServer chooses between them where the SQL must differ.
class TestTransfer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void parseLine_data();
    void parseLine();
    void parseLineAgreesWithSplitComma();
    void longLinesAndTagFieldsAreCapped();
    void fileNameRules();
    void exportFileNameKeepsTheTypedExtension_data();
    void exportFileNameKeepsTheTypedExtension();
    void exportWritesQuotedFieldsInCodePage932();
    void exportOfAnEmptyCatalogIsAnEmptyFile();
    void txtAndCsvImportToTheSameRows();
    void apostropheInBatchPathSurvivesTheRoundTrip();
    void duplicateRule_data();
    void duplicateRule();
    void updateRuleChangesEveryRowOfTheNameAndLastLineWins();
    void authorsAndTagsComeFirstAndNumbersFollowTheHighest();
    void numbersUsedUpStopTheImport();
    void truncatedFileKeepsTheWholeLines();
    void missingFileIsReported();
    void crOnlyFileImportsEveryLine();
    void textInANumberColumnDoesNotStopTheImport();
    void binaryFileStoresNothing();
    void shortLinesAreCountedAsSkipped();
    void largeImportStoresEveryRowOfEachTable();
    void rowRefusedInALargeImportKeepsNothing();
    void bulkRowsKeepEveryCharacter();
    void readOnlyTargetKeepsTheOldFile();
    void failedWriteKeepsTheOldFile();
    void programAndDriverShareOneSqlite();
    void bothPathsStoreAndWriteTheSameRows_data();
    void bothPathsStoreAndWriteTheSameRows();
    void nameSetTellsKeysApart();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);
    int count(const QString &table);
    CatalogFixture *m_fx = nullptr;
};

void TestTransfer::init()
{
    m_fx = new CatalogFixture;
}

void TestTransfer::cleanup()
{
    delete m_fx;
}

// Writes the bytes unchanged into the fixture's folder, so the caller picks the encoding
// (TextFile::encode or raw bytes). A failed open or a short write ends the whole run through
// qFatal rather than failing one test.
QString TestTransfer::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_fx->dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Row count of a table, as returned by the fixture's all().
int TestTransfer::count(const QString &table)
{
    return static_cast<int>(m_fx->all(table).size());
}

void TestTransfer::parseLine_data()
{
    // Rules these rows pin down: outside quotes, commas, tabs and blanks all separate items, and a
    // blank next to a comma adds no empty item. Quotes group characters and are removed, and a
    // doubled quote inside them gives one quote. An unclosed quote runs to the end of the line. A
    // trailing separator adds one empty item, and a line of blanks gives no items at all.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("six unquoted") << QStringLiteral("a,b,c,d,e,f") << QStringList{"a", "b", "c", "d", "e", "f"};
    QTest::newRow("quoted comma") << QStringLiteral("\"a,b\",c") << QStringList{"a,b", "c"};
    QTest::newRow("tab") << QStringLiteral("\"a\"\t\"b\"\t\"\"") << QStringList{"a", "b", ""};
    QTest::newRow("blank separates") << QStringLiteral("a b , c") << QStringList{"a", "b", "c"};
    QTest::newRow("two commas") << QStringLiteral("a,,b") << QStringList{"a", "", "b"};
    QTest::newRow("trailing comma") << QStringLiteral("a,") << QStringList{"a", ""};
    QTest::newRow("doubled quote") << QStringLiteral("\"say \"\"hi\"\"\"") << QStringList{"say \"hi\""};
    QTest::newRow("unclosed quote") << QStringLiteral("\"a,b") << QStringList{"a,b"};
    QTest::newRow("only blanks") << QStringLiteral(" \t ") << QStringList{};
}

void TestTransfer::parseLine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, items);
    QCOMPARE(CatalogText::parseLine(line), items);
}

void TestTransfer::parseLineAgreesWithSplitComma()
{
    // Lines drawn from the characters that matter to the rule, read by both readers of comma text.
    const QString alphabet = QStringLiteral("a,\" \t\x01漢");
    // The seed is fixed so a failing line can be reproduced. The alphabet holds seven characters:
    // a, comma, quote, space, tab, a control character and a kanji. SplitComma is given the same
    // MaxItems cap, so the two readers must agree on the cut too.
    QRandomGenerator random(9);
    for (int n = 0; n < 20000; ++n) {
        QString line;
        // bounded(12) yields 0 to 11, so empty lines are among the cases.
        const int length = static_cast<int>(random.bounded(12));
        for (int i = 0; i < length; ++i)
            line += alphabet.at(static_cast<int>(random.bounded(alphabet.size())));
        QStringList expected;
        SplitComma(line, expected, CatalogText::MaxItems);
        QCOMPARE(CatalogText::parseLine(line), expected);
    }
}

void TestTransfer::longLinesAndTagFieldsAreCapped()
{
    QStringList many;
    for (int i = 0; i < 250; ++i)
        many.append(QString::number(i));
    // 250 comma-separated items are cut to MaxItems.
    QCOMPARE(CatalogText::parseLine(many.join(u',')).size(), CatalogText::MaxItems);
    QStringList tags;
    for (int i = 0; i < 1200; ++i)
        tags.append(QStringLiteral("t%1").arg(i));
    const QStringList kept = CatalogText::parseTags(tags.join(u','));
    QCOMPARE(kept.size(), CatalogText::MaxTags);
    // Tags are kept in their order from the start. The last kept tag is t999, so MaxTags is 1000
    // (t0 to t999), which matches the tag count checked below.
    QCOMPARE(kept.constLast(), QStringLiteral("t999"));

    // The line itself is imported with its whole tag text; only the first 1000 tags are registered.
    const QString line = QStringLiteral("名前,b,作者,e,u,\"") + tags.join(u',') + many.join(u',') + u'"';
    const QString path = writeFile(QStringLiteral("long.csv"), TextFile::encode(line + QStringLiteral("\r\n")));
    const ImportReport r = importCatalogFile(m_fx->db, path, DuplicateRule::Skip);
    QCOMPARE(r.failure, ImportReport::Failure::None);
    QCOMPARE(r.added, 1);
    QCOMPARE(count(QStringLiteral("tags")), 1000);
    QVERIFY(m_fx->all(QStringLiteral("gaihen")).at(0).at(6).startsWith(tags.join(u',')));
}

void TestTransfer::fileNameRules()
{
    using CatalogText::Format;
    // The extension decides the format without regard to letter case: .txt means tab, .csv means
    // comma, and anything else, or no extension, means None.
    QCOMPARE(CatalogText::formatOf(QStringLiteral("/x/a.TXT")), Format::Tab);
    QCOMPARE(CatalogText::formatOf(QStringLiteral("/x/a.Csv")), Format::Comma);
    QCOMPARE(CatalogText::formatOf(QStringLiteral("/x/a.tsv")), Format::None);
    QCOMPARE(CatalogText::formatOf(QStringLiteral("/x/a")), Format::None);
}

void TestTransfer::exportFileNameKeepsTheTypedExtension_data()
{
    // Expected results of exportFileName: a name without an extension gets the chosen filter's
    // extension (first filter .txt, second .csv). A typed .txt or .csv is kept whichever filter is
    // chosen, and the filter's extension that the dialog added after it is dropped. Any other
    // extension is kept, together with a filter extension added after it. A dot in the folder name
    // does not count as an extension.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("firstFilter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none, first filter") << "/x/a" << true << "/x/a.txt";
    QTest::newRow("none, second filter") << "/x/a" << false << "/x/a.csv";
    QTest::newRow("typed csv, first filter") << "/x/出力 テスト.csv" << true << "/x/出力 テスト.csv";
    QTest::newRow("typed txt, second filter") << "/x/a.txt" << false << "/x/a.txt";
    QTest::newRow("dialog appended txt") << "/x/出力 テスト.csv.txt" << true << "/x/出力 テスト.csv";
    QTest::newRow("dialog appended csv") << "/x/a.TXT.csv" << false << "/x/a.TXT";
    QTest::newRow("other extension") << "/x/a.dat" << false << "/x/a.dat";
    QTest::newRow("other extension, then txt") << "/x/a.dat.txt" << true << "/x/a.dat.txt";
    QTest::newRow("dot in the folder") << "/x.csv/a" << true << "/x.csv/a.txt";
}

void TestTransfer::exportFileNameKeepsTheTypedExtension()
{
    QFETCH(QString, chosen);
    QFETCH(bool, firstFilter);
    QFETCH(QString, expected);
    QCOMPARE(CatalogText::exportFileName(chosen, firstFilter), expected);
}

void TestTransfer::exportWritesQuotedFieldsInCodePage932()
{
    // The double quote inside the name is dropped on export rather than doubled, so 寸法"線 is
    // written as 寸法線. The comma in the tag text is kept inside the quotes.
    m_fx->addGaihen(1, {QStringLiteral("寸法\"線"),
                        QStringLiteral("C:\\jww\\a.bat"),
                        QStringLiteral("作者A"),
                        {},
                        {},
                        QStringLiteral("a,b")});
    m_fx->addGaihen(2, {QStringLiteral("空")});
    const QString txt = m_fx->dir.filePath(QStringLiteral("out.txt"));
    QCOMPARE(exportCatalogFile(m_fx->db, txt, CatalogText::Format::Tab).failure, ExportReport::Failure::None);
    QFile f(txt);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Each field is quoted, empty ones as "", separated by tabs, with CR LF after every row.
    // Transform 2 has only a name, so it gets five empty quoted fields.
    const QByteArray expected =
        TextFile::encode(QStringLiteral("\"寸法線\"\t\"C:\\jww\\a.bat\"\t\"作者A\"\t\"\"\t\"\"\t\"a,b\"\r\n"
                                        "\"空\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\r\n"));
    QCOMPARE(f.readAll(), expected);
    const QString csv = m_fx->dir.filePath(QStringLiteral("out.csv"));
    QCOMPARE(exportCatalogFile(m_fx->db, csv, CatalogText::Format::Comma).failure, ExportReport::Failure::None);
    QStringList lines;
    // readLines decodes the file back into lines, so lines.at(1) is the second transform's row in
    // comma form.
    QVERIFY(TextFile::readLines(csv, lines));
    QCOMPARE(lines.at(1), QStringLiteral("\"空\",\"\",\"\",\"\",\"\",\"\""));
}

void TestTransfer::exportOfAnEmptyCatalogIsAnEmptyFile()
{
    const QString path = writeFile(QStringLiteral("old.csv"), "old contents\r\n");
    // The catalog is empty, yet the export still replaces the old file, leaving zero bytes rather
    // than the old contents.
    QCOMPARE(exportCatalogFile(m_fx->db, path, CatalogText::Format::Comma).failure, ExportReport::Failure::None);
    QCOMPARE(QFileInfo(path).size(), 0);
}

void TestTransfer::txtAndCsvImportToTheSameRows()
{
    // Numbers 4 and 6 come back as 1 and 2 in an empty catalog. The import also registers the
    // author as maker 1 with an empty URL, and splits "a,b" into tags 1 and 2.
    m_fx->addGaihen(4, {QStringLiteral("寸法線"), QStringLiteral("C:\\jww\\a.bat"), QStringLiteral("作者A"),
                        QStringLiteral("説明 あり"), QStringLiteral("http://a"), QStringLiteral("a,b")});
    m_fx->addGaihen(6, {QStringLiteral("名前だけ")});
    const QString txt = m_fx->dir.filePath(QStringLiteral("t.txt"));
    const QString csv = m_fx->dir.filePath(QStringLiteral("t.csv"));
    QCOMPARE(exportCatalogFile(m_fx->db, txt, CatalogText::Format::Tab).failure, ExportReport::Failure::None);
    QCOMPARE(exportCatalogFile(m_fx->db, csv, CatalogText::Format::Comma).failure, ExportReport::Failure::None);
    QVector<QVector<QStringList>> results;
    for (const QString &file : {txt, csv}) {
        // A fresh catalog on each pass, so both formats start numbering from 1 and their rows can
        // be compared as they are.
        CatalogFixture empty;
        const ImportReport r = importCatalogFile(empty.db, file, DuplicateRule::Skip);
        QCOMPARE(r.failure, ImportReport::Failure::None);
        QCOMPARE(r.added, 2);
        results.append(empty.all(QStringLiteral("gaihen")));
        QCOMPARE(empty.all(QStringLiteral("maker")), (QVector<QStringList>{{"1", "作者A", ""}}));
        QCOMPARE(empty.all(QStringLiteral("tags")), (QVector<QStringList>{{"1", "a"}, {"2", "b"}}));
    }
    QCOMPARE(results.at(0), results.at(1));
    QCOMPARE(results.at(0).at(0),
             (QStringList{"1", "寸法線", "C:\\jww\\a.bat", "作者A", "説明 あり", "http://a", "a,b"}));
    QCOMPARE(results.at(0).at(1), (QStringList{"2", "名前だけ", "", "", "", "", ""}));
}

void TestTransfer::apostropheInBatchPathSurvivesTheRoundTrip()
{
    // The batch-file path names a file, so it keeps its apostrophe; the other fields stay cleaned of it.
    m_fx->addGaihen(1, {QStringLiteral("it's"),
                        QStringLiteral("C:\\jww\\it's.bat"),
                        QStringLiteral("O'Neil"),
                        {},
                        {},
                        QStringLiteral("a'b")});
    const QString csv = m_fx->dir.filePath(QStringLiteral("q.csv"));
    QCOMPARE(exportCatalogFile(m_fx->db, csv, CatalogText::Format::Comma).failure, ExportReport::Failure::None);
    QStringList lines;
    QVERIFY(TextFile::readLines(csv, lines));
    // The exported line already lacks the apostrophes in the name, author and tags, while the
    // batch path keeps its own; importing that line stores the same texts.
    QCOMPARE(lines, QStringList{QStringLiteral("\"its\",\"C:\\jww\\it's.bat\",\"ONeil\",\"\",\"\",\"ab\"")});
    CatalogFixture empty;
    QCOMPARE(importCatalogFile(empty.db, csv, DuplicateRule::Skip).added, 1);
    QCOMPARE(empty.all(QStringLiteral("gaihen")).at(0),
             (QStringList{"1", "its", "C:\\jww\\it's.bat", "ONeil", "", "", "ab"}));
}

void TestTransfer::duplicateRule_data()
{
    // The rule is cast to DuplicateRule: 0 Skip, 1 Add, 2 Update. Row counts: Skip keeps row 1 and
    // adds the line without an author (2); Add also adds the duplicate (3); Update rewrites row 1
    // and adds the authorless line (2).
    QTest::addColumn<int>("rule");
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<QString>("bfileOfFirst");
    // The file: a line with author and name, and one without author (never a duplicate).
    QTest::newRow("0 skips") << 0 << 2 << QStringLiteral("old.bat");
    QTest::newRow("1 adds") << 1 << 3 << QStringLiteral("old.bat");
    QTest::newRow("2 updates") << 2 << 2 << QStringLiteral("new.bat");
}

void TestTransfer::duplicateRule()
{
    QFETCH(int, rule);
    QFETCH(int, rowsAfter);
    QFETCH(QString, bfileOfFirst);
    m_fx->addGaihen(1, {QStringLiteral("寸法線"),
                        QStringLiteral("old.bat"),
                        QStringLiteral("作者A"),
                        QStringLiteral("古い"),
                        {},
                        QStringLiteral("x")});
    const QString path =
        writeFile(QStringLiteral("d.csv"), TextFile::encode(QStringLiteral("寸法線,new.bat,作者A,新しい,http://n,y\r\n"
                                                                           "\r\n"
                                                                           "無名,c.bat,\"\",,,\r\n"
                                                                           "five,items,only,here,x\r\n")));
    // The file has four lines: a duplicate, a blank line, a line whose author is empty, and a line
    // of five items. linesDone counts all four, the blank and the short one included.
    const ImportReport r = importCatalogFile(m_fx->db, path, static_cast<DuplicateRule>(rule));
    QCOMPARE(r.failure, ImportReport::Failure::None);
    QCOMPARE(r.linesDone, 4);
    QCOMPARE(count(QStringLiteral("gaihen")), rowsAfter);
    const QStringList first = m_fx->db.read({QStringLiteral("SELECT * FROM gaihen ORDER BY N;"), {}}).value().at(0);
    QCOMPARE(first.at(0), QStringLiteral("1"));
    QCOMPARE(first.at(2), bfileOfFirst);
    if (rule == 2)
        QCOMPARE(first, (QStringList{"1", "寸法線", "new.bat", "作者A", "新しい", "http://n", "y"}));
    // The tag of a skipped line is registered all the same.
    QCOMPARE(m_fx->all(QStringLiteral("tags")), (QVector<QStringList>{{"1", "y"}}));
}

// Rule 2 updates every row that holds the line's author and name: rows stored twice, rows the same import added,
// each line in turn (the last wins); lines without an author are never duplicates. The rows are those that one
// UPDATE by author and name per line gives, on both engines.
void TestTransfer::updateRuleChangesEveryRowOfTheNameAndLastLineWins()
{
    m_fx->addGaihen(1, {"寸法線", "old1.bat", "作者A", "e1", "u1", "t1"});
    m_fx->addGaihen(2, {"寸法線", "old2.bat", "作者A", "e2", {}, "t2"});
    m_fx->addGaihen(3, {"別", "b.bat", "作者B", "e", "u", "t"});
    m_fx->addGaihen(4, {"寸法線", "x.bat", {}, "e", "u", "t"});
    m_fx->addGaihen(5, {"寸法線", "y.bat", "作者B", "e", "u", "t"});
    const QString path =
        writeFile(QStringLiteral("u.csv"), TextFile::encode(QStringLiteral("寸法線,new.bat,作者A,新しい,,y\r\n"
                                                                           "新規,n.bat,作者C,e,u,t\r\n"
                                                                           "新規,n2.bat,作者C,e2,u2,t2\r\n"
                                                                           "寸法線,last.bat,作者A,最後,http://l,z\r\n"
                                                                           "別,,作者B,,,\r\n"
                                                                           "寸法線,c.bat,,e,u,t\r\n")));
    const ImportReport r = importCatalogFile(m_fx->db, path, DuplicateRule::Update);
    QCOMPARE(r.failure, ImportReport::Failure::None);
    QCOMPARE(r.added, 2);
    QCOMPARE(r.updated, 4);
    const QVector<QStringList> rows = m_fx->db.read({QStringLiteral("SELECT * FROM gaihen ORDER BY N;"), {}}).value();
    const QVector<QStringList> expected = {
        {"1", "寸法線", "last.bat", "作者A", "最後", "http://l", "z"},
        {"2", "寸法線", "last.bat", "作者A", "最後", "http://l", "z"},
        {"3", "別", "", "作者B", "", "", ""},
        {"4", "寸法線", "x.bat", "", "e", "u", "t"},
        {"5", "寸法線", "y.bat", "作者B", "e", "u", "t"},
        {"6", "新規", "n2.bat", "作者C", "e2", "u2", "t2"},
        {"7", "寸法線", "c.bat", "", "e", "u", "t"},
    };
    QCOMPARE(rows, expected);
    // Empty fields are stored as NULL.
    const QVector<QStringList> nulls =
        m_fx->db
            .read({QStringLiteral("SELECT N FROM gaihen WHERE BFILE IS NULL AND EXP IS NULL AND URL IS NULL AND "
                                  "TAG IS NULL ORDER BY N;"),
                   {}})
            .value();
    // Only row 3, rewritten by a line with empty path, explanation, URL and tags, has all four
    // fields NULL. read() shows those NULLs as empty strings, which is why the filter is run in
    // SQL.
    QCOMPARE(nulls, (QVector<QStringList>{{"3"}}));
}

void TestTransfer::authorsAndTagsComeFirstAndNumbersFollowTheHighest()
{
    // Each table goes on from its own highest number: maker from 7 gives 8, tags from 40 give 41
    // and 42, and transforms from 90 give 91 and 92. The two lines end with CR LF and LF alone,
    // and both are read.
    m_fx->addAuthor(7, QStringLiteral("作者A"));
    m_fx->addTag(40, QStringLiteral("外部"));
    m_fx->addGaihen(90, {QStringLiteral("既存")});
    const QString path =
        writeFile(QStringLiteral("n.txt"), TextFile::encode(QStringLiteral("\"a\"\t\"\"\t\"作者B\"\t\"\"\t\"\"\t"
                                                                           "\"外部 変形\"\r\n"
                                                                           "\"b\"\t\"\"\t\"作者A\"\t\"\"\t\"\"\t"
                                                                           "\"変形,新\"\n")));
    const ImportReport r = importCatalogFile(m_fx->db, path, DuplicateRule::Skip);
    QCOMPARE(r.added, 2);
    QCOMPARE(m_fx->all(QStringLiteral("maker")), (QVector<QStringList>{{"7", "作者A", ""}, {"8", "作者B", ""}}));
    // "外部 変形" splits at the blank into an existing tag and 変形, and "変形,新" adds only 新; the
    // transform keeps its tag text unsplit.
    QCOMPARE(m_fx->all(QStringLiteral("tags")), (QVector<QStringList>{{"40", "外部"}, {"41", "変形"}, {"42", "新"}}));
    const QVector<QStringList> g = m_fx->all(QStringLiteral("gaihen"));
    QCOMPARE(g.at(1).at(0), QStringLiteral("91"));
    QCOMPARE(g.at(1).at(6), QStringLiteral("外部 変形"));
    QCOMPARE(g.at(2).at(0), QStringLiteral("92"));
}

void TestTransfer::numbersUsedUpStopTheImport()
{
    m_fx->addGaihen(1, {QStringLiteral("a")});
    // 2147483647 is the largest int, so the next transform number would overflow. The import stops
    // before storing anything, not even the new author p, and reports no lines done.
    m_fx->addGaihen(2147483647, {QStringLiteral("last")});
    const QString path = writeFile(QStringLiteral("x.csv"), "n,b,p,e,u,t\r\n");
    const ImportReport r = importCatalogFile(m_fx->db, path, DuplicateRule::Add);
    QCOMPARE(r.failure, ImportReport::Failure::NumbersUsedUp);
    QCOMPARE(r.linesDone, 0);
    QCOMPARE(count(QStringLiteral("gaihen")), 2);
    QCOMPARE(count(QStringLiteral("maker")), 0);
}

void TestTransfer::truncatedFileKeepsTheWholeLines()
{
    QByteArray bytes;
    for (int i = 0; i < 3; ++i)
        bytes += TextFile::encode(QStringLiteral("\"名%1\",\"b\",\"作者\",\"\",\"\",\"t\"\r\n").arg(i));
    // The file ends inside an open quote with no line end. The three whole lines before it are
    // stored, and the report says Truncated with linesDone 3 rather than passing as success.
    bytes += TextFile::encode(QStringLiteral("\"名3\",\"C:\\jww\\途中"));
    const QString path = writeFile(QStringLiteral("cut.csv"), bytes);
    const ImportReport r = importCatalogFile(m_fx->db, path, DuplicateRule::Skip);
    QCOMPARE(r.failure, ImportReport::Failure::Truncated);
    QCOMPARE(r.linesDone, 3);
    QCOMPARE(count(QStringLiteral("gaihen")), 3);

    // A last line without its line end that is whole is imported as usual.
    const QString whole = writeFile(QStringLiteral("whole.csv"), "x,b,p,e,u,t");
    const ImportReport w = importCatalogFile(m_fx->db, whole, DuplicateRule::Skip);
    QCOMPARE(w.failure, ImportReport::Failure::None);
    QCOMPARE(w.added, 1);
}

void TestTransfer::missingFileIsReported()
{
    // A file that does not exist gives the Open failure with no lines read.
    const ImportReport r =
        importCatalogFile(m_fx->db, m_fx->dir.filePath(QStringLiteral("none.csv")), DuplicateRule::Skip);
    QCOMPARE(r.failure, ImportReport::Failure::Open);
    QCOMPARE(r.linesDone, 0);
}

void TestTransfer::crOnlyFileImportsEveryLine()
{
    QStringList lines;
    for (int i = 0; i < 1000; ++i)
        lines.append(QStringLiteral("\"名%1\",\"b\",\"作者\",\"\",\"\",\"t\"").arg(i));
    // The lines are separated by CR alone, with one after the last line too; all 1000 must come in
    // as separate rows.
    const QString path = writeFile(QStringLiteral("mac.csv"), TextFile::encode(lines.join(u'\r') + u'\r'));
    const ImportReport r = importCatalogFile(m_fx->db, path, DuplicateRule::Skip);
    QCOMPARE(r.failure, ImportReport::Failure::None);
    QCOMPARE(r.added, 1000);
    QCOMPARE(count(QStringLiteral("gaihen")), 1000);
}

void TestTransfer::textInANumberColumnDoesNotStopTheImport()
{
    SKIP_ON_SERVER("a server's N holds numbers only");
    // A catalog edited by hand: texts where numbers belong, above every number in SQLite's order.
    m_fx->run({QStringLiteral("INSERT INTO gaihen ( N, GNAME) VALUES (?,?);"), {QStringLiteral("abc"), "文字"}});
    m_fx->run({QStringLiteral("INSERT INTO maker ( N, PNAME) VALUES (?,?);"), {QStringLiteral("x"), "作者X"}});
    m_fx->run({QStringLiteral("INSERT INTO tags ( N, T) VALUES (?,?);"), {QStringLiteral("y"), "y"}});
    m_fx->addGaihen(5, {QStringLiteral("五")});
    // Both lines are new. The transforms are numbered 6 and 7 after 5, with the text N of "abc"
    // ignored; the author and the tag get number 1, since the only rows already in those tables
    // have text numbers.
    const QString path = writeFile(QStringLiteral("n.csv"), TextFile::encode(QStringLiteral("a,b,作者A,e,u,新\r\n"
                                                                                            "c,d,作者A,e,u,新\r\n")));
    const ImportReport r = importCatalogFile(m_fx->db, path, DuplicateRule::Skip);
    QCOMPARE(r.failure, ImportReport::Failure::None);
    QCOMPARE(r.added, 2);
    const QVector<QStringList> numbers =
        m_fx->db.read({QStringLiteral("SELECT N FROM gaihen WHERE N <> 'abc' ORDER BY N;"), {}}).value();
    QCOMPARE(numbers, (QVector<QStringList>{{"5"}, {"6"}, {"7"}}));
    QCOMPARE(m_fx->all(QStringLiteral("maker")).at(1), (QStringList{"1", "作者A", ""}));
    QCOMPARE(m_fx->all(QStringLiteral("tags")).at(1), (QStringList{"1", "新"}));
}

void TestTransfer::binaryFileStoresNothing()
{
    QByteArray bytes(1 << 20, Qt::Uninitialized);
    QRandomGenerator random(16);
    // fillRange fills size/4 quint32 values, which covers the whole 1 MiB exactly. The fixed seed
    // makes the same bytes on every run, and the import must report NotText with all three tables
    // left empty.
    random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    const ImportReport r =
        importCatalogFile(m_fx->db, writeFile(QStringLiteral("random.txt"), bytes), DuplicateRule::Add);
    QCOMPARE(r.failure, ImportReport::Failure::NotText);
    QCOMPARE(r.added, 0);
    QCOMPARE(count(QStringLiteral("gaihen")), 0);
    QCOMPARE(count(QStringLiteral("maker")), 0);
    QCOMPARE(count(QStringLiteral("tags")), 0);
}

void TestTransfer::shortLinesAreCountedAsSkipped()
{
    // Six lines: two full rows are added, and the five-item line and "one" are counted as skipped
    // (2). The blank line and the line of blanks are not counted as skipped, yet all six count in
    // linesDone.
    const QString path =
        writeFile(QStringLiteral("short.csv"), TextFile::encode(QStringLiteral("a,b,c,d,e,f\r\n"
                                                                               "only,five,items,in,it\r\n"
                                                                               "\r\n"
                                                                               " \t \r\n"
                                                                               "one\r\n"
                                                                               "g,h,i,j,k,l\r\n")));
    const ImportReport r = importCatalogFile(m_fx->db, path, DuplicateRule::Skip);
    QCOMPARE(r.failure, ImportReport::Failure::None);
    QCOMPARE(r.added, 2);
    QCOMPARE(r.skipped, 2);
    QCOMPARE(r.linesDone, 6);
}

// Every line names an author and a tag of its own, so that each table gets far more rows than a server is sent at
// once: the rows of the three tables reach it in turns, and every one must be stored with its number.
void TestTransfer::largeImportStoresEveryRowOfEachTable()
{
    constexpr int lines = 30000;
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("\"名%1\",\"C:\\jww\\g%1.bat\",\"作者%1\",\"説明\",\"\",\"タグ%1,共通\"\r\n").arg(i);
    const QString path = writeFile(QStringLiteral("many.csv"), TextFile::encode(text));
    const ImportReport r = importCatalogFile(m_fx->db, path, DuplicateRule::Skip);
    QCOMPARE(r.failure, ImportReport::Failure::None);
    QCOMPARE(r.added, lines);
    const auto ordered = [&](const QString &table) {
        return m_fx->db.read({QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY N;"), {}}).value();
    };
    const QVector<QStringList> authors = ordered(QStringLiteral("maker"));
    const QVector<QStringList> tags = ordered(QStringLiteral("tags"));
    const QVector<QStringList> transforms = ordered(QStringLiteral("gaihen"));
    QCOMPARE(authors.size(), lines);
    QCOMPARE(tags.size(), lines + 1);
    QCOMPARE(transforms.size(), lines);
    // The first line registers its tag and 共通, every later line its own tag only.
    QCOMPARE(tags.at(1), (QStringList{"2", "共通"}));
    for (int i = 0; i < lines; ++i) {
        const QString n = QString::number(i + 1);
        QCOMPARE(authors.at(i), (QStringList{n, QStringLiteral("作者%1").arg(i), QString()}));
        QCOMPARE(tags.at(i == 0 ? 0 : i + 1),
                 (QStringList{QString::number(i == 0 ? 1 : i + 2), QStringLiteral("タグ%1").arg(i)}));
        QCOMPARE(transforms.at(i),
                 (QStringList{n, QStringLiteral("名%1").arg(i), QStringLiteral("C:\\jww\\g%1.bat").arg(i),
                              QStringLiteral("作者%1").arg(i), QStringLiteral("説明"), QString(),
                              QStringLiteral("タグ%1,共通").arg(i)}));
    }
}

// A row the catalog refuses near the end of a large import: nothing of the import is kept, and the catalog goes on
// working (on a server, the rows sent before the refusal are dropped with the write and no COPY is left open).
void TestTransfer::rowRefusedInALargeImportKeepsNothing()
{
    m_fx->addGaihen(1, {QStringLiteral("既存")});
    // A rule of the catalog's own that the import knows nothing of: no name longer than 20 characters.
    m_fx->run({TestEngine::onServer()
                   ? QStringLiteral("ALTER TABLE gaihen ADD CONSTRAINT short_names CHECK (length(GNAME) <= 20);")
                   : QStringLiteral("CREATE TRIGGER short_names BEFORE INSERT ON gaihen WHEN length(NEW.GNAME) > 20 "
                                    "BEGIN SELECT RAISE(ABORT, 'name too long'); END;"),
               {}});
    constexpr int lines = 20000;
    QStringList good;
    // The good lines cycle through ten authors and ten tags (i % 10). The bad copy puts a name of
    // 30 characters at index 19900, near the end.
    for (int i = 0; i < lines; ++i)
        good.append(QStringLiteral("\"名%1\",\"b.bat\",\"作者%2\",\"\",\"\",\"t%2\"").arg(i).arg(i % 10));
    QStringList bad = good;
    bad[lines - 100] = QStringLiteral("\"%1\",\"b.bat\",\"作者\",\"\",\"\",\"t\"").arg(QString(30, u'長'));
    const QString badPath = writeFile(QStringLiteral("bad.csv"), TextFile::encode(bad.join(QStringLiteral("\r\n"))));
    const ImportReport refused = importCatalogFile(m_fx->db, badPath, DuplicateRule::Skip);
    // A Database failure leaves only the row that was there before: no transform, author or tag
    // from the refused import is kept.
    QCOMPARE(refused.failure, ImportReport::Failure::Database);
    QCOMPARE(count(QStringLiteral("gaihen")), 1);
    QCOMPARE(count(QStringLiteral("maker")), 0);
    QCOMPARE(count(QStringLiteral("tags")), 0);

    const QString goodPath = writeFile(QStringLiteral("good.csv"), TextFile::encode(good.join(QStringLiteral("\r\n"))));
    // The good file then imports in full into the same catalog, which shows the refusal left it
    // usable; its ten authors are the only ones.
    const ImportReport stored = importCatalogFile(m_fx->db, goodPath, DuplicateRule::Skip);
    QCOMPARE(stored.failure, ImportReport::Failure::None);
    QCOMPARE(stored.added, lines);
    QCOMPARE(count(QStringLiteral("gaihen")), lines + 1);
    QCOMPARE(count(QStringLiteral("maker")), 10);
}

// The bulk statements store texts as they are: a server's COPY stream escapes backslashes, tabs and line ends, and a
// text longer than one piece of the stream arrives whole.
void TestTransfer::bulkRowsKeepEveryCharacter()
{
    // The texts cover backslashes (single, doubled and trailing), a tab, LF and CR LF, the two
    // characters backslash and N, and a 300000-character text ending in a backslash.
    QStringList texts = {QStringLiteral("a\\b\\\\c"), QStringLiteral("tab\there"),    QStringLiteral("line\nend\r\n"),
                         QStringLiteral("\\N"),       QString(300000, u'長') + u'\\', QStringLiteral("末尾\\")};
    QStringList stored = texts;
    if (TestEngine::onServer()) {
        // A lone surrogate is no character: the server gets what QString::toUtf8 makes of it.
        texts.append(QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y"));
        stored.append(QStringLiteral("x?y"));
    }
    {
        // Rows go through CatalogBulk inside a Write. finish() is called before commit(), and any
        // false result fails the test. The braces end both objects before the tags are read back.
        Catalog::Write write(m_fx->db);
        QVERIFY(write.begin());
        CatalogBulk bulk(m_fx->db);
        for (int i = 0; i < texts.size(); ++i)
            QVERIFY(bulk.run(CatalogBulk::Statement::InsertTag, {i + 1, texts.at(i)}));
        QVERIFY(bulk.finish());
        QVERIFY(write.commit());
    }
    // Reads column T by name, in number order, so each text must come back in the position it was
    // inserted.
    const CatalogResult<QStringList> t =
        m_fx->db.column({QStringLiteral("SELECT T FROM tags ORDER BY N;"), {}}, QStringLiteral("T"));
    QVERIFY(t.ok());
    QCOMPARE(t.value(), stored);
}

void TestTransfer::readOnlyTargetKeepsTheOldFile()
{
    m_fx->addGaihen(1, {QStringLiteral("a")});
    const QString path = writeFile(QStringLiteral("ro.csv"), "old\r\n");
    // Only read permission is left. If the file is still writable, as it is for the superuser,
    // chattr +i is tried; if that fails the test is skipped. The flag is removed right after the
    // export so the fixture can delete the folder.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // The superuser writes through permissions: make the file immutable instead where that is possible.
    bool immutable = false;
    if (QFileInfo(path).isWritable()) {
        immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
        if (!immutable)
            SKIP_WITHOUT(QStringLiteral("the file cannot be made read-only for this user"));
    }
    const ExportReport report = exportCatalogFile(m_fx->db, path, CatalogText::Format::Comma);
    if (immutable)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
    // The export must report a File failure with a non-empty error text and leave the old bytes
    // untouched.
    QCOMPARE(report.failure, ExportReport::Failure::File);
    QVERIFY(!report.fileError.isEmpty());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old\r\n"));
}

void TestTransfer::failedWriteKeepsTheOldFile()
{
    QVector<SqlStatement> rows;
    // 200 rows make the export far longer than the 1000-byte limit set below.
    for (int i = 1; i <= 200; ++i)
        rows.append(Catalog::insertGaihen(i, {QStringLiteral("外部変形%1").arg(i), QStringLiteral("C:\\jww\\g.bat")}));
    QVERIFY(m_fx->db.execAll(rows));
    const QString path = writeFile(QStringLiteral("full.txt"), "old\r\n");
    SKIP_ON_SERVER("the count of files includes the catalog file");
#ifdef Q_OS_WIN
    QSKIP("Windows has no file size limit to stand in for a full disk");
#else
    // A file size limit stands in for a full disk: the write stops part way.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    const ExportReport report = exportCatalogFile(m_fx->db, path, CatalogText::Format::Tab);
    setrlimit(RLIMIT_FSIZE, &old);
    QCOMPARE(report.failure, ExportReport::Failure::File);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old\r\n"));
    // No extra file remains in the folder after the failed write.
    QCOMPARE(QDir(m_fx->dir.path()).entryList(QDir::Files).size(), 2); // the catalog and the old file only
#endif
}

void TestTransfer::programAndDriverShareOneSqlite()
{
    SKIP_ON_SERVER("SQLite's library only");
    // Debian's Qt driver and the program both use the system's libsqlite3, so the bulk statements take SQLite's
    // own interface; a build that linked another SQLite would fall back to Qt SQL.
    const CatalogBulk bulk(m_fx->db);
    // direct() reports that the bulk statements use SQLite's own interface rather than Qt SQL.
    QVERIFY2(bulk.direct(), "the program and Qt's SQLite driver do not use one SQLite library");
}

namespace {
// A catalog edited by hand: untyped columns, so that values keep the type they were given (integers, reals, blobs),
// and texts that are not valid UTF-8 or hold a lone surrogate; and enough transforms that an export is written in
// more than one piece.
void writeHandEditedCatalog(const QString &file)
{
    Catalog db(QStringLiteral("hand-edited"));
    if (!db.open(file))
        qFatal("cannot create %s", qPrintable(file));
    const QByteArray notUtf8("\xE6\xFF\x41\xC0\x80\xF8\x88\x80\x80\x80");
    // Only N has a type, so SQLite keeps each bound value as given. Author 2 is the integer 7,
    // author 3 a blob, and author 4 text cast from the invalid bytes. Tag 2 is the real 1.5.
    // Transform 2 has reals, integers and a blob in its fields. Transform 3 has a name cast from
    // the invalid bytes, a lone surrogate in its path, its author as a blob and an explanation
    // starting with U+FEFF.
    QVector<SqlStatement> rows = {
        {QStringLiteral("CREATE TABLE maker ( N INTEGER NOT NULL UNIQUE, PNAME, URL );"), {}},
        {QStringLiteral("CREATE TABLE tags ( N INTEGER NOT NULL UNIQUE, T );"), {}},
        {QStringLiteral("CREATE TABLE gaihen ( N INTEGER NOT NULL UNIQUE, GNAME, BFILE, PNAME, EXP, URL, TAG );"), {}},
        {QStringLiteral("INSERT INTO maker ( N, PNAME) VALUES (?,?),(?,?),(?,?),(?,CAST(? AS TEXT));"),
         {1, QStringLiteral("作者A"), 2, qint64(7), 3, QStringLiteral("作者B").toUtf8(), 4, notUtf8}},
        {QStringLiteral("INSERT INTO tags ( N, T) VALUES (?,?),(?,?);"), {1, QStringLiteral("a"), 2, 1.5}},
        Catalog::insertGaihen(1, {QStringLiteral("g1"),
                                  QStringLiteral("C:\\it's.bat"),
                                  QStringLiteral("作者A"),
                                  QStringLiteral("say \"q\""),
                                  {},
                                  QStringLiteral("a,b")}),
        {QStringLiteral("INSERT INTO gaihen VALUES (?,?,?,?,?,?,?);"),
         {2, 1.5, qint64(42), qint64(7), 1e100, 0.1, QStringLiteral("作").toUtf8()}},
        {QStringLiteral("INSERT INTO gaihen VALUES (?,CAST(? AS TEXT),?,?,?,NULL,NULL);"),
         {3, notUtf8, QStringLiteral("a") + QChar(0xD800) + u'b', QStringLiteral("作者B").toUtf8(),
          QStringLiteral("\uFEFFbom")}},
    };
    // Numbers 4 to 13999 add 13996 plain rows, enough for the size check at the end of
    // bothPathsStoreAndWriteTheSameRows.
    for (int n = 4; n < 14000; ++n)
        rows.append(Catalog::insertGaihen(n, {QStringLiteral("追加%1").arg(n),
                                              QStringLiteral("C:\\jww\\g.bat"),
                                              QStringLiteral("作者A"),
                                              QStringLiteral("線を引く"),
                                              {},
                                              {}}));
    if (!db.execAll(rows))
        qFatal("cannot seed %s", qPrintable(file));
}

// What one path produced: the import report, every table's rows, and the bytes of the tab and
// comma exports.
struct PathResult {
    ImportReport report;
    QVector<QVector<QStringList>> tables; // every value as an SQL literal, so that types count too
    QByteArray txt;
    QByteArray csv;
};

// Returns an empty array when the file cannot be opened.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// lines is the path of the file to import. allowDirect picks the bulk path, and the qFatal guards
// against a run that compares a path with itself. The Catalog is scoped so it is closed before the
// exports are read, and allowDirect(true) then restores the direct path for later tests.
PathResult importAndExport(const QString &file, const QString &lines, DuplicateRule rule, bool direct)
{
    SqliteLink::allowDirect(direct);
    PathResult result;
    {
        Catalog db(QStringLiteral("path"));
        if (!db.open(file))
            qFatal("cannot open %s", qPrintable(file));
        if (CatalogBulk(db).direct() != direct)
            qFatal("the bulk statements do not take the path asked for");
        result.report = importCatalogFile(db, lines, rule);
        // quote() makes each value an SQL literal, so the integer 7, the real 1.5, a blob and a
        // text compare unequal even where their text looks alike; rowid order is insertion order.
        for (const char *select : {"SELECT quote(N), quote(PNAME), quote(URL) FROM maker ORDER BY rowid;",
                                   "SELECT quote(N), quote(T) FROM tags ORDER BY rowid;",
                                   "SELECT quote(N), quote(GNAME), quote(BFILE), quote(PNAME), quote(EXP), quote(URL), "
                                   "quote(TAG) FROM gaihen ORDER BY rowid;"})
            result.tables.append(db.read({QString::fromLatin1(select), {}}).value());
        if (exportCatalogFile(db, file + QStringLiteral(".txt"), CatalogText::Format::Tab).failure !=
                ExportReport::Failure::None ||
            exportCatalogFile(db, file + QStringLiteral(".csv"), CatalogText::Format::Comma).failure !=
                ExportReport::Failure::None)
            qFatal("export failed");
    }
    SqliteLink::allowDirect(true);
    result.txt = bytesOf(file + QStringLiteral(".txt"));
    result.csv = bytesOf(file + QStringLiteral(".csv"));
    return result;
}
} // namespace

void TestTransfer::bothPathsStoreAndWriteTheSameRows_data()
{
    // Of the file's lines, g1/作者A and 1.5/7 match stored transforms 1 and 2, and four lines are
    // new. So Skip adds 4, Add adds 6, and Update adds 4 and updates 2.
    QTest::addColumn<int>("rule");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("updated");
    QTest::newRow("0 skips") << 0 << 4 << 0;
    QTest::newRow("1 adds") << 1 << 6 << 0;
    QTest::newRow("2 updates") << 2 << 4 << 2;
}

void TestTransfer::bothPathsStoreAndWriteTheSameRows()
{
    QFETCH(int, rule);
    QFETCH(int, added);
    QFETCH(int, updated);
    SKIP_ON_SERVER("SQLite's two paths, over a file edited by hand");
    const QString seed = m_fx->dir.filePath(QStringLiteral("seed.s3db"));
    writeHandEditedCatalog(seed);
    // A UTF-8 file, so that a field may start with U+FEFF. The second line names the author stored as the integer
    // 7 and the name stored as the real 1.5: a duplicate. The author stored as a blob is registered already.
    const QString lines =
        writeFile(QStringLiteral("in.txt"), "\xEF\xBB\xBF" + QStringLiteral("g1,new.bat,作者A,e,u,a\r\n"
                                                                            "1.5,x.bat,7,e,u,1.5\r\n"
                                                                            "\"外部 変形\",b,作者B,e,u,\"x y\"\r\n"
                                                                            "new,b,作者C,\"say \"\"hi\"\"\",u,t\r\n"
                                                                            "\uFEFFbom,b,作者A,e,u,a\r\n"
                                                                            "five,items,only,here,x\r\n"
                                                                            "\r\n"
                                                                            "ｱｲ,b,作者A,e,u,a")
                                                                 .toUtf8());
    QVector<PathResult> results;
    // Each path works on its own copy of the same seed file, so both start from identical
    // catalogs. The direct path runs first and its results are at index 0.
    for (const bool direct : {true, false}) {
        const QString file = m_fx->dir.filePath(direct ? QStringLiteral("direct.s3db") : QStringLiteral("qt.s3db"));
        QVERIFY(QFile::copy(seed, file));
        results.append(importAndExport(file, lines, static_cast<DuplicateRule>(rule), direct));
    }
    const PathResult &direct = results.at(0);
    const PathResult &viaQt = results.at(1);
    QCOMPARE(direct.report.failure, ImportReport::Failure::None);
    QCOMPARE(direct.report.added, added);
    QCOMPARE(direct.report.updated, updated);
    // The five-item line is the only skipped one; the blank line is not counted.
    QCOMPARE(direct.report.skipped, 1);
    QCOMPARE(direct.tables.at(0).size(), 5); // 作者C is the one new author
    QCOMPARE(direct.tables.at(1).size(), 5); // and x, y, t the new tags
    QCOMPARE(viaQt.report.added, added);
    QCOMPARE(viaQt.report.updated, updated);
    QCOMPARE(viaQt.report.linesDone, direct.report.linesDone);
    QCOMPARE(viaQt.tables, direct.tables);
    QCOMPARE(viaQt.txt, direct.txt);
    QCOMPARE(viaQt.csv, direct.csv);
    QVERIFY(TextFile::decode(direct.txt).size() > 1 << 19); // the export was written in several pieces
}

void TestTransfer::nameSetTellsKeysApart()
{
    // Keys of two parts are told apart by where the split falls: ("ab","c") differs from
    // ("a","bc") and from the single key "abc", and ("","x") differs from ("x",""). Inserting the
    // same pair again leaves the size at 2.
    NameSet pairs;
    pairs.insert(u"ab", u"c");
    pairs.insert(u"", u"x");
    pairs.insert(u"ab", u"c");
    QCOMPARE(pairs.size(), 2);
    QVERIFY(pairs.contains(u"ab", u"c"));
    QVERIFY(!pairs.contains(u"a", u"bc"));
    QVERIFY(!pairs.contains(u"abc"));
    QVERIFY(pairs.contains(u"", u"x"));
    QVERIFY(!pairs.contains(u"x", u""));

    NameSet names;
    // 3 << 20 is 3145728 characters. The key must match whole: the same text one character shorter
    // is not found.
    const QString longer(3 << 20, u'長'); // longer than a block of keys
    names.insert(longer);
    for (int i = 0; i < 100000; ++i)
        names.insert(QStringLiteral("名前%1").arg(i));
    QCOMPARE(names.size(), 100001);
    QVERIFY(names.contains(longer));
    QVERIFY(!names.contains(longer.chopped(1)));
    // Every 997th of the 100000 names is checked, and a number just past the last one inserted is
    // not found.
    for (int i = 0; i < 100000; i += 997)
        QVERIFY(names.contains(QStringLiteral("名前%1").arg(i)));
    QVERIFY(!names.contains(u"名前100000"));
}

// No widgets are used, so the GUI-less main is enough.
QTEST_GUILESS_MAIN(TestTransfer)
#include "tst_transfer.moc"

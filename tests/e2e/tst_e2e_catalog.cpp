// End to end: transforms registered through the windows alone, with real X key strokes into the real program.
#include "E2eFixture.h"
#include "support/Patience.h"

#include "catalog/Catalog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>

namespace {
XSession *g_session = nullptr;

// Sends key strokes to the focused window, e.g. "alt+d", "Return".
void keys(const QStringList &strokes)
{
    QVERIFY(run(QStringLiteral("xdotool"), QStringList{"key", "--delay", "60"} + strokes));
}

void type(const QString &text)
{
    QVERIFY(run(QStringLiteral("xdotool"), {"type", "--delay", "30", text}));
}

QString waitForWindow(const QString &title, int timeoutMs = kPatienceMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        const QString id = E2eFixture::windowsTitled(title).value(0);
        if (!id.isEmpty()) {
            run(QStringLiteral("xdotool"), {"windowactivate", "--sync", id});
            return id;
        }
        QTest::qWait(50);
    }
    return {};
}

QImage screen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// Presses a button's access key and waits until the window has changed and then stayed as it is for a while:
// a button pressed by its key shows itself pressed and clicks only a moment later.
void command(const char *stroke)
{
    const QImage before = screen();
    keys({QString::fromLatin1(stroke)});
    QElapsedTimer t;
    t.start();
    QImage last = before;
    QElapsedTimer still;
    still.start();
    while (t.elapsed() < kPatienceMs) {
        QTest::qWait(20);
        const QImage now = screen();
        if (now != last) {
            last = now;
            still.restart();
        } else if (last != before && still.elapsed() > 250) {
            return;
        }
    }
    QFAIL("the window did not change after the key stroke");
}

bool waitForWindowGone(const QString &title, int timeoutMs = 10000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        if (E2eFixture::windowsTitled(title).isEmpty())
            return true;
        QTest::qWait(50);
    }
    return false;
}

// "N|GNAME|BFILE|PNAME|EXP|URL|TAG" of every transform in a catalog file, by number.
QStringList transforms(const QString &file)
{
    Catalog catalog(QStringLiteral("e2e-check"));
    if (!catalog.open(file))
        return {QStringLiteral("(cannot open)")};
    QStringList out;
    for (const QStringList &row : catalog.read({QStringLiteral("SELECT * FROM gaihen ORDER BY N;"), {}}).value())
        out.append(row.join(u'|'));
    return out;
}
} // namespace

class TestE2eCatalog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void transformsAreRegisteredInTheEditor();
    void exportedRowsComeBackInAnEmptyCatalog();

private:
    QString catalogFile() const { return m_fx->path(QStringLiteral("data/k-rondo.s3db")); }
    // Adds one row holding text in the author or tag editor opened by the data menu's item, and saves.
    void registerInTableEditor(const char *item, const QString &title, const QString &text);
    // Chooses a file in the file dialog the data menu's item opens.
    void fileCommand(const char *item, const QString &title, const QString &file);
    // Types a cell's text at the current cell of the editor and commits it.
    void typeCell(const QString &text);
    std::unique_ptr<E2eFixture> m_fx;
};

void TestE2eCatalog::initTestCase()
{
    QVERIFY2(!qEnvironmentVariable("KRONDO_BIN").isEmpty(), "KRONDO_BIN names the program under test");
    QCOMPARE(g_session->startWindowManager(), QString());
    m_fx = std::make_unique<E2eFixture>(*g_session);
    m_fx->writeSettings({"[Fm1]", "X=0", "Y=0", "W=500", "H=400", "[Fm4]", "X=20", "Y=60", "W=790", "H=300", "[Set]",
                         "DatFile=" + m_fx->path(QStringLiteral("menu.krd"))});
    m_fx->writeCatalog({});
    QStringList menu{"1"};
    menu << E2eFixture::markerBlock();
    m_fx->writeMenu(menu);
    QCOMPARE(m_fx->startProgram(), QString());
}

void TestE2eCatalog::typeCell(const QString &text)
{
    type(text);
    keys({"Return"});
}

void TestE2eCatalog::registerInTableEditor(const char *item, const QString &title, const QString &text)
{
    QVERIFY(!waitForWindow(QStringLiteral("k-rondo")).isEmpty());
    keys({"alt+d", QString::fromLatin1(item)});
    QVERIFY(!waitForWindow(title).isEmpty());
    command("alt+a");
    typeCell(text);
    keys({"alt+y"});
    QVERIFY(waitForWindowGone(title));
}

void TestE2eCatalog::fileCommand(const char *item, const QString &title, const QString &file)
{
    QVERIFY(!waitForWindow(QStringLiteral("k-rondo")).isEmpty());
    keys({"alt+d", QString::fromLatin1(item)});
    QVERIFY(!waitForWindow(title).isEmpty());
    type(file);
    keys({"Return"});
    QVERIFY(waitForWindowGone(title));
}

void TestE2eCatalog::transformsAreRegisteredInTheEditor()
{
    const QString editor = QStringLiteral("外部変形データ");
    registerInTableEditor("p", QStringLiteral("外部変形作成者データ"), QStringLiteral("AuthorA"));
    registerInTableEditor("t", QStringLiteral("タグデータ"), QStringLiteral("line"));
    QVERIFY(!waitForWindow(QStringLiteral("k-rondo")).isEmpty());
    keys({"alt+d", "g"});
    QVERIFY(!waitForWindow(editor).isEmpty());
    const QString bat = m_fx->writeFile(QStringLiteral("g/arc.bat"));
    command("alt+a"); // row 1, numbered 1, its name cell current
    typeCell(QStringLiteral("arc"));
    keys({"Right"});
    typeCell(bat);
    keys({"Right"});
    typeCell(QStringLiteral("AuthorA"));
    keys({"Right", "Right", "Right"});
    typeCell(QStringLiteral("line"));
    command("alt+a"); // writes row 1, then row 2
    typeCell(QStringLiteral("dim"));
    command("alt+u");
    keys({"alt+x"}); // everything is stored: the editor closes without a question
    QVERIFY(waitForWindowGone(editor));
    QCOMPARE(transforms(catalogFile()), (QStringList{QStringLiteral("1|arc|") + bat + QStringLiteral("|AuthorA|||line"),
                                                     QStringLiteral("2|dim|||||")}));
}

void TestE2eCatalog::exportedRowsComeBackInAnEmptyCatalog()
{
    const QStringList registered = transforms(catalogFile());
    QCOMPARE(registered.size(), 2);
    const QString csv = m_fx->path(QStringLiteral("out/list.csv"));
    QDir().mkpath(QFileInfo(csv).path());
    fileCommand("o", QStringLiteral("外部変形ファイル出力"), csv);
    QCOMPARE(E2eFixture::waitForLines(csv, 2, kPatienceMs).size(), 2);

    m_fx->stopProgram();
    QVERIFY(QFile::remove(catalogFile()));
    QCOMPARE(m_fx->startProgram(), QString());
    QVERIFY(transforms(catalogFile()).isEmpty());
    fileCommand("i", QStringLiteral("外部変形ファイル入力"), csv);
    QElapsedTimer t;
    t.start();
    while (transforms(catalogFile()) != registered && t.elapsed() < 10000)
        QTest::qWait(50);
    QCOMPARE(transforms(catalogFile()), registered);
    Catalog check(QStringLiteral("e2e-names"));
    QVERIFY(check.open(catalogFile()));
    QCOMPARE(check.column({QStringLiteral("SELECT * FROM maker;"), {}}, QStringLiteral("PNAME")).value(),
             QStringList{"AuthorA"});
    QCOMPARE(check.column({QStringLiteral("SELECT * FROM tags;"), {}}, QStringLiteral("T")).value(),
             QStringList{"line"});
}

int main(int argc, char *argv[])
{
    return runOnPrivateDisplay<TestE2eCatalog>(argc, argv, g_session);
}

#include "tst_e2e_catalog.moc"

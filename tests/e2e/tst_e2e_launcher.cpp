// End to end: presses on a loaded menu in display mode run transforms in a stand-in Jw_cad window.
#include "E2eFixture.h"
#include "support/Patience.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>

namespace {
XSession *g_session = nullptr;

// Centre of the first button in the menu, declared at 20,20 with size 120x40: 20+120/2=80 and
// 20+40/2=40.
const QPoint kButton(80, 40);
// What k-rondo logs when its discovery finds Jw_cad.
const QString kFound = QStringLiteral("Jw_cad window found");
// Centre of the second button, declared at 160,20 with the same size: 160+60=220, 20+20=40; its
// catalog entry 9 names a batch file that is never written.
const QPoint kMissingButton(220, 40);
// Top-left corner of the list box, matching its "20","80" in the menu.
const QPoint kList(20, 80);
// Top-left corner of the tree, matching its "240","80" in the menu.
const QPoint kTree(240, 80);

// Height of one entry of a list box or tree of the menu (font size 24), measured with the same fonts.
int rowHeight(bool tree)
{
    // A throwaway widget with the same font and point size 24 as the menu's list and tree, so row
    // positions follow the fonts of the test display rather than a fixed pixel count.
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(24);
    if (!tree) {
        QListWidget list;
        list.setFont(f);
        list.addItem(QStringLiteral("見出し"));
        return list.sizeHintForRow(0);
    }
    // The tree is shown so its item is laid out before visualItemRect reads it; the list answers
    // sizeHintForRow without being shown.
    QTreeWidget t;
    t.setFont(f);
    t.setHeaderHidden(true);
    t.resize(200, 160);
    auto *item = new QTreeWidgetItem(&t, {QStringLiteral("見出し")});
    t.show();
    return t.visualItemRect(item).height();
}

// Middle of entry row of the list or tree at element: y = 2 + row*h + h/2, so with h=30 list row 1
// is (20+40, 80+2+30+15) = (60,127). Row 0 is the heading "見出し" in both, so list rows 1 and 2 are
// "2:二" and "3:三", and tree row 1 is " 8:線".
QPoint entry(QPoint element, bool tree, int row)
{
    const int h = rowHeight(tree);
    return element + QPoint(tree ? 70 : 40, 2 + row * h + h / 2);
}
} // namespace

class TestE2eLauncher : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void buttonRunsItsTransform();
    void listAndTreeRunTheEntryPressed();
    void refusalsShowTheirMessageAndSendNothing();
    void folderNotSet();
    void pressToKeyTime();

private:
    void startStandIn();
    QString log() const { return m_fx->path(QStringLiteral("keys.log")); }
    // waitForLines with a wanted count and patience of zero serves as a plain count of what the
    // log holds now.
    int logLines() const { return E2eFixture::waitForLines(log(), 0, 0).size(); }
    QString stubTarget() const;
    void expectRun(QPoint point, const QString &batch);
    // Starts k-rondo and waits until it has found the stand-in Jw_cad.
    void startProgramFindingJwCad();

    // Created in initTestCase; every later slot goes through it.
    std::unique_ptr<E2eFixture> m_fx;
    // Replaced each time startStandIn runs; stopped through g_session in the refusal slot.
    QProcess *m_standIn = nullptr;
};

void TestE2eLauncher::initTestCase()
{
    QVERIFY2(!qEnvironmentVariable("KRONDO_BIN").isEmpty(), "KRONDO_BIN names the program under test");
    QCOMPARE(g_session->startWindowManager(), QString());
    m_fx = std::make_unique<E2eFixture>(*g_session);
    // The Jw_cad folder given to JwwFold, ending in a slash, with an empty Jw_win.exe in it; the
    // stub checked by stubTarget is read from this folder.
    const QString jww = m_fx->path(QStringLiteral("jww/"));
    QDir().mkpath(jww);
    m_fx->writeFile(QStringLiteral("jww/Jw_win.exe"));
    m_fx->writeSettings({"[Fm1]", "X=0", "Y=0", "W=700", "H=500", "[Set]",
                         "DatFile=" + m_fx->path(QStringLiteral("menu.krd")), "JwwCtrl=2", "JwwWari=200",
                         "JwwFold=" + jww});
    // Catalog ids 1, 2, 3 and 8 get written batch files; id 9 is only a path, so its button meets
    // the missing batch file refusal.
    m_fx->writeCatalog({{1, QStringLiteral("ボタン"), m_fx->writeFile(QStringLiteral("g/btn.bat"))},
                        {2, QStringLiteral("二"), m_fx->writeFile(QStringLiteral("g/list2.bat"))},
                        {3, QStringLiteral("三"), m_fx->writeFile(QStringLiteral("g/list3.bat"))},
                        {8, QStringLiteral("線"), m_fx->writeFile(QStringLiteral("g/tree8.bat"))},
                        {9, QStringLiteral("無い"), m_fx->path(QStringLiteral("g/missing.bat"))}});
    QStringList menu{"5"};
    menu << E2eFixture::markerBlock();
    // Button for catalog id 1 at 20,20, size 120x40, on Panel1; kButton is its centre.
    menu << QStringList{"3 [ボタン]", "1", "20", "20", "120", "40", "12", "実行", "", "Panel1"};
    menu << QStringList{"3 [ボタン]", "9", "160", "20", "120", "40", "12", "無い", "", "Panel1"};
    // List box at 20,80 of 200x160 with font size 24, whose entries after the heading carry
    // catalog ids 2 and 3 before the colon.
    menu << QStringList{"5 [リストボックス]", "20", "80", "200",    "160",  "24",   "0",
                        "16777215",           "",   "3",  "見出し", "2:二", "3:三", "Panel1"};
    menu << QStringList{"6 [ツリー]", "240",      "80", "200",    "160",   "24",
                        "0",          "16777215", "2",  "見出し", " 8:線", "Panel1"};
    m_fx->writeMenu(menu);
    startStandIn();
    startProgramFindingJwCad();
}

void TestE2eLauncher::startProgramFindingJwCad()
{
    QCOMPARE(m_fx->startProgram(), QString());
    QVERIFY2(m_fx->waitForProgramLine(kFound, kPatienceMs), "k-rondo did not find the stand-in");
}

void TestE2eLauncher::startStandIn()
{
    m_standIn = g_session->startProgram(qEnvironmentVariable("KRONDO_X11_STANDIN"),
                                        {"--title", QStringLiteral("無題 - jw_win"), "--log", log()});
    QVERIFY(m_standIn->waitForReadyRead(kPatienceMs));
    const QString ready = QString::fromUtf8(m_standIn->readLine()).trimmed();
    QVERIFY2(ready.startsWith(QStringLiteral("ready ")), qPrintable(ready));
    // Keep it clear of the k-rondo window, which lies at the top left.
    QVERIFY(run(QStringLiteral("xdotool"), {"windowmove", "--sync", ready.section(u' ', 1, 1), "800", "600"}));
}

// The stub in the Jw_cad folder is expected to have 11 lines, the seventh naming the batch file;
// any other shape yields "(no stub)" so a failure message shows what was found.
QString TestE2eLauncher::stubTarget() const
{
    const QStringList stub = m_fx->stub(m_fx->path(QStringLiteral("jww")));
    return stub.size() == 11 ? stub.at(6) : QStringLiteral("(no stub)");
}

void TestE2eLauncher::expectRun(QPoint point, const QString &batch)
{
    // Counting before the press lets the wait ask for exactly one new line, whatever earlier slots
    // left in the log.
    const int before = logLines();
    m_fx->press(point);
    const QStringList lines = E2eFixture::waitForLines(log(), before + 1, kPatienceMs);
    QCOMPARE(lines.size(), before + 1);
    QCOMPARE(lines.last(), QStringLiteral("ctrl+c"));
    // Jw_cad reads the Windows form of the path; without a Wine prefix that may be the Unix path as it is.
    const QString target = stubTarget();
    // The copy of batch is changed, not batch itself: "g/btn.bat" is accepted as a path ending in
    // "g/btn.bat" or in "g\btn.bat".
    const bool named = target.startsWith(QStringLiteral("REM  #h/")) &&
                       (target.endsWith(batch) || target.endsWith(QString(batch).replace(u'/', u'\\')));
    QVERIFY2(named, qPrintable(target));
}

void TestE2eLauncher::buttonRunsItsTransform()
{
    expectRun(kButton, QStringLiteral("g/btn.bat"));
    // The stub must begin and end with these exact lines, besides naming the batch file.
    const QStringList stub = m_fx->stub(m_fx->path(QStringLiteral("jww")));
    QCOMPARE(stub.first(), QStringLiteral("@rem k_rondo"));
    QCOMPARE(stub.last(), QStringLiteral("REM 終了 "));
}

void TestE2eLauncher::listAndTreeRunTheEntryPressed()
{
    expectRun(entry(kList, false, 1), QStringLiteral("g/list2.bat"));
    expectRun(entry(kList, false, 2), QStringLiteral("g/list3.bat"));
    expectRun(entry(kTree, true, 1), QStringLiteral("g/tree8.bat"));
    expectRun(kButton, QStringLiteral("g/btn.bat"));
    // A press below the nodes leaves the selected node as it was, and runs it again.
    expectRun(kTree + QPoint(100, 150), QStringLiteral("g/tree8.bat"));
    // A heading carries no transform: nothing is sent. The press on the button after it is handled after it,
    // so the key of the button is the only one to arrive.
    const int before = logLines();
    m_fx->press(entry(kList, false, 0));
    expectRun(kButton, QStringLiteral("g/btn.bat"));
    // Only the button's key arrived, so the heading press sent nothing.
    QCOMPARE(logLines(), before + 1);
}

void TestE2eLauncher::refusalsShowTheirMessageAndSendNothing()
{
    const int before = logLines();
    m_fx->press(kMissingButton);
    QVERIFY(m_fx->takeMessage().contains(QStringLiteral("メニュー登録されたバッチファイルが存在しません。")));
    // The program is given time to log that Jw_cad is gone before the next press, so that press
    // meets the not-running refusal.
    g_session->stop(m_standIn);
    QVERIFY2(m_fx->waitForProgramLine(QStringLiteral("Jw_cad window no longer found"), kPatienceMs),
             "k-rondo did not notice that the stand-in is gone");
    m_fx->press(kButton);
    QVERIFY(m_fx->takeMessage().contains(QStringLiteral("Jw_cad が実行されていません。\nJw_cad を実行して下さい。")));
    // Neither refusal added a key to the log.
    QCOMPARE(logLines(), before);
    // Restarted so the slots after this one find Jw_cad again.
    startStandIn();
    QVERIFY2(m_fx->waitForProgramLine(kFound, kPatienceMs), "k-rondo did not find the stand-in");
}

void TestE2eLauncher::folderNotSet()
{
    // The settings are rewritten while the program is stopped and take effect when it starts
    // again; JwwFold is left empty here.
    m_fx->stopProgram();
    m_fx->writeSettings({"[Fm1]", "X=0", "Y=0", "W=700", "H=500", "[Set]",
                         "DatFile=" + m_fx->path(QStringLiteral("menu.krd")), "JwwCtrl=2", "JwwWari=200", "JwwFold="});
    startProgramFindingJwCad();
    const int before = logLines();
    m_fx->press(kButton);
    QVERIFY(m_fx->takeMessage().contains(QStringLiteral("設定にて、Jw_cad インストールフォルダを設定して下さい。")));
    QCOMPARE(logLines(), before);
}

void TestE2eLauncher::pressToKeyTime()
{
    m_fx->stopProgram();
    // JwwFold is set again after the previous slot emptied it.
    m_fx->writeSettings({"[Fm1]", "X=0", "Y=0", "W=700", "H=500", "[Set]",
                         "DatFile=" + m_fx->path(QStringLiteral("menu.krd")), "JwwCtrl=2", "JwwWari=3000",
                         "JwwFold=" + m_fx->path(QStringLiteral("jww/"))});
    startProgramFindingJwCad();
    QList<qint64> times;
    for (int i = 0; i < 20; ++i) {
        const int before = logLines();
        QElapsedTimer t;
        t.start();
        m_fx->press(kButton);
        // Each press waits for its own key before the next one, so no two timings overlap.
        QCOMPARE(E2eFixture::waitForLines(log(), before + 1, kPatienceMs).size(), before + 1);
        times.append(t.elapsed());
    }
    std::sort(times.begin(), times.end());
    // With 20 sorted times the median is the mean of indices 9 and 10; the times are only
    // reported, never checked against a limit.
    qInfo("press to key at the stand-in: median %lld ms, min %lld ms, max %lld ms (20 presses through XTest)",
          (times.at(9) + times.at(10)) / 2, times.first(), times.last());
}

int main(int argc, char *argv[])
{
    return runOnPrivateDisplay<TestE2eLauncher>(argc, argv, g_session);
}

#include "tst_e2e_launcher.moc"

// Tests of the window-free parts of the Jw_cad link: window recognition, the stub file, file kinds.
#include "jwcad/JwLink.h"
#include "support/FakeWindowSystem.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestJwLink : public QObject
{
    Q_OBJECT
private slots:
    void recognisesJwWindows_data();
    void recognisesJwWindows();
    void firstMatchFromTheTopWins();
    void stubBytes();
    void stubIntoMissingFolderFails();
    void stubPath_data();
    void stubPath();
    void fileKinds_data();
    void fileKinds();
    void keyLetter_data();
    void keyLetter();
};

// The rows show what isJwWindow requires. The title must contain "- jw_win" in exactly that case.
// The window must be visible and have no owner. A block-figure title is accepted even though it
// lacks that marker.
void TestJwLink::recognisesJwWindows_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("owned");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("jw");
    QTest::newRow("drawing") << QStringLiteral("無題 - jw_win") << false << true << true;
    QTest::newRow("block figure") << QStringLiteral("◆◆◆ブロック図形【A】") << false << true << true;
    QTest::newRow("owned dialog") << QStringLiteral("設定 - jw_win") << true << true << false;
    QTest::newRow("hidden") << QStringLiteral("無題 - jw_win") << false << false << false;
    QTest::newRow("no hyphen") << QStringLiteral("Jw_win") << false << true << false;
    QTest::newRow("other case") << QStringLiteral("a - JW_WIN") << false << true << false;
    // 250 filler units put the marker at units 250 to 257, which is past the 254th unit, so it is
    // not seen. With 246 filler units the marker ends exactly at unit 254 and still counts.
    QTest::newRow("marker past 254") << QString(250, u'x') + QStringLiteral("- jw_win") << false << true << false;
    QTest::newRow("marker ending at 254") << QString(246, u'x') + QStringLiteral("- jw_win") << false << true << true;
}

void TestJwLink::recognisesJwWindows()
{
    QFETCH(QString, title);
    QFETCH(bool, owned);
    QFETCH(bool, visible);
    QFETCH(bool, jw);
    QCOMPARE(JwLink::isJwWindow({1, title.toStdU16String(), owned, visible}), jw);
}

void TestJwLink::firstMatchFromTheTopWins()
{
    FakeWindowSystem ws;
    // Window 5 lacks the marker and window 6 is owned, so the first acceptable window in list
    // order wins. That is 7, then 8 once the two are swapped. An empty list gives handle 0.
    ws.windows = {{5, u"メモ帳", false, true},
                  {6, u"図面 - jw_win", true, true},
                  {7, u"A - jw_win", false, true},
                  {8, u"B - jw_win", false, true}};
    QCOMPARE(JwLink::findJwWindow(ws), WindowHandle(7));
    std::swap(ws.windows[2], ws.windows[3]);
    QCOMPARE(JwLink::findJwWindow(ws), WindowHandle(8));
    ws.windows.clear();
    QCOMPARE(JwLink::findJwWindow(ws), WindowHandle(0));
}

void TestJwLink::stubBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("k_rondo.bat"));
    // The second writeStub on the same path must replace the file, so only the second target
    // appears in the bytes read back.
    QVERIFY(JwLink::writeStub(path, QStringLiteral("D:\\tools\\a b.bat"), nullptr));
    QVERIFY(JwLink::writeStub(path, QStringLiteral("D:\\外部変形\\線.bat"), nullptr)); // replaces the first
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Every line ends in CR LF. The target follows "REM  #h/" with no quoting, and the file ends
    // with a CR LF.
    QCOMPARE(f.readAll(), QByteArray("@rem k_rondo\r\n@echo off\r\ngoto  END\r\nREM \r\nREM  #jww\r\nREM  #cd\r\n"
                                     "REM  #h/D:\\\x8A\x4F\x95\x94\x95\xCF\x8C\x60\\\x90\xFC.bat\r\n"
                                     "REM  #e\r\n:END\r\necho on\r\nREM \x8F\x49\x97\xB9 \r\n"));
    QCOMPARE(JwLink::stubLines(QStringLiteral("D:\\tools\\a b.bat")).at(6),
             QStringLiteral("REM  #h/D:\\tools\\a b.bat"));
}

void TestJwLink::stubIntoMissingFolderFails()
{
    QTemporaryDir dir;
    QString error;
    // The folder "missing" is not created for the caller, so writing fails and the error text must
    // be filled in.
    QVERIFY(!JwLink::writeStub(dir.filePath(QStringLiteral("missing/k_rondo.bat")), QStringLiteral("a.bat"), &error));
    QVERIFY(!error.isEmpty());
}

// The stub name replaces whatever follows the last backslash, slash or drive colon. So "C:\jww"
// without its final backslash yields C:\k_rondo.bat, and a bare "D:" yields D:k_rondo.bat.
void TestJwLink::stubPath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    QTest::newRow("with backslash") << "C:\\jww\\"
                                    << "C:\\jww\\k_rondo.bat";
    QTest::newRow("without final backslash") << "C:\\jww"
                                             << "C:\\k_rondo.bat";
    QTest::newRow("drive only") << "D:"
                                << "D:k_rondo.bat";
    QTest::newRow("unix") << "/home/u/jww/"
                          << "/home/u/jww/k_rondo.bat";
}

void TestJwLink::stubPath()
{
    QFETCH(QString, folder);
    QFETCH(QString, path);
    QCOMPARE(JwLink::stubPath(folder), path);
}

// fileExtension returns the text from the last dot of the last path component and keeps its case.
// isBatchFile accepts .bat in any case and nothing else, not even .cmd. A dot that appears only in
// a folder name gives no extension.
void TestJwLink::fileKinds_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("batch");
    QTest::newRow("bat") << "C:\\a.bat"
                         << ".bat" << true;
    QTest::newRow("Bat") << "C:\\a.Bat"
                         << ".Bat" << true;
    QTest::newRow("BAT") << "C:\\a.BAT"
                         << ".BAT" << true;
    QTest::newRow("cmd") << "C:\\a.cmd"
                         << ".cmd" << false;
    QTest::newRow("exe") << "C:\\a.exe"
                         << ".exe" << false;
    QTest::newRow("pdf") << "C:\\a.pdf"
                         << ".pdf" << false;
    QTest::newRow("no extension") << "C:\\a"
                                  << "" << false;
    QTest::newRow("dot in folder") << "C:\\x.bat\\a"
                                   << "" << false;
    QTest::newRow("empty") << ""
                           << "" << false;
    QTest::newRow("unix") << "/home/u/a.bat"
                          << ".bat" << true;
}

void TestJwLink::fileKinds()
{
    QFETCH(QString, path);
    QFETCH(QString, extension);
    QFETCH(bool, batch);
    QCOMPARE(JwLink::fileExtension(path), extension);
    QCOMPARE(JwLink::isBatchFile(path), batch);
    // None of the plain paths holds a control character. Appending CR LF and a stub directive,
    // which would start a new line inside the stub, must be caught.
    QVERIFY(!JwLink::hasControlCharacter(path));
    QVERIFY(JwLink::hasControlCharacter(path + QStringLiteral("\r\nREM  #e")));
}

// Settings 0 to 25 map to the same letter, 26 and -1 give -1, and 256 gives 0. So the setting
// behaves as if only its low byte counted before the range check.
void TestJwLink::keyLetter_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("letter");
    QTest::newRow("A") << 0 << 0;
    QTest::newRow("C") << 2 << 2;
    QTest::newRow("Z") << 25 << 25;
    QTest::newRow("beyond Z") << 26 << -1;
    QTest::newRow("wraps to A") << 256 << 0;
    QTest::newRow("negative") << -1 << -1;
}

void TestJwLink::keyLetter()
{
    QFETCH(int, setting);
    QFETCH(int, letter);
    QCOMPARE(JwLink::keyLetter(setting), letter);
}

QTEST_GUILESS_MAIN(TestJwLink)
#include "tst_jwlink.moc"

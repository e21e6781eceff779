// Tests of the platform layer that need no display.
//
// Command quote rules, UTF conversions, Wine registry files, Wine prefixes, dosdevices path mapping, the fake
// window system and the shell-open argument.
#include "jwcad/platform/DosDevices.h"
#include "jwcad/platform/JwwProgramPath.h"
#include "jwcad/platform/Utf16.h"
#include "jwcad/platform/WinePrefix.h"
#include "jwcad/platform/WineRegistry.h"
#include "jwcad/platform/X11WindowSystem.h"
#include "support/FakeWindowSystem.h"
#include "support/Patience.h"
#include "support/TopWindows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// The platform functions under test take std::u16string, and this turns a Qt string into one.
std::u16string u16(const QString &text)
{
    return text.toStdU16String();
}

// Parent folders are created first, because tests write nested files such as "100/environ" into
// fresh temporary directories. A failed open ends only this helper, with a test failure.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// This is a key header as it appears in a Wine .reg file, where each backslash of the key name is
// doubled. The C++ literal doubles them again.
const QByteArray commandKey = "[Software\\\\Classes\\\\Jwwin.Document\\\\shell\\\\open\\\\command] 1700000000\n";

// The given sections are wrapped in a registry header and a txtfile key placed first. That way
// every lookup must skip a key that does not match before it reaches the sections.
QByteArray regFile(const QByteArray &sections)
{
    return "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
           "[Software\\\\Classes\\\\txtfile] 1700000000\n@=\"Text\"\n\n" +
           sections;
}

} // namespace

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void programPathFromCommand_data();
    void programPathFromCommand();
    void utf16Conversions_data();
    void utf16Conversions();
    void registryUnescape_data();
    void registryUnescape();
    void classesRootFromPrefix_data();
    void classesRootFromPrefix();
    void prefixOfProcess();
    void prefixFromEnvironment();
    void dosDevicesToUnix_data();
    void dosDevicesToUnix();
    void dosDevicesToWindows_data();
    void dosDevicesToWindows();
    void fakeRecordsCallsInOrder();
    void shellOpenPassesOneArgumentWithoutShell();
    void shellOpenWithoutOpenerFails();

private:
    QTemporaryDir m_prefix;
    void makePrefix();
};

// Rows for jwwProgramPathFromCommand. A leading quoted path loses its quotes, and the path ends
// before the first quoted argument. An unquoted %1 stays as part of the path. A command made of
// only a quote yields nothing.
void TestPlatform::programPathFromCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("path");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("path, quoted argument") << R"(D:\cad\Jw_win.exe "%1")"
                                           << R"(D:\cad\Jw_win.exe)";
    QTest::newRow("quoted path, quoted argument") << R"("D:\cad\Jw_win.exe" "%1")"
                                                  << R"(D:\cad\Jw_win.exe)";
    QTest::newRow("quoted path alone") << R"("D:\cad\Jw_win.exe")"
                                       << R"(D:\cad\Jw_win.exe)";
    QTest::newRow("quoted path with space") << R"("C:\Program Files\jww\Jw_win.exe" "%1")"
                                            << R"(C:\Program Files\jww\Jw_win.exe)";
    QTest::newRow("unquoted argument stays") << R"(D:\cad\Jw_win.exe %1)"
                                             << R"(D:\cad\Jw_win.exe %1)";
    // With no closing quote, the opening one is dropped and the rest is taken as the path.
    QTest::newRow("opening quote only") << R"("D:\cad\Jw_win.exe)"
                                        << R"(D:\cad\Jw_win.exe)";
    // The first quote after the path ends it, so "x" and "y" are both cut.
    QTest::newRow("first pair cuts") << R"(D:\a.exe "x" "y")"
                                     << R"(D:\a.exe)";
    QTest::newRow("lone quote") << "\""
                                << "";
}

void TestPlatform::programPathFromCommand()
{
    QFETCH(QString, command);
    QFETCH(QString, path);
    QCOMPARE(qs(jwwProgramPathFromCommand(u16(command))), path);
}

// Invalid UTF-8 becomes U+FFFD, one per undecodable byte in these rows: two for a truncated
// sequence, two for an overlong form and three for an encoded surrogate. Such rows skip the round
// trip, because re-encoding cannot give back the bad bytes.
void TestPlatform::utf16Conversions_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("roundTrip");
    QTest::newRow("ascii") << QByteArray("- jw_win") << "- jw_win" << true;
    QTest::newRow("japanese") << QString("無題 - jw_win").toUtf8() << "無題 - jw_win" << true;
    QTest::newRow("outside the BMP") << QString("a\U0001F600b").toUtf8() << "a\U0001F600b" << true;
    QTest::newRow("invalid byte") << QByteArray("a\xFFz") << "a\uFFFDz" << false;
    QTest::newRow("truncated sequence") << QByteArray("a\xE7\x84") << "a\uFFFD\uFFFD" << false;
    QTest::newRow("overlong") << QByteArray("\xC0\xAF") << "\uFFFD\uFFFD" << false;
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << "\uFFFD\uFFFD\uFFFD" << false;
}

void TestPlatform::utf16Conversions()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QString, text);
    QFETCH(bool, roundTrip);
    const std::u16string decoded = utf16FromUtf8(utf8.toStdString());
    QCOMPARE(qs(decoded), text);
    if (roundTrip) {
        QCOMPARE(QByteArray::fromStdString(utf8FromUtf16(decoded)), utf8);
    }
}

// end is the offset where unescapeWineRegistryText stopped. That is the index of an unescaped
// closing quote, or the input length when none comes.
void TestPlatform::registryUnescape_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("end");
    QTest::newRow("backslash") << QByteArray(R"(C:\\jww\\Jw_win.exe)") << R"(C:\jww\Jw_win.exe)" << 19;
    // The raw text runs 12 bytes before its bare quote, so end is 12 and " rest" is left unread.
    QTest::newRow("quote stops, escaped quote does not") << QByteArray(R"(\"a\" \"%1\"" rest)") << R"("a" "%1")" << 12;
    // \x takes up to four hex digits as one UTF-16 unit. \x7121 and \x984c are six bytes each,
    // plus A, giving end 13.
    QTest::newRow("hex padded") << QByteArray(R"(\x7121\x984cA)") << "無題A" << 13;
    // A non-hex character ends the digits early: \x41 stops at "-" and \x3 stops at "g".
    QTest::newRow("hex unpadded before non-hex") << QByteArray(R"(\x41-\x3g)") << "A-\u0003g" << 9;
    QTest::newRow("hex takes at most four digits") << QByteArray(R"(\x00411)") << "A1" << 7;
    // With no hex digit after \x, the backslash is dropped and x is kept as a literal.
    QTest::newRow("x without digits") << QByteArray(R"(\xyz)") << "xyz" << 4;
    QTest::newRow("nul and controls") << QByteArray(R"(a\0b\n\t)") << QString("a") + QChar(0) + "b\n\t" << 8;
    // Bytes that are not escapes are read as UTF-8. Here that is four characters of three bytes
    // each, so end is 12.
    QTest::newRow("raw utf-8") << QString("ブロック").toUtf8() << "ブロック" << 12;
    // A lone backslash at the very end is kept as itself.
    QTest::newRow("unterminated") << QByteArray(R"(abc\)") << "abc\\" << 4;
}

void TestPlatform::registryUnescape()
{
    QFETCH(QByteArray, raw);
    QFETCH(QString, text);
    QFETCH(int, end);
    std::size_t stop = 0;
    QCOMPARE(qs(unescapeWineRegistryText(raw.toStdString(), &stop)), text);
    QCOMPARE(static_cast<int>(stop), end);
}

// user becomes user.reg and system becomes system.reg in the prefix. A null QByteArray leaves that
// file out entirely, while regFile("") writes a file that lacks the command key.
void TestPlatform::classesRootFromPrefix_data()
{
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("system");
    QTest::addColumn<QString>("value");
    const QByteArray machine = commandKey + R"(@="\"C:\\JWW\\Jw_win.exe\" \"%1\"")" + "\n";
    const QByteArray perUser = commandKey + R"(@="D:\\cad\\Jw_win.exe \"%1\"")" + "\n";
    QTest::newRow("machine only") << QByteArray() << regFile(machine) << R"("C:\JWW\Jw_win.exe" "%1")";
    QTest::newRow("per-user only") << regFile(perUser) << QByteArray() << R"(D:\cad\Jw_win.exe "%1")";
    // When both files hold the key, the value from user.reg is returned.
    QTest::newRow("per-user wins") << regFile(perUser) << regFile(machine) << R"(D:\cad\Jw_win.exe "%1")";
    QTest::newRow("neither") << regFile("") << regFile("") << "";
    // Key names match regardless of case.
    QTest::newRow("key case differs")
        << QByteArray() << regFile("[software\\\\classes\\\\JWWIN.document\\\\Shell\\\\Open\\\\Command]\n@=\"x\"\n")
        << "x";
    QTest::newRow("CR LF lines") << QByteArray() << regFile(machine).replace("\n", "\r\n")
                                 << R"("C:\JWW\Jw_win.exe" "%1")";
    // A str(2) value is returned with %ProgramFiles% left unexpanded.
    QTest::newRow("expandable string") << QByteArray() << regFile(commandKey + "@=str(2):\"%ProgramFiles%\\\\j.exe\"\n")
                                       << R"(%ProgramFiles%\j.exe)";
    // Only @= is the default value, and a quoted "@" name is an ordinary named value.
    QTest::newRow("named value is not the default")
        << QByteArray() << regFile(commandKey + "\"@\"=\"named\"\n\"x\"=\"y\"\n") << "";
    // A binary default gives empty text, as do an unterminated string and an empty string.
    QTest::newRow("binary default") << QByteArray() << regFile(commandKey + "@=hex:41,00\n") << "";
    QTest::newRow("unterminated string") << QByteArray() << regFile(commandKey + "@=\"C:\\\\x\n") << "";
    // The blank line and the next key header end the command key, so @="no" belongs to another
    // key.
    QTest::newRow("value in the next key is not taken")
        << QByteArray() << regFile(commandKey + "\n[Software\\\\Classes\\\\other] 1\n@=\"no\"\n") << "";
    QTest::newRow("empty value") << QByteArray() << regFile(commandKey + "@=\"\"\n") << "";
    // Files that are not registry files at all also give empty text.
    QTest::newRow("garbage") << QByteArray("\x00\xFF[[[\\") << QByteArray("[\n@=\"\n]]") << "";
}

void TestPlatform::classesRootFromPrefix()
{
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, system);
    QFETCH(QString, value);
    // Each row gets a fresh prefix, so files from earlier rows cannot be read.
    QTemporaryDir prefix;
    if (!user.isNull()) {
        writeFile(prefix.filePath("user.reg"), user);
    }
    if (!system.isNull()) {
        writeFile(prefix.filePath("system.reg"), system);
    }
    // The key is named relative to the classes root, while the files store it under
    // Software\Classes, as commandKey shows.
    const std::u16string key = u"Jwwin.Document\\shell\\open\\command";
    QCOMPARE(qs(wineClassesRootDefault(prefix.path().toStdString(), key)), value);
}

void TestPlatform::prefixOfProcess()
{
    // This folder plays the part of /proc: each numbered folder holds an environ file of
    // NUL-separated entries.
    QTemporaryDir proc;
    // The length is passed explicitly because the embedded NUL bytes would otherwise end the
    // literal at the first one.
    writeFile(proc.filePath("100/environ"), QByteArray("HOME=/x\0WINEPREFIX=/opt/jw/pfx/\0PATH=/bin\0", 43));
    writeFile(proc.filePath("101/environ"), QByteArray("WINEPREFIX=relative\0", 20));
    writeFile(proc.filePath("102/environ"), QByteArray());
    const std::filesystem::path root = proc.path().toStdString();
    // An absolute WINEPREFIX is returned exactly as written, trailing slash included.
    QCOMPARE(QString::fromStdString(winePrefixOfProcess(100, root).value_or("none")), "/opt/jw/pfx/");
    // Process 102 has an empty environment, so its result is the fallback ending in /.wine.
    const QString ownHome = QString::fromStdString(winePrefixOfProcess(102, root).value_or("none"));
    QVERIFY2(ownHome.endsWith("/.wine"), qPrintable(ownHome));
    // A relative WINEPREFIX is ignored and gives the same fallback as having no WINEPREFIX at all.
    QCOMPARE(QString::fromStdString(winePrefixOfProcess(101, root).value_or("none")), ownHome);
    // Process 103 has no folder and 0 is not a process, so both give no value.
    QVERIFY(!winePrefixOfProcess(103, root));
    QVERIFY(!winePrefixOfProcess(0, root));
    // Without a root argument the real /proc is read, and this process's own entry must agree with
    // winePrefixFromEnvironment.
    QCOMPARE(QString::fromStdString(winePrefixOfProcess(getpid()).value_or("none")),
             QString::fromStdString(winePrefixFromEnvironment()));
}

void TestPlatform::prefixFromEnvironment()
{
    // The current value is kept so it can be put back. A null value means it was unset, which the
    // qunsetenv below already restores.
    const QByteArray saved = qgetenv("WINEPREFIX");
    qputenv("WINEPREFIX", "/srv/wine/jw");
    QCOMPARE(QString::fromStdString(winePrefixFromEnvironment()), "/srv/wine/jw");
    // A relative value is rejected and HOME/.wine is used instead, the same as when the variable
    // is unset.
    qputenv("WINEPREFIX", "not/absolute");
    QCOMPARE(QString::fromStdString(winePrefixFromEnvironment()), qEnvironmentVariable("HOME") + "/.wine");
    qunsetenv("WINEPREFIX");
    QCOMPARE(QString::fromStdString(winePrefixFromEnvironment()), qEnvironmentVariable("HOME") + "/.wine");
    if (!saved.isNull()) {
        qputenv("WINEPREFIX", saved);
    }
}

// A prefix with C: on drive_c (relative link, as Wine makes it), Z: on /, D: dangling, and a folder JWW
// whose case differs from the paths the tests use.
void TestPlatform::makePrefix()
{
    // m_prefix lives as long as the test object, so the prefix is built once and shared by every
    // row of both mapping tests.
    if (QFileInfo::exists(m_prefix.filePath("dosdevices"))) {
        return;
    }
    QDir root(m_prefix.path());
    root.mkpath("drive_c/JWW/Sub Dir");
    root.mkpath("dosdevices");
    writeFile(m_prefix.filePath("drive_c/JWW/Jw_win.exe"), "MZ");
    // c: is a relative link resolved from inside dosdevices. d: points nowhere, and com1 is a
    // plain file among the drive links.
    QVERIFY(QFile::link("../drive_c", m_prefix.filePath("dosdevices/c:")));
    QVERIFY(QFile::link("/", m_prefix.filePath("dosdevices/z:")));
    QVERIFY(QFile::link("/nonexistent/krondo", m_prefix.filePath("dosdevices/d:")));
    writeFile(m_prefix.filePath("dosdevices/com1"), "");
}

void TestPlatform::dosDevicesToUnix_data()
{
    QTest::addColumn<QString>("windows");
    QTest::addColumn<QString>("unix"); // "@" stands for the prefix
    // Each existing component is matched to its name on disk regardless of case, so jww becomes
    // JWW and JW_WIN.EXE becomes Jw_win.exe.
    QTest::newRow("case differs") << R"(C:\jww\JW_WIN.EXE)"
                                  << "@/drive_c/JWW/Jw_win.exe";
    QTest::newRow("lower drive, slashes, trailing") << "c:/jww/"
                                                    << "@/drive_c/JWW/";
    // Once a component is not found, it and the rest are appended as written, so a file not yet
    // created still maps.
    QTest::newRow("missing file kept as written") << R"(C:\jww\k_rondo.bat)"
                                                  << "@/drive_c/JWW/k_rondo.bat";
    QTest::newRow("missing folder, rest as written") << R"(C:\JWW\New\SUB\a.bat)"
                                                     << "@/drive_c/JWW/New/SUB/a.bat";
    QTest::newRow("space in folder") << R"(C:\jww\sub dir\x.bat)"
                                     << "@/drive_c/JWW/Sub Dir/x.bat";
    // ".." cannot climb above the drive root and "." is skipped, so the path stays on drive_c.
    QTest::newRow("dot-dot stays on the drive") << R"(C:\..\..\jww\.\Jw_win.exe)"
                                                << "@/drive_c/JWW/Jw_win.exe";
    QTest::newRow("drive root") << "C:"
                                << "@/drive_c";
    QTest::newRow("Z: is the root") << R"(Z:\tmp)"
                                    << "/tmp";
    // A drive whose link leads nowhere, or a drive with no link, gives empty text.
    QTest::newRow("dangling drive") << R"(D:\x.bat)"
                                    << "";
    QTest::newRow("unknown drive") << R"(Q:\x.bat)"
                                   << "";
    QTest::newRow("unix path unchanged") << "/home/u/a.bat"
                                         << "/home/u/a.bat";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPlatform::dosDevicesToUnix()
{
    QFETCH(QString, windows);
    QFETCH(QString, unix);
    makePrefix();
    // The temporary folder may sit under a symbolic link, so expected paths use the canonical
    // prefix.
    const QString prefix = QFileInfo(m_prefix.path()).canonicalFilePath();
    const DosDevices devices(m_prefix.path().toStdString());
    QCOMPARE(qs(devices.toUnix(u16(windows))), unix.replace("@", prefix));
}

void TestPlatform::dosDevicesToWindows_data()
{
    QTest::addColumn<QString>("unix");
    QTest::addColumn<QString>("windows");
    // Paths under drive_c, reached directly or through the c: link, map back to C: with names as
    // they are on disk.
    QTest::newRow("inside drive_c") << "@/drive_c/JWW/Jw_win.exe"
                                    << R"(C:\JWW\Jw_win.exe)";
    QTest::newRow("through the link") << "@/dosdevices/c:/JWW/"
                                      << R"(C:\JWW\)";
    QTest::newRow("missing file") << "@/drive_c/JWW/k_rondo.bat"
                                  << R"(C:\JWW\k_rondo.bat)";
    // Anything outside the prefix's drives maps under Z:, while a relative path is left unchanged.
    QTest::newRow("elsewhere is Z:") << "/usr/share/x.txt"
                                     << R"(Z:\usr\share\x.txt)";
    QTest::newRow("relative unchanged") << "a/b.bat"
                                        << "a/b.bat";
}

void TestPlatform::dosDevicesToWindows()
{
    QFETCH(QString, unix);
    QFETCH(QString, windows);
    makePrefix();
    const QString prefix = QFileInfo(m_prefix.path()).canonicalFilePath();
    const DosDevices devices(m_prefix.path().toStdString());
    QCOMPARE(qs(devices.toWindows(u16(unix.replace("@", prefix)))), windows);
    // Even with the z: link removed, and even for a prefix that does not exist, a path outside the
    // drives still maps under Z:.
    QVERIFY(QFile::remove(m_prefix.filePath("dosdevices/z:")));
    QCOMPARE(qs(devices.toWindows(u"/usr/share")), R"(Z:\usr\share)");
    QCOMPARE(qs(DosDevices("/nonexistent/prefix").toWindows(u"/a")), R"(Z:\a)");
    // The link is put back because the next row removes it again, and QFile::remove would fail on
    // a missing link.
    QVERIFY(QFile::link("/", m_prefix.filePath("dosdevices/z:")));
}

void TestPlatform::fakeRecordsCallsInOrder()
{
    FakeWindowSystem fake;
    fake.windows = {{7, u"無題 - jw_win", false, true}};
    fake.classesRoot[u"k"] = u"v";
    fake.jwToHost[u"C:\\jww\\"] = u"/w/drive_c/jww/";
    // Window 7 is not yet in the foreground, so the fake refuses the key, but the refused call is
    // still recorded.
    QCOMPARE(fake.sendCtrlLetter(7, 2), false);
    QVERIFY(fake.isWindow(7));
    QVERIFY(!fake.isWindow(8));
    fake.showWindow(7, true);
    // After makeForeground the same call succeeds, while letter 26 is beyond Z and is refused.
    QVERIFY(fake.makeForeground(7));
    QVERIFY(fake.sendCtrlLetter(7, 2));
    QVERIFY(!fake.sendCtrlLetter(7, 26));
    QCOMPARE(qs(fake.classesRootDefault(u"k")), "v");
    QCOMPARE(qs(fake.toHostPath(u"C:\\jww\\", 7)), "/w/drive_c/jww/");
    QCOMPARE(qs(fake.toJwPath(u"/w/drive_c/jww/", 7)), "C:\\jww\\");
    // A path with no mapping comes back unchanged.
    QCOMPARE(qs(fake.toJwPath(u"/other", 7)), "/other");
    QVERIFY(fake.shellOpen(u"C:\\a b.txt"));
    // Every call is recorded in order with its arguments, failed ones included, and showWindow
    // with true is logged as maximised.
    const std::vector<std::string> expected = {
        "sendCtrlLetter(7,2)",         "isWindow(7)",           "isWindow(8)",
        "showWindow(7,maximised)",     "makeForeground(7)",     "sendCtrlLetter(7,2)",
        "sendCtrlLetter(7,26)",        "classesRootDefault(k)", "toHostPath(C:\\jww\\,7)",
        "toJwPath(/w/drive_c/jww/,7)", "toJwPath(/other,7)",    "shellOpen(C:\\a b.txt)"};
    QCOMPARE(fake.calls, expected);
}

// A stand-in xdg-open records its arguments: a path full of shell syntax must arrive as one argument, and
// one that begins with "-" must not read as an option.
void TestPlatform::shellOpenPassesOneArgumentWithoutShell()
{
    QTemporaryDir bin;
    QTemporaryDir records;
    // Each call of the stand-in writes a record of its own, complete before it appears under its name, so
    // two calls running at once cannot mix their lines.
    writeFile(bin.filePath("xdg-open"),
              QString("#!/bin/sh\nf='%1/'$$\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$f.tmp\"\n"
                      "mv \"$f.tmp\" \"$f.rec\"\n")
                  .arg(records.path())
                  .toUtf8());
    QFile::setPermissions(bin.filePath("xdg-open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit() + ":" + path);
    X11WindowSystem ws;
    // If a shell read this path, "touch pwned" and the two command substitutions would create
    // files in the working directory, which the last check looks for.
    const QString tricky = bin.filePath("a b;touch pwned $(touch pwned2) `id`.pdf");
    QVERIFY(ws.shellOpen(u16(tricky)));
    // A name starting with "-" must arrive as "./-x.pdf" so the opener cannot read it as an
    // option.
    QVERIFY(ws.shellOpen(u"-x.pdf"));
    // An empty path is refused and reports failure.
    QVERIFY(!ws.shellOpen(u""));
    // PATH is restored before any check, so a failure cannot leave bin first on it.
    qputenv("PATH", path);
    const auto recorded = [&] {
        QStringList calls;
        for (const QFileInfo &info : QDir(records.path()).entryInfoList({"*.rec"}, QDir::Files)) {
            QFile file(info.filePath());
            if (file.open(QIODevice::ReadOnly))
                calls.append(QString::fromUtf8(file.readAll()));
        }
        return calls;
    };
    // Records may appear after shellOpen has returned, so the count of finished records is polled
    // until both calls have written.
    QTRY_COMPARE_WITH_TIMEOUT(recorded().size(), 2, kPatienceMs);
    // Each argument is written between brackets, so a path split at spaces or semicolons would
    // show up as several bracketed parts.
    QVERIFY2(recorded().contains("[" + tricky + "]"), qPrintable(recorded().join('\n')));
    QVERIFY2(recorded().contains("[./-x.pdf]"), qPrintable(recorded().join('\n')));
    // Neither file exists, so no shell interpreted the path.
    QVERIFY(!QFile::exists("pwned") && !QFile::exists("pwned2"));
}

// Without xdg-open on the search path nothing can open the file, and the caller hears so.
void TestPlatform::shellOpenWithoutOpenerFails()
{
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", empty.path().toLocal8Bit());
    X11WindowSystem ws;
    const bool opened = ws.shellOpen(u"/tmp/a.pdf");
    // PATH is restored before the check, so a failure does not leave the empty folder as the
    // search path.
    qputenv("PATH", path);
    QVERIFY(!opened);
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"

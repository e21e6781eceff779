// Tests of the INI reader and writer: order, exact values, tolerant reading.
#include "common/IniDocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestIniFile : public QObject
{
    Q_OBJECT
private slots:
    void writesInOrderWithExactValues();
    void halfWidthKanaPathReadsBackExactly();
    void readsTolerantly_data();
    void readsTolerantly();
    void replacingKeepsPlace();
    void missingFileIsEmpty();
};

namespace {
// Writes the bytes unchanged, with no encoding or line-end handling, so readsTolerantly can hand
// IniDocument::load files that its own save would never produce.
QString writeRaw(QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("k-rondo.ini"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}
} // namespace

void TestIniFile::writesInOrderWithExactValues()
{
    QTemporaryDir dir;
    IniDocument ini;
    // The byte comparison below pins the order down: sections come out in first-write order (Fm1
    // before Set), keys in insertion order within each, and CR LF ends every line.
    ini.writeInteger(QStringLiteral("Fm1"), QStringLiteral("X"), -5);
    ini.writeString(QStringLiteral("Set"), QStringLiteral("JwwFold"), QStringLiteral("C:\\jww\\"));
    // A true bool is stored as the digit 1, as the expected bytes show.
    ini.writeBool(QStringLiteral("Set"), QStringLiteral("JwwChk1"), true);
    // The non-ASCII folder name must be saved in code page 932, not UTF-8; the expected bytes hold
    // its code page 932 form.
    ini.writeString(QStringLiteral("Set"), QStringLiteral("DatFile"), QStringLiteral("D:\\メニュー\\a.krd"));
    const QString path = dir.filePath(QStringLiteral("k-rondo.ini"));
    QVERIFY(ini.save(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("[Fm1]\r\nX=-5\r\n[Set]\r\nJwwFold=C:\\jww\\\r\nJwwChk1=1\r\n"
                                     "DatFile=D:\\\x83\x81\x83\x6A\x83\x85\x81\x5B\\a.krd\r\n"));
    // Loading into a fresh document proves the round trip: the saved code page 932 bytes decode
    // back to the same string.
    IniDocument back;
    QVERIFY(back.load(path));
    QCOMPARE(back.readString(QStringLiteral("Set"), QStringLiteral("DatFile"), {}),
             QStringLiteral("D:\\メニュー\\a.krd"));
}

// The bytes of ﾃｽ in code page 932 (C3 BD) also form valid UTF-8 (ý): the file must still read as written.
void TestIniFile::halfWidthKanaPathReadsBackExactly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("k-rondo.ini"));
    IniDocument ini;
    ini.writeString(QStringLiteral("Set"), QStringLiteral("DatFile"), QStringLiteral("C:\\ﾃｽ.krd"));
    QVERIFY(ini.save(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("[Set]\r\nDatFile=C:\\\xC3\xBD.krd\r\n"));
    IniDocument back;
    QVERIFY(back.load(path));
    QCOMPARE(back.readString(QStringLiteral("Set"), QStringLiteral("DatFile"), {}), QStringLiteral("C:\\ﾃｽ.krd"));
}

void TestIniFile::readsTolerantly_data()
{
    // Each row gives raw file bytes and what Set/JwwWari, Set/JwwChk1 and Set/JwwFold must read
    // as, with the defaults 3000, false and empty; a default in a row means the key was not found
    // or not usable.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("wari");
    QTest::addColumn<bool>("chk");
    QTest::addColumn<QString>("fold");
    // A value of 2 still reads as true, so readBool is not limited to 1.
    QTest::newRow("crlf") << QByteArray("[Set]\r\nJwwWari=500\r\nJwwChk1=2\r\nJwwFold=C:\\jww\\\r\n") << 500 << true
                          << "C:\\jww\\";
    QTest::newRow("lf only") << QByteArray("[Set]\nJwwWari=500\nJwwChk1=0\n") << 500 << false << "";
    QTest::newRow("utf-8") << QByteArray("[Set]\nJwwFold=D:\\\xE5\x9B\xB3\\\n") << 3000 << false
                           << QStringLiteral("D:\\図\\");
    // Non-numeric values fall back: abc gives the default 3000 and yes gives false, so readBool
    // does not take words.
    QTest::newRow("non-numeric") << QByteArray("[Set]\r\nJwwWari=abc\r\nJwwChk1=yes\r\n") << 3000 << false << "";
    // Section and key names match without regard to case.
    QTest::newRow("case of names") << QByteArray("[set]\r\njwwwari=700\r\n") << 700 << false << "";
    // Blanks around section names, keys and values are trimmed before matching.
    QTest::newRow("blanks around") << QByteArray("[ Set ]\r\n JwwWari = 800 \r\n") << 800 << false << "";
    // Binary bytes, a lone = and an unclosed [ are passed over rather than failing the load.
    QTest::newRow("garbage") << QByteArray("\x00\xFF\xFE garbage\r\n=\r\n[\r\nx") << 3000 << false << "";
    // A key before the first section header belongs to no section, so Set/JwwWari keeps its
    // default.
    QTest::newRow("key before any section") << QByteArray("JwwWari=5\r\n[Set]\r\n") << 3000 << false << "";
}

void TestIniFile::readsTolerantly()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, wari);
    QFETCH(bool, chk);
    QFETCH(QString, fold);
    QTemporaryDir dir;
    IniDocument ini;
    // load returns true for every row, the garbage row included: no content of an existing file
    // makes it fail.
    QVERIFY(ini.load(writeRaw(dir, bytes)));
    QCOMPARE(ini.readInteger(QStringLiteral("Set"), QStringLiteral("JwwWari"), 3000), wari);
    QCOMPARE(ini.readBool(QStringLiteral("Set"), QStringLiteral("JwwChk1"), false), chk);
    QCOMPARE(ini.readString(QStringLiteral("Set"), QStringLiteral("JwwFold"), QString()), fold);
}

void TestIniFile::replacingKeepsPlace()
{
    IniDocument ini;
    // Writing a/x after A/X replaces the value in place: the first spelling of section and key is
    // kept, X keeps its place before Y, and no second section appears.
    ini.writeInteger(QStringLiteral("A"), QStringLiteral("X"), 1);
    ini.writeInteger(QStringLiteral("A"), QStringLiteral("Y"), 2);
    ini.writeInteger(QStringLiteral("a"), QStringLiteral("x"), 3);
    QCOMPARE(ini.toLines(), (QStringList{"[A]", "X=3", "Y=2"}));
}

void TestIniFile::missingFileIsEmpty()
{
    IniDocument ini;
    // A missing file makes load return false and leaves the document empty, so reads give their
    // defaults and toLines gives nothing.
    QVERIFY(!ini.load(QStringLiteral("/nonexistent/k-rondo.ini")));
    QCOMPARE(ini.readInteger(QStringLiteral("Set"), QStringLiteral("JwwWari"), 3000), 3000);
    QVERIFY(ini.toLines().isEmpty());
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inidocument.moc"

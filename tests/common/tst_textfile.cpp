// Tests of the program's text files: code page 932 with CR LF, tolerant reading, atomic writing.
#include "common/TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestTextFile : public QObject
{
    Q_OBJECT
private slots:
    void encode_data();
    void encode();
    void firstUnencodable_data();
    void firstUnencodable();
    void decode_data();
    void decode();
    void splitLines_data();
    void splitLines();
    void writeThenRead();
    void unencodableTextIsNotWritten_data();
    void unencodableTextIsNotWritten();
    void writeIntoMissingFolderFails();
    void readMissingFile();
};

void TestTextFile::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << "REM  #h/C:\\a b.bat" << QByteArray("REM  #h/C:\\a b.bat");
    QTest::newRow("kana and kanji") << QStringLiteral("終了") << QByteArray("\x8F\x49\x97\xB9");
    QTest::newRow("wave dash best fit") << QStringLiteral("\u301C") << QByteArray("\x81\x60");
    QTest::newRow("minus sign best fit") << QStringLiteral("\u2212") << QByteArray("\x81\x7C");
    QTest::newRow("yen becomes backslash") << QStringLiteral("\u00A5") << QByteArray("\\");
    QTest::newRow("unmappable becomes ?") << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
    QTest::newRow("lone surrogate becomes ?") << (QString(QChar(0xDC00)) + u'x') << QByteArray("?x");
    QTest::newRow("hangul becomes ?") << QStringLiteral("한") << QByteArray("?");
    QTest::newRow("half-width kana") << QStringLiteral("ｱ") << QByteArray("\xB1");
}

void TestTextFile::encode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(TextFile::encode(text), bytes);
}

void TestTextFile::firstUnencodable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("character");
    QTest::newRow("ascii and japanese") << QStringLiteral("C:\\jww\\寸法ｱ.bat") << QString();
    QTest::newRow("look-alikes are held") << QStringLiteral("a\u301C\u2212\u00A5") << QString();
    QTest::newRow("umlaut") << QStringLiteral("C:\\M\u00FCller\\\u00E9.bat") << QStringLiteral("\u00FC");
    QTest::newRow("hangul") << QStringLiteral("a한") << QStringLiteral("한");
    QTest::newRow("outside the plane, whole") << QStringLiteral("a\U0001F600b") << QStringLiteral("\U0001F600");
    QTest::newRow("a question mark is held") << QStringLiteral("a?b") << QString();
}

void TestTextFile::firstUnencodable()
{
    QFETCH(QString, text);
    QFETCH(QString, character);
    QCOMPARE(TextFile::firstUnencodable(text), character);
}

void TestTextFile::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("cp932") << QByteArray("\x95\xB6\x8E\x9A") << QStringLiteral("文字");
    QTest::newRow("trail byte is backslash") << QByteArray("\x95\x5C") << QStringLiteral("表");
    QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF\xE6\x96\x87") << QStringLiteral("文");
    QTest::newRow("valid utf-8") << QByteArray("\xE6\x96\x87\xE5\xAD\x97") << QStringLiteral("文字");
    QTest::newRow("ascii") << QByteArray("abc") << QStringLiteral("abc");
    // Half-width katakana pairs in code page 932 are also valid two-byte UTF-8: code page 932 wins.
    QTest::newRow("cp932 half-width kana, valid utf-8")
        << QByteArray("C:\\\xC3\xBD.krd") << QStringLiteral("C:\\ﾃｽ.krd");
    QTest::newRow("cp932 kana pair ﾂｩ") << QByteArray("\xC2\xA9") << QStringLiteral("ﾂｩ");
    QTest::newRow("utf-8 two-byte with a three-byte") << QByteArray("\xC3\xBD\xE6\x96\x87") << QStringLiteral("ý文");
    QTest::newRow("utf-8 four-byte") << QByteArray("a\xF0\x9F\x98\x80") << QStringLiteral("a\U0001F600");
    QTest::newRow("utf-8 bom, two-byte only") << QByteArray("\xEF\xBB\xBF\xC3\xBD") << QStringLiteral("ý");
    QTest::newRow("cp932 lead E0, invalid utf-8") << QByteArray("\xE0\x40\x95\xB6") << QStringLiteral("漾文");
}

void TestTextFile::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(TextFile::decode(bytes), text);
}

void TestTextFile::splitLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("lf only") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("no final line end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    QTest::newRow("cr only") << QByteArray("a\rb\r\rc") << QStringList{"a", "b", "", "c"};
    QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd\r") << QStringList{"a", "b", "c", "d"};
    QTest::newRow("empty lines kept") << QByteArray("\r\n\r\nx\r\n") << QStringList{"", "", "x"};
    QTest::newRow("spaces kept") << QByteArray(" a \r\n") << QStringList{" a "};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("cp932 lines") << QByteArray("\x95\xB6\r\n\x8E\x9A\r\n") << QStringList{"文", "字"};
}

void TestTextFile::splitLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(TextFile::splitLines(bytes), lines);
}

void TestTextFile::writeThenRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("メニュー.krd"));
    const QStringList lines{QStringLiteral("1"), QStringLiteral("1 [文字]"), QString(), QStringLiteral(" 〜 ")};
    QVERIFY(TextFile::writeLines(path, lines));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("1\r\n1 [\x95\xB6\x8E\x9A]\r\n\r\n \x81\x60 \r\n"));
    QStringList back;
    QVERIFY(TextFile::readLines(path, back));
    QCOMPARE(back, (QStringList{"1", "1 [文字]", "", QStringLiteral(" ～ ")}));
}

void TestTextFile::unencodableTextIsNotWritten_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("lost");
    QTest::newRow("hangul") << QStringLiteral("線 한 線") << QStringLiteral("한");
    QTest::newRow("umlaut, a best fit on Windows") << QStringLiteral(R"(C:\Müller\a.bat)") << QStringLiteral("ü");
    QTest::newRow("outside the BMP") << QStringLiteral("a\U0001F600") << QStringLiteral("\U0001F600");
}

// A character the code page cannot hold is never written as "?": the old file stays, the error names it.
void TestTextFile::unencodableTextIsNotWritten()
{
    QFETCH(QString, line);
    QFETCH(QString, lost);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.krd"));
    QVERIFY(TextFile::writeLines(path, {QStringLiteral("old 〜 ¥")}));
    QString error;
    QVERIFY(!TextFile::writeLines(path, {QStringLiteral("ok"), line}, &error));
    QVERIFY2(error.contains(u'「' + lost + u'」'), qPrintable(error));
    QStringList lines;
    QVERIFY(TextFile::readLines(path, lines));
    QCOMPARE(lines, QStringList{QStringLiteral("old ～ \\")});
}

void TestTextFile::writeIntoMissingFolderFails()
{
    QTemporaryDir dir;
    QString error;
    QVERIFY(!TextFile::writeLines(dir.filePath(QStringLiteral("no/such/file.txt")), {"x"}, &error));
    QVERIFY(!error.isEmpty());
}

void TestTextFile::readMissingFile()
{
    QStringList lines{"keep"};
    QVERIFY(!TextFile::readLines(QStringLiteral("/nonexistent/k-rondo.txt"), lines));
    QCOMPARE(lines, QStringList{"keep"});
}

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"

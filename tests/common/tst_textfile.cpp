// Tests of the program's text files: code page 932 with CR LF, tolerant reading, atomic writing.
#include "common/TextFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>

#include <thread>
#endif

namespace {
// Holds everything one full pass of a LineReader gave, so the pass can be compared with splitLines
// in a single QCOMPARE.
struct ReadLines {
    QStringList lines;
    // Copied from the reader after its last piece: true when the final line had no line end.
    bool lastLineUnended = false;
};

// Every line of path through a LineReader that reads pieces of pieceSize bytes.
ReadLines readByPieces(const QString &path, qsizetype pieceSize)
{
    // A small pieceSize forces line ends, multibyte characters and a byte order mark to be cut
    // across pieces, which is what the tests vary.
    TextFile::LineReader reader(path, pieceSize);
    if (!reader.open())
        qFatal("cannot open %s", qPrintable(path));
    ReadLines read;
    // readPiece returns false once the input is used up, but the lines finished on that last call
    // are still taken before the loop stops.
    for (bool more = true; more;) {
        more = reader.readPiece();
        for (const QStringView line : reader.takeLines())
            read.lines.append(line.toString());
    }
    read.lastLineUnended = reader.lastLineUnended();
    return read;
}

// Every call writes the same lines.txt, so each replaces the file before it; qFatal ends the run
// on a short write, since later comparisons would then test the wrong bytes.
QString writeBytes(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("lines.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}
} // namespace

class TestTextFile : public QObject
{
    Q_OBJECT
private slots:
    void encode_data();
    void encode();
    void firstUnencodable_data();
    void firstUnencodable();
    void firstChangedInPath_data();
    void firstChangedInPath();
    void decode_data();
    void decode();
    void splitLines_data();
    void splitLines();
    void lineReaderGivesTheLinesOfSplitLines_data();
    void lineReaderGivesTheLinesOfSplitLines();
    void lineReaderAgreesWithSplitLinesOnAnyBytes();
    void lineReaderFindsNul();
#ifdef Q_OS_UNIX
    void lineReaderReadsAPipe();
#endif
    void encodeAgreesWithTheEncoderOnEveryCharacter();
    void writeThenRead();
    void unencodableTextIsNotWritten_data();
    void unencodableTextIsNotWritten();
    void writeIntoMissingFolderFails();
    void readMissingFile();
};

void TestTextFile::encode_data()
{
    // Each row gives text and the exact code page 932 bytes encode must produce; the best fit rows
    // map a look-alike character to a code page character instead of ?.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << "REM  #h/C:\\a b.bat" << QByteArray("REM  #h/C:\\a b.bat");
    QTest::newRow("kana and kanji") << QStringLiteral("終了") << QByteArray("\x8F\x49\x97\xB9");
    QTest::newRow("wave dash best fit") << QStringLiteral("\u301C") << QByteArray("\x81\x60");
    QTest::newRow("minus sign best fit") << QStringLiteral("\u2212") << QByteArray("\x81\x7C");
    // The yen sign becomes the single backslash byte.
    QTest::newRow("yen becomes backslash") << QStringLiteral("\u00A5") << QByteArray("\\");
    // A character outside the Basic Multilingual Plane becomes one ?, not two, although it takes
    // two UTF-16 units.
    QTest::newRow("unmappable becomes ?") << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
    // A lone low surrogate cannot be encoded either and also becomes one ?.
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
    // character is the first one that encode would turn into ?, or empty when encode loses
    // nothing; best fit look-alikes count as held.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("character");
    QTest::newRow("ascii and japanese") << QStringLiteral("C:\\jww\\寸法ｱ.bat") << QString();
    QTest::newRow("look-alikes are held") << QStringLiteral("a\u301C\u2212\u00A5") << QString();
    QTest::newRow("umlaut") << QStringLiteral("C:\\M\u00FCller\\\u00E9.bat") << QStringLiteral("\u00FC");
    QTest::newRow("hangul") << QStringLiteral("a한") << QStringLiteral("한");
    // A character outside the plane is reported whole, both surrogate halves, not only its first
    // unit.
    QTest::newRow("outside the plane, whole") << QStringLiteral("a\U0001F600b") << QStringLiteral("\U0001F600");
    // A real ? in the text is not taken for a lost character.
    QTest::newRow("a question mark is held") << QStringLiteral("a?b") << QString();
}

void TestTextFile::firstUnencodable()
{
    QFETCH(QString, text);
    QFETCH(QString, character);
    QCOMPARE(TextFile::firstUnencodable(text), character);
}

void TestTextFile::firstChangedInPath_data()
{
    // Stricter than firstUnencodable: character is the first one that encodes but would read back
    // as a different character, so the look-alikes that firstUnencodable accepts are reported
    // here.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("character");
    // Blanks, &, % and half-width kana read back as themselves, so none is reported.
    QTest::newRow("japanese, blanks, & and %") << QStringLiteral("C:\\外部 変形\\A&B%x%\\寸法ｱ.bat") << QString();
    QTest::newRow("yen sign, a backslash once written")
        << QStringLiteral("C:\\価格\u00A5100\\a.bat") << QStringLiteral("\u00A5");
    QTest::newRow("wave dash") << QStringLiteral("C:\\a\u301Cb\\a.bat") << QStringLiteral("\u301C");
    QTest::newRow("minus sign") << QStringLiteral("C:\\a\u2212b.bat") << QStringLiteral("\u2212");
    QTest::newRow("double vertical line") << QStringLiteral("C:\\a\u2016.bat") << QStringLiteral("\u2016");
    QTest::newRow("em dash") << QStringLiteral("C:\\a\u2014.bat") << QStringLiteral("\u2014");
    QTest::newRow("cent") << QStringLiteral("C:\\\u00A2.bat") << QStringLiteral("\u00A2");
    QTest::newRow("pound") << QStringLiteral("C:\\\u00A3.bat") << QStringLiteral("\u00A3");
    QTest::newRow("not sign") << QStringLiteral("C:\\\u00AC.bat") << QStringLiteral("\u00AC");
    // The full-width characters that the look-alikes turn into read back as themselves and pass.
    QTest::newRow("full-width look-alikes themselves")
        << QStringLiteral("C:\\\uFF5E\uFF0D\u2225\u2015\uFFE0.bat") << QString();
    QTest::newRow("umlaut") << QStringLiteral("C:\\M\u00FCller.bat") << QStringLiteral("\u00FC");
}

// A path that Jw_cad must open is held only by characters that read back as themselves.
void TestTextFile::firstChangedInPath()
{
    QFETCH(QString, path);
    QFETCH(QString, character);
    QCOMPARE(TextFile::firstChangedInPath(path), character);
}

void TestTextFile::decode_data()
{
    // decode chooses between UTF-8 and code page 932 for the whole byte array; the rows check each
    // choice and the cases where both fit.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("cp932") << QByteArray("\x95\xB6\x8E\x9A") << QStringLiteral("文字");
    // A trail byte equal to backslash must stay inside its two-byte character rather than end it.
    QTest::newRow("trail byte is backslash") << QByteArray("\x95\x5C") << QStringLiteral("表");
    QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF\xE6\x96\x87") << QStringLiteral("文");
    QTest::newRow("valid utf-8") << QByteArray("\xE6\x96\x87\xE5\xAD\x97") << QStringLiteral("文字");
    QTest::newRow("ascii") << QByteArray("abc") << QStringLiteral("abc");
    // Half-width katakana pairs in code page 932 are also valid two-byte UTF-8: code page 932 wins.
    QTest::newRow("cp932 half-width kana, valid utf-8")
        << QByteArray("C:\\\xC3\xBD.krd") << QStringLiteral("C:\\ﾃｽ.krd");
    // Another pair that is both valid two-byte UTF-8 and two half-width kana; with nothing else in
    // the input, code page 932 is chosen.
    QTest::newRow("cp932 kana pair ﾂｩ") << QByteArray("\xC2\xA9") << QStringLiteral("ﾂｩ");
    // The same first pair followed by a three-byte sequence tips the whole input to UTF-8.
    QTest::newRow("utf-8 two-byte with a three-byte") << QByteArray("\xC3\xBD\xE6\x96\x87") << QStringLiteral("ý文");
    // A four-byte sequence also makes the input UTF-8.
    QTest::newRow("utf-8 four-byte") << QByteArray("a\xF0\x9F\x98\x80") << QStringLiteral("a\U0001F600");
    // With a byte order mark even a lone two-byte pair is read as UTF-8, and the mark itself is
    // dropped.
    QTest::newRow("utf-8 bom, two-byte only") << QByteArray("\xEF\xBB\xBF\xC3\xBD") << QStringLiteral("ý");
    // A lead byte followed by a byte that is not a UTF-8 continuation makes the input invalid
    // UTF-8, so all of it is read as code page 932.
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
    // CR LF, LF and a lone CR each end a line; a final line end adds no empty line, a missing one
    // still yields the last line, and empty input gives no lines.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("lf only") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("no final line end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    // Two CRs in a row make an empty line between them, while CR LF counts as one end.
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

void TestTextFile::lineReaderGivesTheLinesOfSplitLines_data()
{
    // lastLineUnended is true when bytes follow the last line end, with the one exception shown
    // below.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("lastLineUnended");
    QTest::newRow("crlf") << QByteArray("ab\r\ncd\r\n") << false;
    QTest::newRow("cr at a piece end, lf after it") << QByteArray("a\r\nb\r\n") << false;
    QTest::newRow("no final line end") << QByteArray("a\r\nbc") << true;
    QTest::newRow("cr only") << QByteArray("a\rb\r\rc\r") << false;
    QTest::newRow("line ends only") << QByteArray("\r\n\n\r\r\n") << false;
    QTest::newRow("empty file") << QByteArray() << false;
    // The second line ends in a trail byte equal to backslash and has no line end, so it is
    // unended.
    QTest::newRow("cp932 with a backslash trail byte") << QByteArray("\x95\xB6\x8E\x9A\r\n\x95\x5C\x95\x5C") << true;
    // A lead byte directly before CR: the lines must still agree with splitLines whatever that
    // byte is joined with.
    QTest::newRow("cp932 lead byte before cr") << QByteArray("a\x81\r\nb\r\n") << false;
    // The file ends in a single lead byte after the last line end, yet lastLineUnended is false.
    QTest::newRow("cp932 lead byte ends the file") << QByteArray("a\r\n\x81") << false;
    QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF\xE6\x96\x87\r\n\xE5\xAD\x97") << true;
    // The file starts with a byte order mark and ends inside a three-byte sequence, so reading by
    // pieces must reach the same choice of encoding that splitLines makes on the whole file.
    QTest::newRow("utf-8 with bom cut short") << QByteArray("\xEF\xBB\xBF"
                                                            "a\r\n\xE6\x96")
                                              << true;
    QTest::newRow("utf-8, U+FEFF starts a line") << QByteArray("\xE6\x96\x87\r\n\xEF\xBB\xBFx\r\n") << false;
    // Valid UTF-8 but for a final code page 932 pair: the deciding bytes come last, yet every
    // piece size must decode all lines as splitLines does.
    QTest::newRow("utf-8 but the last byte") << QByteArray("\xE6\x96\x87\r\n\x95\xB6") << true;
    QTest::newRow("half-width kana, valid two-byte utf-8") << QByteArray("\xC3\xBD\r\n\xC2\xA9") << true;
}

void TestTextFile::lineReaderGivesTheLinesOfSplitLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, lastLineUnended);
    QTemporaryDir dir;
    const QString path = writeBytes(dir, bytes);
    // Sizes 1, 2, 3 and 5 cut lines and characters at every position, so a CR at a piece end has
    // its LF in the next piece; 1 << 20 reads each file in one piece.
    for (const qsizetype pieceSize : {1, 2, 3, 5, 1 << 20}) {
        const ReadLines read = readByPieces(path, pieceSize);
        QCOMPARE(read.lines, TextFile::splitLines(bytes));
        QCOMPARE(read.lastLineUnended, lastLineUnended);
    }
}

void TestTextFile::lineReaderAgreesWithSplitLinesOnAnyBytes()
{
    // Bytes that matter to decoding and to line ends, in code page 932 and UTF-8; and texts written as UTF-8.
    const QByteArray bytes("a\r\n\x81\x40\x95\x5C\xB6\xA0\xFD\xE6\x96\x87\xEF\xBB\xBF\xC3\xBD\xF0\x9F");
    const QString characters = QStringLiteral("a\r\n文\uFEFF\U0001F600ｱ");
    QTemporaryDir dir;
    // A fixed seed makes the 600 files the same on every run, so a failure can be reproduced.
    QRandomGenerator random(18);
    for (int n = 0; n < 600; ++n) {
        QByteArray file;
        // bounded(24) gives 0 to 23, so empty files are among those tried.
        const int length = static_cast<int>(random.bounded(24));
        // Even rounds join raw bytes from the table; odd rounds write random characters as UTF-8,
        // and rounds 1, 5, 9 and so on put a byte order mark in front.
        if (n % 2 == 0) {
            for (int i = 0; i < length; ++i)
                file += bytes.at(static_cast<int>(random.bounded(bytes.size())));
        } else {
            QString text;
            for (int i = 0; i < length; ++i)
                text += characters.at(static_cast<int>(random.bounded(characters.size())));
            file = (n % 4 == 1 ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
        }
        const QString path = writeBytes(dir, file);
        // Odd sizes such as 3 and 7 cut multibyte sequences at varying offsets.
        for (const qsizetype pieceSize : {1, 2, 3, 7})
            QCOMPARE(readByPieces(path, pieceSize).lines, TextFile::splitLines(file));
    }
}

void TestTextFile::lineReaderFindsNul()
{
    QTemporaryDir dir;
    // The length 9 is given so the embedded NUL is kept; holdsNul is checked right after open,
    // before any piece is read.
    for (const QByteArray &bytes : {QByteArray("a\r\nb\0c\r\n", 9), QByteArray("abc\r\n")}) {
        TextFile::LineReader reader(writeBytes(dir, bytes), 2);
        QVERIFY(reader.open());
        QCOMPARE(reader.holdsNul(), bytes.contains('\0'));
    }
    // A missing file makes open fail rather than read as empty.
    TextFile::LineReader missing(dir.filePath(QStringLiteral("none.txt")));
    QVERIFY(!missing.open());
}

#ifdef Q_OS_UNIX
void TestTextFile::lineReaderReadsAPipe()
{
    // A pipe cannot be read twice: the reader keeps what its first reading got.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pipe"));
    // mkfifo makes a named pipe; opening it for reading blocks until a writer opens it, so the
    // writer must run on its own thread.
    QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    const QByteArray bytes("\x95\xB6\r\n\x8E\x9A\r\nend");
    std::thread writer([&] {
        QFile pipe(path);
        if (pipe.open(QIODevice::WriteOnly))
            pipe.write(bytes);
    });
    // Piece size 3 cuts the code page 932 characters and the CR LF pairs across reads.
    const ReadLines read = readByPieces(path, 3);
    writer.join();
    QCOMPARE(read.lines, (QStringList{"文", "字", "end"}));
    // The last line, end, has no line end, so the reader reports it unended.
    QVERIFY(read.lastLineUnended);
}
#endif

void TestTextFile::encodeAgreesWithTheEncoderOnEveryCharacter()
{
    // A character outside the Basic Multilingual Plane sends the whole text to the code page encoder; without one
    // the text is encoded character by character from what that encoder gave for each.
    QString all;
    // Every BMP code point except the 2048 surrogates, 63488 characters in all, goes into one
    // string.
    for (char32_t c = 0; c < 0x10000; ++c)
        if (!QChar::isSurrogate(c))
            all += QChar(c);
    QCOMPARE(TextFile::encode(all + QStringLiteral("\U0001F600")), TextFile::encode(all) + '?');
}

void TestTextFile::writeThenRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("メニュー.krd"));
    // An empty line and surrounding blanks must survive writing; the wave dash is written as its
    // best fit pair.
    const QStringList lines{QStringLiteral("1"), QStringLiteral("1 [文字]"), QString(), QStringLiteral(" 〜 ")};
    QVERIFY(TextFile::writeLines(path, lines));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // CR LF follows every line, the last included.
    QCOMPARE(f.readAll(), QByteArray("1\r\n1 [\x95\xB6\x8E\x9A]\r\n\r\n \x81\x60 \r\n"));
    QStringList back;
    QVERIFY(TextFile::readLines(path, back));
    // The wave dash comes back as the full-width tilde, the character its code page 932 bytes
    // decode to, not as the character written.
    QCOMPARE(back, (QStringList{"1", "1 [文字]", "", QStringLiteral(" ～ ")}));
}

void TestTextFile::unencodableTextIsNotWritten_data()
{
    // lost is the character the error message must name between 「 and 」.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("lost");
    QTest::newRow("hangul") << QStringLiteral("線 한 線") << QStringLiteral("한");
    // The umlaut is refused here too, although a best fit exists for it on Windows.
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
    // The old file holds look-alikes written by best fit; reading them back in changed form below
    // shows it is this old file that remains.
    QVERIFY(TextFile::writeLines(path, {QStringLiteral("old 〜 ¥")}));
    QString error;
    // The line ok is encodable, yet nothing is written: one bad line fails the whole write.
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
    // The folders no/such do not exist; writeLines does not create them and fills error instead.
    QVERIFY(!TextFile::writeLines(dir.filePath(QStringLiteral("no/such/file.txt")), {"x"}, &error));
    QVERIFY(!error.isEmpty());
}

void TestTextFile::readMissingFile()
{
    // The list starts non-empty to show that a failed read leaves it as it was.
    QStringList lines{"keep"};
    QVERIFY(!TextFile::readLines(QStringLiteral("/nonexistent/k-rondo.txt"), lines));
    QCOMPARE(lines, QStringList{"keep"});
}

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"

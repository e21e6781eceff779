// Tests of the text and number helpers at their edges.
#include "common/UnitFunc.h"

#include <QTest>

class TestUnitFunc : public QObject
{
    Q_OBJECT
private slots:
    void strPos0_data();
    void strPos0();
    void strFromMid_data();
    void strFromMid();
    void cleaning_data();
    void cleaning();
    void strToIntN_data();
    void strToIntN();
    void strToBoolJ_data();
    void strToBoolJ();
    void strUpper_data();
    void strUpper();
    void splitComma_data();
    void splitComma();
    void splitCommaBeyondCapacity();
    void smallOnes();
};

void TestUnitFunc::strPos0_data()
{
    // StrPos0 gives the 0-based index of the first match of needle in text, or -1; an empty needle
    // gives -1, not 0.
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pos");
    // The marker starts after two Japanese characters and a blank, at index 3.
    QTest::newRow("title marker") << "- jw_win"
                                  << "無題 - jw_win" << 3;
    QTest::newRow("empty needle") << ""
                                  << "abc" << -1;
    QTest::newRow("empty text") << "a"
                                << "" << -1;
    QTest::newRow("case matters") << "JW"
                                  << "jw" << -1;
    // Only the first match counts: ab occurs at 1 and 3.
    QTest::newRow("first of two") << "ab"
                                  << "xabab" << 1;
    QTest::newRow("block marker") << "◆◆◆ブロック図形【"
                                  << "x◆◆◆ブロック図形【1】" << 1;
}

void TestUnitFunc::strPos0()
{
    QFETCH(QString, needle);
    QFETCH(QString, text);
    QFETCH(int, pos);
    QCOMPARE(StrPos0(needle, text), pos);
}

void TestUnitFunc::strFromMid_data()
{
    // A count of -2 selects StrFrom, which takes no count; every other count, -1 included, goes to
    // StrMid.
    QTest::addColumn<QString>("s");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count"); // -2: StrFrom
    QTest::addColumn<QString>("result");
    QTest::newRow("from 1") << "abc" << 1 << -2 << "bc";
    // A negative start is clamped to 0, so StrFrom returns the whole string.
    QTest::newRow("from -5") << "abc" << -5 << -2 << "abc";
    QTest::newRow("from end") << "abc" << 3 << -2 << "";
    QTest::newRow("from past end") << "abc" << 9 << -2 << "";
    QTest::newRow("mid 2,3") << "abcdef" << 2 << 3 << "cde";
    // Start -1 with count 2 yields ab: the start is clamped to 0 while the count is kept whole.
    QTest::newRow("mid -1,2") << "abc" << -1 << 2 << "ab";
    // A negative count gives an empty string.
    QTest::newRow("mid 1,-1") << "abc" << 1 << -1 << "";
    QTest::newRow("mid runs past end") << "abc" << 1 << 10 << "bc";
    QTest::newRow("mid at end") << "abc" << 3 << 1 << "";
    // Start and count are in UTF-16 units: the emoji at index 1 takes two units, so count 2 takes
    // it whole.
    QTest::newRow("mid surrogate halves count") << "a😀b" << 1 << 2 << "😀";
}

void TestUnitFunc::strFromMid()
{
    QFETCH(QString, s);
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(QString, result);
    QCOMPARE(count == -2 ? StrFrom(s, start) : StrMid(s, start, count), result);
}

void TestUnitFunc::cleaning_data()
{
    // noSpace selects StrNoSpace, otherwise StrNoQuote.
    QTest::addColumn<bool>("noSpace");
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("result");
    // StrNoSpace drops tab, blank and ideographic space but keeps the full-width letter and the
    // quotes.
    QTest::newRow("nospace") << true << QStringLiteral("\t ａ\u3000b") << QStringLiteral("ａb");
    QTest::newRow("nospace keeps quotes") << true << QStringLiteral("'a\"") << QStringLiteral("'a\"");
    // StrNoQuote drops single and double quotes and CR LF but keeps the inner blank and the
    // ideographic space.
    QTest::newRow("noquote") << false << QStringLiteral("'a b'\"\r\n") << QStringLiteral("a b");
    QTest::newRow("noquote keeps ideographic space")
        << false << QStringLiteral("a\u3000b") << QStringLiteral("a\u3000b");
}

void TestUnitFunc::cleaning()
{
    QFETCH(bool, noSpace);
    QFETCH(QString, s);
    QFETCH(QString, result);
    QCOMPARE(noSpace ? StrNoSpace(s) : StrNoQuote(s), result);
}

void TestUnitFunc::strToIntN_data()
{
    // ok is what StrToIntOk returns; on failure both functions give 0.
    QTest::addColumn<QString>("s");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("ok");
    QTest::newRow("plain") << "12" << 12 << true;
    // Leading blanks are skipped, but trailing ones make the whole string invalid.
    QTest::newRow("leading space") << " 12" << 12 << true;
    QTest::newRow("trailing space") << "12 " << 0 << false;
    // $, 0x and a bare x all start a hexadecimal number, and a sign may come before the prefix.
    QTest::newRow("dollar hex") << "$1F" << 31 << true;
    QTest::newRow("negative 0x") << "-0x10" << -16 << true;
    QTest::newRow("x hex") << "xff" << 255 << true;
    QTest::newRow("plus") << "+7" << 7 << true;
    // One past the int32 maximum fails rather than wrapping, while the maximum and minimum
    // themselves parse.
    QTest::newRow("too large") << "2147483648" << 0 << false;
    QTest::newRow("max") << "2147483647" << 2147483647 << true;
    QTest::newRow("min") << "-2147483648" << int(-2147483647 - 1) << true;
    QTest::newRow("below min") << "-2147483649" << 0 << false;
    // Full-width digits are not accepted.
    QTest::newRow("full-width digits") << "１２" << 0 << false;
    QTest::newRow("empty") << "" << 0 << false;
    QTest::newRow("sign only") << "-" << 0 << false;
    QTest::newRow("dollar only") << "$" << 0 << false;
    QTest::newRow("zero") << "0" << 0 << true;
    QTest::newRow("letters") << "abc" << 0 << false;
    // Leading zeros past the ten digits of an int32 do not count as overflow.
    QTest::newRow("many digits") << "000000000000000000012" << 12 << true;
}

void TestUnitFunc::strToIntN()
{
    QFETCH(QString, s);
    QFETCH(int, value);
    QFETCH(bool, ok);
    QCOMPARE(StrToIntN(s), value);
    // checked starts at -1, so the comparison shows StrToIntOk writes 0 on failure instead of
    // leaving the variable alone.
    int32_t checked = -1;
    QCOMPARE(StrToIntOk(s, checked), ok);
    QCOMPARE(checked, value);
}

void TestUnitFunc::strToBoolJ_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<bool>("value");
    // Any prefix of true in any case, including T alone, and 1 and on are true.
    for (const char *t : {"T", "tr", "tru", "true", "TRUE", "1", "on", "On"})
        QTest::newRow(t) << QString::fromLatin1(t) << true;
    // The full-width one and three other non-ASCII characters also count as true.
    QTest::newRow("full-width one") << QStringLiteral("１") << true;
    QTest::newRow("circle") << QStringLiteral("○") << true;
    QTest::newRow("shin") << QStringLiteral("真") << true;
    QTest::newRow("sei") << QStringLiteral("正") << true;
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("empty") << "" << false;
    // A leading blank is not skipped here, unlike in StrToIntOk.
    QTest::newRow("leading space") << " T" << false;
    // Full-width letters spelling true and the word yes are false.
    QTest::newRow("full-width true") << QStringLiteral("ｔｒｕｅ") << false;
    QTest::newRow("yes") << "yes" << false;
}

void TestUnitFunc::strToBoolJ()
{
    QFETCH(QString, s);
    QFETCH(bool, value);
    QCOMPARE(StrToBoolJ(s), value);
}

void TestUnitFunc::strUpper_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("result");
    QTest::newRow("extension") << ".bat"
                               << ".BAT";
    // Full-width and accented letters are upper-cased; Japanese characters stay as they are.
    QTest::newRow("full-width") << QStringLiteral("ａｂ") << QStringLiteral("ＡＢ");
    QTest::newRow("accented") << QStringLiteral("é") << QStringLiteral("É");
    QTest::newRow("japanese") << QStringLiteral("寸法a") << QStringLiteral("寸法A");
    // ß stays as it is, so the result keeps the input's length.
    QTest::newRow("sharp s keeps length") << QStringLiteral("ß") << QStringLiteral("ß");
    QTest::newRow("empty") << ""
                           << "";
}

void TestUnitFunc::strUpper()
{
    QFETCH(QString, s);
    QFETCH(QString, result);
    QCOMPARE(StrUpper(s), result);
}

void TestUnitFunc::splitComma_data()
{
    // A comma or a run of blanks separates items, and blanks after a comma make no extra item.
    QTest::addColumn<QString>("s");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("comma space") << "a, b" << QStringList{"a", "b"};
    QTest::newRow("space only") << "a b" << QStringList{"a", "b"};
    // Two commas in a row give an empty item, as does a comma at either end; blanks alone give no
    // items.
    QTest::newRow("empty middle") << "a,,b" << QStringList{"a", "", "b"};
    QTest::newRow("trailing comma") << "a," << QStringList{"a", ""};
    QTest::newRow("leading comma") << ",a" << QStringList{"", "a"};
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("blanks only") << "  \t" << QStringList{};
    // A quoted item keeps its commas and blanks, a doubled quote inside gives one quote, and an
    // unclosed quote runs to the end.
    QTest::newRow("quoted with comma") << "\"x, y\",z" << QStringList{"x, y", "z"};
    QTest::newRow("doubled quote") << "\"a\"\"b\"" << QStringList{"a\"b"};
    QTest::newRow("unclosed quote") << "\"abc, d" << QStringList{"abc, d"};
    QTest::newRow("leading blanks") << "  a" << QStringList{"a"};
    QTest::newRow("author then tags") << ",a,b" << QStringList{"", "a", "b"};
    QTest::newRow("tab separated quoted") << "\"a\"\t\"b c\"" << QStringList{"a", "b c"};
}

void TestUnitFunc::splitComma()
{
    QFETCH(QString, s);
    QFETCH(QStringList, items);
    QStringList out;
    // The return value is the item count, all of them here since 100 is never reached.
    QCOMPARE(SplitComma(s, out, 100), items.size());
    QCOMPARE(out, items);
}

void TestUnitFunc::splitCommaBeyondCapacity()
{
    QStringList out;
    // With capacity 2 the count still covers all four items, while out holds only the first two.
    QCOMPARE(SplitComma(QStringLiteral("a,b,c,d"), out, 2), 4);
    QCOMPARE(out, (QStringList{"a", "b"}));
}

void TestUnitFunc::smallOnes()
{
    // SwapInt exchanges the values in place; BoolTo01 gives the digits 1 and 0, and IntToStrN
    // keeps the minus sign.
    int a = 1;
    int b = 2;
    SwapInt(a, b);
    QCOMPARE(a, 2);
    QCOMPARE(b, 1);
    QCOMPARE(BoolTo01(true), QStringLiteral("1"));
    QCOMPARE(BoolTo01(false), QStringLiteral("0"));
    QCOMPARE(IntToStrN(-42), QStringLiteral("-42"));
    QCOMPARE(IntToStrN(0), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TestUnitFunc)
#include "tst_unitfunc.moc"

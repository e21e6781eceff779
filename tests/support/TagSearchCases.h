// The tag search's cases, one table for every path that searches the catalog by tag on either engine: the TAG of
// each stored transform, and for a typed tag the transforms found, as SQLite's LIKE finds them in the catalog file.
#pragma once

#include <QString>
#include <QStringList>
#include <QTest>

namespace TagSearchCases {

// The TAG of the case transforms first, first + 1, ...
inline const QStringList &storedTags()
{
    static const QStringList tags = {
        QStringLiteral("CAD"),     QStringLiteral("2dcad"), QStringLiteral("ｃａｄ"), QStringLiteral("ＣＡＤ"),
        QStringLiteral("é"),       QStringLiteral("かな"),  QStringLiteral("カナ"),   QStringLiteral("ｶﾅ"),
        QStringLiteral("a\\xb"),   QStringLiteral("o'k"),   QStringLiteral("É"),      QStringLiteral("DIM"),
        QStringLiteral("C:\\jww"),
    };
    return tags;
}

// Adds the columns "typed" (one tag as the user gives it) and "found" (the numbers of the transforms found, the
// case transforms numbered from first) and a row for each case.
inline void addRows(int first)
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    const auto numbers = [first](std::initializer_list<int> cases) {
        QStringList out;
        for (int c : cases)
            out.append(QString::number(first + c - 1));
        return out;
    };
    QTest::newRow("ASCII letters fold") << "cad" << numbers({1, 2});
    QTest::newRow("ASCII upper case folds too") << "CAD" << numbers({1, 2});
    QTest::newRow("lower case finds upper case") << "dim" << numbers({12});
    QTest::newRow("upper case finds itself") << "DIM" << numbers({12});
    QTest::newRow("full-width Latin matches itself only") << "ｃａｄ" << numbers({3});
    QTest::newRow("full-width upper case stays apart") << "ＣＡＤ" << numbers({4});
    QTest::newRow("Latin-1 letters do not fold") << "é" << numbers({5});
    QTest::newRow("hiragana is not katakana") << "かな" << numbers({6});
    QTest::newRow("katakana") << "カナ" << numbers({7});
    QTest::newRow("half-width katakana") << "ｶﾅ" << numbers({8});
    QTest::newRow("% is a wildcard") << "c%d" << numbers({1, 2});
    QTest::newRow("_ is one character") << "c_d" << numbers({1, 2});
    QTest::newRow("_ is one kana") << "か_" << numbers({6});
    QTest::newRow("a backslash is an ordinary character") << "a\\_b" << numbers({9});
    QTest::newRow("a backslash escapes nothing") << "\\%" << numbers({9, 13});
    QTest::newRow("a Windows folder") << "C:\\jww" << numbers({13});
    QTest::newRow("a Windows folder in other case") << "c:\\JWW" << numbers({13});
    QTest::newRow("apostrophe") << "o'k" << numbers({10});
}

} // namespace TagSearchCases

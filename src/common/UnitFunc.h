// Text and number helpers shared by every unit: substrings, searches, cleaning, comma lists, tolerant conversions.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// Positions and lengths count UTF-16 code units; the first character has position 0.
void SwapInt(int &a, int &b);
QString StrUpper(const QString &s);
int StrPos0(const QString &needle, const QString &text);
QString StrFrom(const QString &s, int start);
QString StrMid(const QString &s, int start, int count);
QString StrNoSpace(const QString &s);
QString StrNoQuote(const QString &s);
// Splits a comma list into items[0..]; returns the number of items found in s.
// Items beyond the capacity of items are counted but not stored.
int SplitComma(const QString &s, QStringList &items, int capacity);
// Appends to out the double-quoted item whose text starts at text[i], just after its opening quote: a doubled
// quote is one quote, and the item ends at its closing quote (or the end of text). i ends after the item.
void AppendQuotedItem(QStringView text, qsizetype &i, QString &out);
bool StrToBoolJ(const QString &s);
QString BoolTo01(bool b);
int32_t StrToIntN(const QString &s);
// As StrToIntN, but tells whether s spells a number at all (so a written 0 differs from garbage).
bool StrToIntOk(const QString &s, int32_t &value);
QString IntToStrN(int32_t n);

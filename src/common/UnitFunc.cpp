// Text and number helpers shared by every unit: substrings, searches, cleaning, comma lists, tolerant conversions.
#include "common/UnitFunc.h"

#include <QLocale>

void SwapInt(int &a, int &b)
{
    const int t = a;
    a = b;
    b = t;
}

QString StrUpper(const QString &s)
{
    // Per character, so the length never changes (ß stays ß instead of becoming SS).
    QString out = s;
    const QLocale locale;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        // A lone surrogate half is skipped, so characters outside the Basic Multilingual Plane
        // keep their case.
        if (c.isSurrogate())
            continue;
        const QString up = locale.toUpper(QString(c));
        // Only one-for-one mappings are taken, so every position found in s is still valid in the
        // result.
        if (up.size() == 1)
            out[i] = up.at(0);
    }
    return out;
}

// An empty needle or text gives -1 rather than a match; otherwise this is the 0-based position of
// the first case-sensitive match, e.g. "b" in "abcb" gives 1.
int StrPos0(const QString &needle, const QString &text)
{
    if (needle.isEmpty() || text.isEmpty())
        return -1;
    return static_cast<int>(text.indexOf(needle, 0, Qt::CaseSensitive));
}

// A negative start returns the whole string, and a start at or past the end returns an empty one,
// e.g. StrFrom("abc", 1) is "bc".
QString StrFrom(const QString &s, int start)
{
    if (start < 0)
        return s;
    if (start >= s.size())
        return {};
    return s.mid(start);
}

// A negative start is moved to 0 without shortening count, so StrMid("abcd", -2, 2) is "ab"; a
// negative count gives an empty string.
QString StrMid(const QString &s, int start, int count)
{
    if (start < 0)
        start = 0;
    if (start >= s.size() || count < 0)
        return {};
    return s.mid(start, count);
}

QString StrNoSpace(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        // Drops NUL, every other control character, the plain space and code point 0x3000.
        if (c.unicode() <= 0x20 || c.unicode() == 0x3000)
            continue;
        out.append(c);
    }
    return out;
}

QString StrNoQuote(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        // Unlike StrNoSpace, this keeps the plain space (0x20) and drops control characters and
        // both kinds of quote.
        if (c.unicode() < 0x20 || c == u'\'' || c == u'"')
            continue;
        out.append(c);
    }
    return out;
}

namespace {
bool isBlank(QChar c)
{
    // NUL is not blank here, so SplitComma keeps it as item text.
    return c.unicode() >= 1 && c.unicode() <= 0x20;
}

// Pads items with empty strings up to index, so each item sits at its position in s; indexes at or
// past capacity are dropped, while the caller still counts them.
void storeItem(QStringList &items, int capacity, int index, const QString &item)
{
    if (index >= capacity)
        return;
    while (items.size() <= index)
        items.append(QString());
    items[index] = item;
}
} // namespace

void AppendQuotedItem(QStringView text, qsizetype &i, QString &out)
{
    const qsizetype n = text.size();
    while (i < n) {
        if (text.at(i) == u'"') {
            if (i + 1 < n && text.at(i + 1) == u'"') {
                out.append(u'"');
                i += 2;
                continue;
            }
            ++i;
            return;
        }
        out.append(text.at(i));
        ++i;
    }
}

int SplitComma(const QString &s, QStringList &items, int capacity)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    int count = 0;
    // Leading blanks are skipped; an empty or all-blank string gives 0 items and leaves items
    // untouched.
    while (i < n && isBlank(s.at(i)))
        ++i;
    if (i >= n)
        return 0;
    for (;;) {
        QString item;
        if (s.at(i) == u'"') {
            ++i;
            AppendQuotedItem(s, i, item);
        } else {
            while (i < n && s.at(i) != u',' && !isBlank(s.at(i))) {
                item.append(s.at(i));
                ++i;
            }
        }
        storeItem(items, capacity, count, item);
        ++count;
        while (i < n && isBlank(s.at(i)))
            ++i;
        if (i >= n)
            return count;
        // Text right after an item that is neither blank nor a comma starts the next item: "a"b
        // and "a b" both give a and b, and "a,,b" gives a, "" and b.
        if (s.at(i) == u',') {
            ++i;
            // A comma at the very end adds one empty item: "a," gives 2 items, a and "".
            if (i >= n) {
                storeItem(items, capacity, count, QString());
                return count + 1;
            }
            while (i < n && isBlank(s.at(i)))
                ++i;
            // A comma followed only by blanks adds nothing: "a, " gives 1 item.
            if (i >= n)
                return count;
        }
    }
}

bool StrToBoolJ(const QString &s)
{
    static const QStringList truths = {QStringLiteral("T"),      QStringLiteral("TR"), QStringLiteral("TRU"),
                                       QStringLiteral("TRUE"),   QStringLiteral("1"),  QStringLiteral("\uFF11"),
                                       QStringLiteral("\u25CB"), QStringLiteral("ON"), QStringLiteral("\u771F"),
                                       QStringLiteral("\u6B63")};
    // The text is uppercased before lookup, so "t", "tr" and "on" all count as true; surrounding
    // spaces make the text false.
    const QString up = StrUpper(s);
    return truths.contains(up);
}

QString BoolTo01(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

namespace {
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}
} // namespace

bool StrToIntOk(const QString &s, int32_t &value)
{
    // value is zeroed first, so any failed parse leaves 0 for StrToIntN.
    value = 0;
    const qsizetype n = s.size();
    qsizetype i = 0;
    // Only plain spaces are skipped, and only in front; a trailing space fails the parse.
    while (i < n && s.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < n && (s.at(i) == u'+' || s.at(i) == u'-')) {
        negative = s.at(i) == u'-';
        ++i;
    }
    int base = 10;
    // Hex is marked by $, x or X, or by 0x/0X, after the sign: "-$1F" gives -31.
    if (i < n && (s.at(i) == u'$' || s.at(i) == u'x' || s.at(i) == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && s.at(i) == u'0' && (s.at(i + 1) == u'x' || s.at(i + 1) == u'X')) {
        base = 16;
        i += 2;
    }
    // An empty string, or a sign or hex prefix with no digits after it, fails.
    if (i >= n)
        return false;
    int64_t v = 0;
    for (; i < n; ++i) {
        const int d = base == 16
                          ? hexDigit(s.at(i))
                          : (s.at(i).unicode() >= '0' && s.at(i).unicode() <= '9' ? s.at(i).unicode() - '0' : -1);
        if (d < 0)
            return false;
        v = v * base + d;
        // The bound admits 2147483648 so that its negation can still become INT32_MIN; stopping
        // here also keeps v from overflowing on long digit runs.
        if (v > int64_t(INT32_MAX) + 1)
            return false;
    }
    if (negative)
        v = -v;
    // A positive 2147483648 passed the loop and is rejected here.
    if (v > INT32_MAX || v < INT32_MIN)
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

int32_t StrToIntN(const QString &s)
{
    int32_t value = 0;
    StrToIntOk(s, value);
    return value;
}

QString IntToStrN(int32_t n)
{
    return QString::number(n);
}

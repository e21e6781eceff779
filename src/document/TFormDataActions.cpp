// The menu document in display mode: transform numbers of entries and what a press on an element runs.
#include "document/TFormData.h"

#include "common/UnitFunc.h"
#include "document/DocumentHost.h"

namespace {
// Strips leading and trailing characters up to 0x20, spaces and control characters alike: "
// \t12:Open\n" gives "12:Open".
QString trimControls(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}
} // namespace

// Reads the number before the first colon: "12:Open" gives 12; text with no colon gives 0.
int TFormData::GetStringNo(const QString &s)
{
    const QString t = trimControls(s);
    const qsizetype colon = t.indexOf(u':');
    if (colon < 0)
        return 0;
    return StrToIntN(t.left(colon));
}

int TFormData::GetStringsNo(const QStringList &t, int idx)
{
    // An out-of-range index gives 0, the same as an entry without a number.
    if (idx < 0 || idx >= t.size())
        return 0;
    return GetStringNo(t.at(idx));
}

void TFormData::DisplayPress(QWidget *Sender)
{
    int en = -1;
    int tp = 0;
    int no = 0;
    GetEntNo(Sender, en, tp, no);
    if (en < 0)
        return;
    const ElementKind *kind = elementKind(tp);
    const int number = kind && kind->pressed ? kind->pressed(control(en)) : 0;
    // Nothing runs when the number is 0 or less, or when there is no host.
    if (number > 0 && Host)
        Host->RunTransform(number);
}

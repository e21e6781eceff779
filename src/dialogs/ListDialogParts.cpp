// Parts the list, tree, table and tab dialogs share: number edits with arrows, and entries taken from
// the transform pickers.
#include "dialogs/ListDialogParts.h"

#include "catalogui/TForm8s.h"
#include "common/UnitFunc.h"
#include "dialogs/TransformChooser.h"
#include "ui/UiService.h"

#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QScrollBar>

namespace ListDialogParts {

void pairUpDown(QLineEdit *edit, QScrollBar *arrows, int min, int max, int initial)
{
    // An empty text passes this validator, and no sign can be typed.
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    edit->setValidator(new QRegularExpressionValidator(digits, edit));
    arrows->setRange(min, max);
    arrows->setPageStep(1);
    arrows->setValue(initial);
    edit->setText(IntToStrN(initial));
    QObject::connect(arrows, &QScrollBar::valueChanged, edit, [edit](int v) { edit->setText(IntToStrN(v)); });
    QObject::connect(edit, &QLineEdit::textChanged, arrows, [edit, arrows, min, max] {
        int v = 0;
        // Empty text reads as 0, so it moves the arrows to 0 when 0 lies within min..max.
        if (inRange(edit, min, max, v)) {
            // Blocked so that moving the arrows does not rewrite the edit through valueChanged; a
            // typed "05" stays "05".
            const QSignalBlocker block(arrows);
            arrows->setValue(v);
        }
    });
}

bool inRange(const QLineEdit *edit, int min, int max, int &value)
{
    value = StrToIntN(edit->text());
    return value >= min && value <= max;
}

QString transformEntry(TForm8 *picker, const QString &dbFile)
{
    const std::optional<PickedTransform> picked = pickTransform(picker, dbFile);
    // The entry is the number, a colon and the name, e.g. 12 and "Red" give "12:Red".
    return picked ? IntToStrN(picked->number) + u':' + picked->name : QString();
}

QStringList pickSeveral(TForm8s *picker, const QString &dbFile)
{
    // A null picker yields no entries, and nothing is shown.
    if (!picker)
        return {};
    picker->DBFile = dbFile;
    UiService::get().modal(picker);
    // Cancelling returns nothing, even when rows are selected.
    if (!picker->OKflag)
        return {};
    QStringList picked;
    // Rows are read in list order, which gives the top-first order.
    for (int i = 0; i < picker->ListBox1->count(); ++i)
        if (picker->ListBox1->item(i)->isSelected())
            picked.append(picker->ListBox1->item(i)->text());
    return picked;
}

} // namespace ListDialogParts

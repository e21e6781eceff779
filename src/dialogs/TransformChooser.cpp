// The transform picker as the property dialogs use it, and the "外部変形選択(&G)" button with its two check boxes.
#include "dialogs/TransformChooser.h"

#include "catalogui/TForm8.h"
#include "ui/UiService.h"

#include <QCheckBox>
#include <QLineEdit>

std::optional<PickedTransform> pickTransform(TForm8 *picker, const QString &dbFile)
{
    // A null picker counts as nothing chosen.
    if (!picker)
        return std::nullopt;
    picker->DBFile = dbFile;
    UiService::get().modal(picker);
    // OKflag false means the picker closed without a choice.
    if (!picker->OKflag)
        return std::nullopt;
    // The first and fourth G_P entries become the name and the explanation.
    return PickedTransform{picker->G_No, picker->G_P[0], picker->G_P[3]};
}

bool chooseTransform(TForm8 *picker, const QString &dbFile, const TransformFields &fields)
{
    const std::optional<PickedTransform> picked = pickTransform(picker, dbFile);
    if (!picked)
        return false;
    // The number is always written, so fields.number must be set.
    fields.number->setText(QString::number(picked->number));
    const bool takeName = fields.takeName && fields.takeName->isChecked();
    // With defaultCaption "X" and the caption still "X", the picked name replaces it even with
    // takeName unticked; an empty defaultCaption turns this off.
    const bool defaultCaption =
        !fields.defaultCaption.isEmpty() && fields.caption && fields.caption->text() == fields.defaultCaption;
    if (fields.caption && (takeName || defaultCaption))
        fields.caption->setText(picked->name);
    if (fields.explanation && fields.takeExplanation && fields.takeExplanation->isChecked())
        fields.explanation->setText(picked->explanation);
    return true;
}

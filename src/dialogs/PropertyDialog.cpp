// What every element property dialog shares: the element's numbers, OKflag, the fixed frame and the checks.
#include "dialogs/PropertyDialog.h"

#include "common/UnitFunc.h"
#include "ui/ButtonText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

void PropertyDialog::finishSetup(QPushButton *cancel)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(13);
    setFont(f);
    ButtonText::fit(this);
    // The size is fixed after the font and the button texts are set, so the frame is measured with
    // them in place.
    setFixedSize(size());
    // These flags keep the title bar with only a close box: no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PropertyDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs after the base show handling, when the dialog is already visible.
    FormShow();
}

void PropertyDialog::startShowing(QLabel *dataNo, QLabel *elementNo)
{
    OKflag = false;
    dataNo->setText(numberText(P_en));
    elementNo->setText(numberText(P_n));
}

void PropertyDialog::acceptInput()
{
    OKflag = true;
    accept();
}

bool PropertyDialog::requireRange(QLineEdit *field, int min, int max)
{
    // Empty or non-numeric text reads as 0, so it passes any range that includes 0.
    const int value = number(field);
    if (value >= min && value <= max)
        return true;
    field->setFocus();
    return false;
}

bool PropertyDialog::requireNotNegative(QLineEdit *field)
{
    // With INT_MAX as the bound, only negative numbers fail; text that is not a number reads as 0
    // and passes.
    return requireRange(field, 0, std::numeric_limits<int>::max());
}

int PropertyDialog::number(const QLineEdit *field)
{
    return StrToIntN(field->text());
}

QString PropertyDialog::numberText(int value)
{
    return IntToStrN(value);
}

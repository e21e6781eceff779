// Parts the list, tree, table, tab and pre-set search dialogs share: look, number header, colour
// swatches, number edits with arrows, and entries taken from the transform pickers.
#include "dialogs/ListDialogParts.h"

#include "catalog/TForm8.h"
#include "catalog/TForm8s.h"
#include "common/UnitFunc.h"
#include "document/ElementProps.h"
#include "ui/UiService.h"

#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QScrollBar>

namespace {
const char *const kSwatchColor = "swatchColor";

// Opens the colour chooser when its swatch is clicked.
class SwatchClick : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        auto *swatch = static_cast<QLabel *>(watched);
        QColor color = ElementProps::toQColor(ListDialogParts::swatchColor(swatch));
        if (UiService::get().chooseColor(swatch->window(), color))
            ListDialogParts::setSwatchColor(swatch, ElementProps::fromQColor(color));
        return true;
    }
};
} // namespace

namespace ListDialogParts {

void setupLook(QDialog *dialog)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    dialog->setFont(font);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog->setFixedSize(dialog->size());
}

void showNumbers(QLabel *rowLabel, QLabel *numberLabel, int row, int number)
{
    rowLabel->setText(IntToStrN(row));
    numberLabel->setText(IntToStrN(number));
}

void makeSwatch(QLabel *swatch)
{
    swatch->installEventFilter(new SwatchClick(swatch));
    swatch->setCursor(Qt::PointingHandCursor);
}

void setSwatchColor(QLabel *swatch, int color)
{
    swatch->setProperty(kSwatchColor, color);
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, ElementProps::toQColor(color));
    swatch->setPalette(palette);
}

int swatchColor(const QLabel *swatch)
{
    return swatch->property(kSwatchColor).toInt();
}

void pairUpDown(QLineEdit *edit, QScrollBar *arrows, int min, int max, int initial)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    edit->setValidator(new QRegularExpressionValidator(digits, edit));
    arrows->setRange(min, max);
    arrows->setPageStep(1);
    arrows->setValue(initial);
    edit->setText(IntToStrN(initial));
    QObject::connect(arrows, &QScrollBar::valueChanged, edit, [edit](int v) { edit->setText(IntToStrN(v)); });
    QObject::connect(edit, &QLineEdit::textChanged, arrows, [edit, arrows, min, max] {
        int v = 0;
        if (numberInRange(edit, min, max, v)) {
            const QSignalBlocker block(arrows);
            arrows->setValue(v);
        }
    });
}

bool numberInRange(const QLineEdit *edit, int min, int max, int &value)
{
    value = StrToIntN(edit->text());
    return value >= min && value <= max;
}

QString pickOne(TForm8 *picker, const QString &dbFile)
{
    if (!picker)
        return {};
    picker->DBFile = dbFile;
    UiService::get().modal(picker);
    if (!picker->OKflag)
        return {};
    return IntToStrN(picker->G_No) + u':' + picker->G_P[0];
}

QStringList pickSeveral(TForm8s *picker, const QString &dbFile)
{
    if (!picker)
        return {};
    picker->DBFile = dbFile;
    UiService::get().modal(picker);
    if (!picker->OKflag)
        return {};
    QStringList picked;
    for (int i = 0; i < picker->ListBox1->count(); ++i)
        if (picker->ListBox1->item(i)->isSelected())
            picked.append(picker->ListBox1->item(i)->text());
    return picked;
}

} // namespace ListDialogParts

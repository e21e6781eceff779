// Image property dialog: transform number, picture file, stretch and proportions of an image.
#include "dialogs/TForm12.h"

#include "dialogs/TransformChooser.h"
#include "ui/UiService.h"

#include <QFileInfo>

namespace {
// The formats an image element can show.
const QString kPictureFilter =
    QStringLiteral("画像ファイル|*.bmp *.ico *.wmf *.emf *.tif *.tiff *.jpg *.jpeg *.png *.gif");
} // namespace

TForm12::TForm12(QWidget *parent) : PropertyDialog(parent)
{
    setupUi(this);
    finishSetup(Button3);
    connect(Button1, &QPushButton::clicked, this, &TForm12::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm12::Button2Click);
    connect(Button4, &QPushButton::clicked, this, &TForm12::Button4Click);
}

void TForm12::FormShow()
{
    startShowing(LabelA1, LabelA2);
    Edit1->setText(numberText(P_gn));
    Edit2->setText(P_fil);
    CheckBox1->setChecked(P_fit);
    CheckBox2->setChecked(P_prp);
    Edit1->setFocus();
}

void TForm12::Button1Click()
{
    chooseTransform(Picker, DBFile, {Edit1});
}

void TForm12::Button2Click()
{
    if (!requireNotNegative(Edit1))
        return;
    // A path typed in that names no file is dropped; the element's own path stays even while its file is
    // missing, so that the picture comes back with the file.
    if (!Edit2->text().isEmpty() && Edit2->text() != P_fil && !QFileInfo(Edit2->text()).isFile())
        Edit2->clear();
    P_gn = number(Edit1);
    P_fil = Edit2->text();
    P_fit = CheckBox1->isChecked();
    P_prp = CheckBox2->isChecked();
    acceptInput();
}

void TForm12::Button4Click()
{
    const QFileInfo current(Edit2->text());
    FileDialogRequest request;
    request.title = QStringLiteral("画像選択");
    request.filter = kPictureFilter;
    request.directory = Edit2->text().isEmpty() ? QString() : current.absolutePath();
    request.fileName = current.fileName();
    const QString chosen = UiService::get().openFile(this, request);
    if (!chosen.isEmpty())
        Edit2->setText(chosen);
}

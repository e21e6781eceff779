// Main window: the menu commands that work on the menu document, the modes and the selection handles.
#include "TForm1.h"

#include "SelectionShape.h"
#include "TFormData.h"

void TForm1::MnuFileNewClick() {}
void TForm1::MnuFileOpenClick() {}
void TForm1::MnuFileSaveClick() {}

void TForm1::MnuFileEndClick()
{
    close();
}

void TForm1::MnuEditTextClick() {}
void TForm1::MnuEditBTextClick() {}
void TForm1::MnuEditButtonClick() {}
void TForm1::MnuEditImageClick() {}
void TForm1::MnuEditListClick() {}
void TForm1::MnuEditTreeClick() {}
void TForm1::MnuEditMatrixClick() {}
void TForm1::MnuEditKenClick() {}
void TForm1::MnuEditWKenClick() {}
void TForm1::MnuEditPanelClick() {}
void TForm1::MnuEditGrpClick() {}
void TForm1::MnuEditScrClick() {}
void TForm1::MnuEditTabClick() {}
void TForm1::MnuEditDisClick() {}
void TForm1::MnuEditCutClick() {}
void TForm1::MnuEditCopyClick() {}
void TForm1::MnuEditPasteClick() {}
void TForm1::MnuEditDeleteClick() {}
void TForm1::MnuVisuDispClick() {}
void TForm1::MnuVisuEditClick() {}
void TForm1::MnuVisuReDrawClick() {}

void TForm1::ShapeMouseDown(SelectionShape *, QMouseEvent *) {}
void TForm1::ShapeMouseMove(SelectionShape *, QMouseEvent *) {}
void TForm1::Shape2MouseLeave() {}

void TForm1::OpenPropertyDialog(QWidget *) {}

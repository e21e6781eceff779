// Main window: the menu commands that work on the menu document, the modes and the selection handles.
#include "app/TForm1.h"

#include "dialogs/PropertyDialogs.h"

#include "app/EditKeys.h"
#include "app/SelectionShape.h"
#include "document/TFormData.h"
#include "ui/UiService.h"

#include <QFileInfo>
#include <QMouseEvent>

namespace {
// The page is this large in edit mode, so elements can be placed and dragged anywhere.
constexpr int kEditPageSize = 30000;

// Colours in the window system's encoding.
constexpr int kBlack = 0;
constexpr int kGrey = 12632256;
constexpr int kLightGrey = 14737632;
constexpr int kWhite = 16777215;

// The open and save dialogs propose the folder and name of the last menu file.
FileDialogRequest menuFileRequest(const QString &title, const QString &datFile)
{
    const QFileInfo last(datFile);
    return {title, QStringLiteral("メニューファイル(*.krd)|*.krd"), QStringLiteral("krd"),
            datFile.isEmpty() ? QString() : last.absolutePath(), last.fileName()};
}
} // namespace

// --- file menu

void TForm1::MnuFileNewClick()
{
    Timer1.stop();
    if (UiService::get().confirm(QStringLiteral("現在状態を破棄し新規状態にします。\nよろしいですか？"))) {
        // The selection is dropped before DataFree, so the frame is not left around an element
        // that no longer exists.
        clearSelection();
        Data->DataFree();
        // The emptied page shrinks back to the scroll box's client area.
        fitPageToScrollBox();
    }
    TimerStart();
}

void TForm1::MnuFileOpenClick()
{
    Timer1.stop();
    const QString path = UiService::get().openFile(this, menuFileRequest(QStringLiteral("開く"), DatFile));
    if (!path.isEmpty()) {
        DatFile = path;
        clearSelection();
        openMenuFile(DatFile);
        fitPageToMenu();
        // fitPageToMenu sized the page to the loaded menu; in edit mode the page is enlarged again
        // so elements can still be dragged anywhere.
        if (!Data->DispMode)
            Panel1->resize(kEditPageSize, kEditPageSize);
    }
    TimerStart();
}

void TForm1::openMenuFile(const QString &path)
{
    // The current menu stays when the file cannot be read.
    if (!Data->FileOpen(path))
        UiService::get().message(QStringLiteral("メニューファイルを読み込めませんでした。\n") + path);
}

void TForm1::MnuFileSaveClick()
{
    Timer1.stop();
    static_cast<void>(saveMenuAs()); // a save that did not happen has told the user, or was cancelled
    TimerStart();
}

void TForm1::MnuFileOverwriteClick()
{
    Timer1.stop();
    // A menu that has no file yet is saved under a name the user chooses.
    const bool saved = !DatFile.isEmpty() && QFileInfo::exists(DatFile) ? saveMenuTo(DatFile) : saveMenuAs();
    static_cast<void>(saved); // a save that did not happen has told the user, or was cancelled
    TimerStart();
}

bool TForm1::saveMenuAs()
{
    const QString path = UiService::get().saveFile(this, menuFileRequest(QStringLiteral("名前を付けて保存"), DatFile));
    // A cancelled dialog returns an empty path, and the && keeps saveMenuTo from running in that
    // case.
    return !path.isEmpty() && saveMenuTo(path);
}

bool TForm1::saveMenuTo(const QString &path)
{
    DatFile = path;
    clearSelection();
    const SaveStatus saved = Data->FileSave(DatFile);
    if (saved.ok())
        return true;
    // The previous file stays as it was; the user must know the menu is not saved, and why.
    UiService::get().message(QStringLiteral("メニューファイルを保存できませんでした。\n") + DatFile + u'\n' +
                             saved.reason());
    return false;
}

bool TForm1::menuMayClose()
{
    // With no document yet, or an unchanged one, the menu may close without asking.
    if (!Data || !Data->IsModified())
        return true;
    switch (UiService::get().askSave(QStringLiteral("メニューは変更されています。\n保存しますか？"))) {
    // Save goes through the save dialog. Cancelling it or a failed save returns false, so the
    // window stays open.
    case UiService::SaveAnswer::Save: return saveMenuAs();
    case UiService::SaveAnswer::Discard: return true;
    case UiService::SaveAnswer::Cancel: break;
    }
    return false;
}

void TForm1::MnuFileEndClick()
{
    close();
}

// --- insert commands: each element lands at 8, 8 in the selected container (or on the page) and
// becomes the selection

QPoint TForm1::insertionPoint()
{
    // The container is chosen first so that InsertPoint gives a place inside it.
    Data->SetCurrentSelParent();
    return Data->InsertPoint();
}

void TForm1::selectInserted(int n)
{
    // An add call returns a negative row when nothing was inserted; the selection is then left
    // unchanged.
    if (n < 0)
        return;
    Data->SelEnt = n;
    Data->SelectBoxOn();
}

void TForm1::insertElement(int kind, const std::function<int()> &add)
{
    // The step's name is the kind's name plus 追加; for example, inserting text gives "文字の追加", which
    // the undo item then shows.
    Data->History.record(TFormData::kindName(kind) + QStringLiteral("の追加"), [&] { selectInserted(add()); });
}

void TForm1::MnuEditTextClick()
{
    insertElement(KindText, [this] {
        const QPoint at = insertionPoint();
        return Data->AddDataText(at.x(), at.y(), 12, kBlack, QStringLiteral("文字"), 0);
    });
}

void TForm1::MnuEditBTextClick()
{
    insertElement(KindBText, [this] {
        const QPoint at = insertionPoint();
        return Data->AddDataBText(at.x(), at.y(), 80, 20, 12, kBlack, kGrey, QStringLiteral("背景付文字"), 0);
    });
}

void TForm1::MnuEditButtonClick()
{
    insertElement(KindButton, [this] {
        const QPoint at = insertionPoint();
        return Data->AddDataBtn(at.x(), at.y(), 80, 30, 12, QStringLiteral("ボタン"), 0);
    });
}

void TForm1::MnuEditImageClick()
{
    insertElement(KindImage, [this] {
        const QPoint at = insertionPoint();
        // The new image element shows testimage.bmp from the application folder.
        return Data->AddDataImage(at.x(), at.y(), 64, 64, true, true, AppPath + QStringLiteral("testimage.bmp"), 0);
    });
}

void TForm1::MnuEditListClick()
{
    insertElement(KindList, [this] {
        const QPoint at = insertionPoint();
        return Data->AddDataList(at.x(), at.y(), 64, 64, 12, kBlack, kWhite, QString());
    });
}

void TForm1::MnuEditTreeClick()
{
    insertElement(KindTree, [this] {
        const QPoint at = insertionPoint();
        return Data->AddDataTree(at.x(), at.y(), 64, 64, 12, kBlack, kWhite, QString());
    });
}

void TForm1::MnuEditMatrixClick()
{
    insertElement(KindMat, [this] {
        const QPoint at = insertionPoint();
        return Data->AddDataMat(at.x(), at.y(), 200, 200, 1, 3, 3, 12, kBlack, kWhite, QString());
    });
}

void TForm1::MnuEditKenClick()
{
    insertElement(KindKen, [this] {
        const QPoint at = insertionPoint();
        return Data->AddDataKen(at.x(), at.y(), 200, 200, 12, kBlack, kWhite);
    });
}

void TForm1::MnuEditWKenClick()
{
    insertElement(KindWKen, [this] {
        const QPoint at = insertionPoint();
        return Data->AddDataWKen(at.x(), at.y(), 200, 200, 12, kBlack, kWhite, QString());
    });
}

void TForm1::MnuEditPanelClick()
{
    // Panel, group, scroll box and tab are placed at a fixed 8, 8 and do not call insertionPoint,
    // so SetCurrentSelParent is not run for them.
    insertElement(KindPanel, [this] { return Data->AddDataPanel(8, 8, 100, 100, kLightGrey); });
}

void TForm1::MnuEditGrpClick()
{
    insertElement(KindGroup,
                  [this] { return Data->AddDataGrp(8, 8, 100, 100, 12, kLightGrey, QStringLiteral("グループ")); });
}

void TForm1::MnuEditScrClick()
{
    insertElement(KindScroll, [this] { return Data->AddDataScr(8, 8, 100, 100, kLightGrey); });
}

void TForm1::MnuEditTabClick()
{
    insertElement(KindTab,
                  [this] { return Data->AddDataTab(8, 8, 100, 100, 12, 0, 3, QStringLiteral("タブ1|タブ2|タブ3")); });
}

// --- selection and clipboard

void TForm1::clearSelection()
{
    // -1 means no selection; cut, copy and delete test SelEnt < 0 and do nothing then.
    Data->SelEnt = -1;
    Data->SelectBoxOff();
}

void TForm1::MnuEditDisClick()
{
    clearSelection();
}

void TForm1::MnuEditCutClick()
{
    if (Data->SelEnt < 0)
        return;
    Data->History.record(QStringLiteral("切り取り"), [this] {
        Data->DataCut();
        clearSelection();
    });
}

void TForm1::MnuEditCopyClick()
{
    if (Data->SelEnt >= 0)
        Data->DataCopy();
}

// Paste needs no selection and always records a step.
void TForm1::MnuEditPasteClick()
{
    Data->History.record(QStringLiteral("貼り付け"), [this] {
        Data->DataPaste();
        clearSelection();
    });
}

void TForm1::MnuEditDeleteClick()
{
    if (Data->SelEnt < 0)
        return;
    Data->History.record(QStringLiteral("削除"), [this] {
        // SelEnt is read here, before clearSelection sets it to -1; swapping these two lines would
        // delete row -1.
        Data->DataDelete(Data->SelEnt);
        clearSelection();
    });
}

// --- edit history

void TForm1::MnuEditUndoClick()
{
    Data->History.undo();
    updateUndoItems();
}

void TForm1::MnuEditRedoClick()
{
    Data->History.redo();
    updateUndoItems();
}

void TForm1::connectHistory()
{
    QUndoStack &stack = Data->History.stack();
    // The items are refreshed on every push, undo or redo, and whenever the stack reaches or
    // leaves its clean state. The last call sets them for the current stack right away.
    connect(&stack, &QUndoStack::indexChanged, this, &TForm1::updateUndoItems);
    connect(&stack, &QUndoStack::cleanChanged, this, &TForm1::updateUndoItems);
    connect(&Data->History, &DocumentHistory::historyLost, this, &TForm1::showStatus);
    updateUndoItems();
}

void TForm1::updateUndoItems()
{
    // In display mode both items are disabled, though their text still names the next step.
    const bool editing = Data && !Data->DispMode;
    const auto update = [editing](QAction *a, const QString &verb, const QString &key, bool can, const QString &step) {
        a->setEnabled(editing && can);
        // For example, after inserting text the undo item reads "元に戻す: 文字の追加(&U)"; with nothing to
        // undo it reads "元に戻す(&U)".
        a->setText(can ? verb + QStringLiteral(": ") + step + key : verb + key);
    };
    const QUndoStack *stack = Data ? &Data->History.stack() : nullptr;
    update(MnuEditUndo, QStringLiteral("元に戻す"), QStringLiteral("(&U)"), stack && stack->canUndo(),
           stack ? stack->undoText() : QString());
    update(MnuEditRedo, QStringLiteral("やり直し"), QStringLiteral("(&Y)"), stack && stack->canRedo(),
           stack ? stack->redoText() : QString());
}

// --- modes

void TForm1::MnuVisuDispClick()
{
    Timer1.stop();
    fitPageToMenu();
    Data->DispMode = true;
    // Closes any history step still open before editing is turned off.
    Data->History.end();
    m_editKeys->setActive(false);
    MnuVisuDisp->setChecked(true);
    setEditMenuEnabled(false);
    clearSelection();
    TimerStart();
}

void TForm1::MnuVisuEditClick()
{
    Timer1.stop();
    // The page grows to the edit size; switching back to display mode shrinks it to the menu
    // again.
    Panel1->resize(kEditPageSize, kEditPageSize);
    Data->DispMode = false;
    m_editKeys->setActive(true);
    MnuVisuEdit->setChecked(true);
    setEditMenuEnabled(true);
    clearSelection();
}

void TForm1::MnuVisuReDrawClick()
{
    // Minimizing and restoring the window makes the window system repaint all of it.
    showMinimized();
    showNormal();
}

// --- selection handles: dragging a corner handle reshapes the frame; the element takes the frame's
// inside when the button is released (or the pointer leaves the handle first), once per drag

namespace {
// For one corner handle, holds the other three handles that follow it and the edges of the frame
// it lies on.
struct HandleMates {
    SelectionShape *opposite;
    SelectionShape *sameRow;    // shares the handle's top
    SelectionShape *sameColumn; // shares the handle's left
    bool left;                  // on the frame's left edge
    bool top;                   // on the frame's top edge
};
} // namespace

void TForm1::ShapeMouseDown(SelectionShape *handle, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // MouDX and MouDY keep the grab offset inside the handle, so the handle follows the pointer
    // without jumping its corner to it.
    const QPoint p = event->position().toPoint();
    MouF = true;
    MouX = handle->x() + p.x();
    MouY = handle->y() + p.y();
    MouDX = p.x();
    MouDY = p.y();
}

void TForm1::ShapeMouseMove(SelectionShape *handle, QMouseEvent *event)
{
    // A handle moves only during a left-button drag that began on a handle. Shape2MouseLeave
    // clears MouF, so each drag resizes the element once.
    if (!(event->buttons() & Qt::LeftButton) || !MouF)
        return;
    const QPoint p = event->position().toPoint();
    MouX = handle->x() + p.x();
    MouY = handle->y() + p.y();
    const int nx = MouX - MouDX;
    const int ny = MouY - MouDY;
    // Shape2 is top-left, Shape3 top-right and Shape4 bottom-left; any other handle is treated as
    // Shape5, the bottom-right.
    const HandleMates m = handle == Shape2   ? HandleMates{Shape5, Shape3, Shape4, true, true}
                          : handle == Shape3 ? HandleMates{Shape4, Shape2, Shape5, false, true}
                          : handle == Shape4 ? HandleMates{Shape3, Shape5, Shape2, true, false}
                                             : HandleMates{Shape2, Shape4, Shape3, false, false};
    // The frame keeps at least 13 pixels: the handle stays more than 12 pixels from the opposite one.
    const bool xOk = m.left ? nx < m.opposite->x() - 12 : nx > m.opposite->x() + 12;
    const bool yOk = m.top ? ny < m.opposite->y() - 12 : ny > m.opposite->y() + 12;
    if (!xOk || !yOk)
        return;
    handle->move(nx, ny);
    m.sameRow->move(m.sameRow->x(), ny);
    m.sameColumn->move(nx, m.sameColumn->y());
    // Left and top handles move the frame's edge and keep the opposite edge. Right and bottom
    // handles change the size; for example, Shape5 at nx 150 with the frame's left at 50 gives a
    // width of 150 + 4 - 50 = 104.
    QRect frame = Shape1->geometry();
    if (m.left)
        frame.setLeft(nx + 4);
    else
        frame.setWidth(nx + 4 - frame.left());
    if (m.top)
        frame.setTop(ny + 4);
    else
        frame.setHeight(ny + 4 - frame.top());
    Shape1->setGeometry(frame);
}

void TForm1::Shape2MouseLeave()
{
    if (!MouF)
        return;
    MouF = false;
    const QRect frame = Shape1->geometry();
    // beginRow captures the selected row before DataResize, so the resize becomes a single undo
    // step named サイズ変更 that end closes.
    Data->History.beginRow(QStringLiteral("サイズ変更"), Data->SelEnt);
    // The element gets the frame minus 2 pixels on each side; for example, frame 50, 60, 104 x 80
    // gives 52, 62, 100 x 76.
    Data->DataResize(Data->SelEnt, frame.x() + 2, frame.y() + 2, frame.width() - 4, frame.height() - 4);
    Data->History.end();
    // The frame and handles are redrawn around the element's new size.
    Data->SelectBoxOn();
}

void TForm1::openSelectedProperties()
{
    // Acts only in edit mode with a selection, and goes through the same double-click handler as
    // the mouse.
    if (Data && !Data->DispMode && Data->SelEnt >= 0)
        Data->EntDblClick(Data->control(Data->SelEnt));
}

void TForm1::OpenPropertyDialog(QWidget *control)
{
    int en = -1;
    int tp = 0;
    int no = 0;
    // GetEntNo fills en, tp and no from the control; tp names the undo step as the kind's name
    // plus 設定.
    Data->GetEntNo(control, en, tp, no);
    const AppWindows &w = Windows;
    PropertyDialogs dialogs(*Data, {w.Form9, w.Form10, w.Form11, w.Form12, w.Form13, w.Form14, w.Form15, w.Form16,
                                    w.FormK, w.FormP1, w.FormP2, w.FormP3, w.Form6, w.Form8, w.Form8s});
    Data->History.record(TFormData::kindName(tp) + QStringLiteral("の設定"), [&] { dialogs.open(en); });
}

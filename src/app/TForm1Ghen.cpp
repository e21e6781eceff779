// Main window: opening the transform editor (for itself, or for a registration from a folder), which works on the
// catalog while the main connection is closed.
#include "app/TForm1.h"

#include "catalog/Catalog.h"
#include "catalog/Log.h"
#include "catalogui/TForm4.h"
#include "jwcad/platform/WindowSystem.h"
#include "ui/UiService.h"

void TForm1::MnuDataFolderClick()
{
    Windows.Form4->StartWithFolder = true;
    MnuDataGhenClick();
}

void TForm1::MnuDataGhenClick()
{
    Timer1.stop();
    m_catalog->close();
    TForm4 *f = Windows.Form4;
    f->DBFile = DBFile;
    f->GFold = GaiFold;
    f->FrmNx = FrmNx;
    f->FrmNy = FrmNy;
    f->isEscDown = [this] { return m_ws->isEscDown(); };
    f->shellOpen = [this](const QString &url) {
        if (!m_ws->shellOpen(url.toStdU16String()))
            qCWarning(lcCatalog) << "transform editor: no program opens" << url;
    };
    // The modal hooks drop the stay-on-top state for as long as the editor is shown.
    UiService::get().modal(f);
    GaiFold = f->GFold;
    FrmNx = f->FrmNx;
    FrmNy = f->FrmNy;
    if (!m_catalog->open(DBFile))
        qCWarning(lcCatalog) << "main window: cannot reopen the catalog" << DBFile;
    CatalogChanged();
    TimerStart();
}

// Author table editor: the catalog's author rows (name, web address) in an editable grid.
#include "catalogui/TForm2.h"

#include "catalog/Log.h"
#include "catalogui/GridColumns.h"

#include <QDesktopServices>
#include <QUrl>

TForm2::TForm2(QWidget *parent) : TableEditor(parent)
{
    setupUi(this);
    // Seven buttons are passed, in the form's numbering.
    attach(SG1, {Button1, Button2, Button3, Button4, Button5, Button6, Button7});
    connect(SG1, &QTableWidget::cellDoubleClicked, this, &TForm2::SG1DblClick);
    // Widths for the No., name and URL columns, each at least as wide as its heading.
    GridColumns::fit(SG1, {32, 133, 332});
}

void TForm2::SG1DblClick()
{
    const QTableWidgetItem *item = SG1->currentItem();
    if (SG1->currentColumn() != 2 || !item || !item->text().startsWith(QStringLiteral("http://")))
        return;
    if (!QDesktopServices::openUrl(QUrl(item->text())))
        qCInfo(lcCatalog) << "cannot open" << item->text();
}

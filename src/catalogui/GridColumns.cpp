// The first-use column widths of the catalog's grids: the designed widths, each at least as wide as its heading.
#include "catalogui/GridColumns.h"

#include <QHeaderView>
#include <QTableView>

namespace GridColumns {

void fit(QTableView *view, const QList<int> &widths)
{
    QHeaderView *header = view->horizontalHeader();
    for (int c = 0; c < widths.size() && c < header->count(); ++c)
        view->setColumnWidth(c, std::max(widths.at(c), header->sectionSizeHint(c)));
}

} // namespace GridColumns

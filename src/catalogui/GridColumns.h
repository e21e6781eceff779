// The first-use column widths of the catalog's grids: the designed widths, each at least as wide as its heading.
#pragma once

#include <QList>

class QTableView;

namespace GridColumns {

// Gives column c of view the width widths[c], or its heading's width when that is wider, so that no
// heading is cut. The settings file's stored widths replace these once the user has set them.
void fit(QTableView *view, const QList<int> &widths);

} // namespace GridColumns

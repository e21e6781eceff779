// Tab control property dialog: page count and captions, tab position and font size.
#include "dialogs/TFormP3.h"

#include "common/UnitFunc.h"
#include "dialogs/ListDialogParts.h"
#include "ui/UiService.h"

#include <QHeaderView>
#include <numeric>

using namespace ListDialogParts;

namespace {
// The one bound for the page count: the spin pairing, the clamp in FormShow, the live resize and
// the check on OK all use it.
constexpr int kMaxPages = 1000;
const QString kNoCaption = QStringLiteral("タブ名を入力して下さい。");
const QString kBarInCaption = QStringLiteral("タブ名に　文字「|」を使用しないで下さい。");
const QString kDropElements =
    QStringLiteral("削除するタブの上にある要素も、タブと一緒に削除されます。よろしいですか？");
} // namespace

TFormP3::TFormP3(QWidget *parent) : PropertyDialog(parent)
{
    setupUi(this);
    finishSetup(Button3);
    ComboBox1->addItems({QStringLiteral("上"), QStringLiteral("下"), QStringLiteral("左"), QStringLiteral("右")});
    SG1->setColumnCount(2);
    SG1->setHorizontalHeaderLabels({QStringLiteral("番号"), QStringLiteral("タブ名")});
    SG1->verticalHeader()->hide();
    SG1->horizontalHeader()->setMinimumSectionSize(0);
    SG1->setColumnWidth(0, 32);
    SG1->setColumnWidth(1, 118);
    SG1->verticalHeader()->setDefaultSectionSize(24);
    SG1->setSelectionMode(QAbstractItemView::SingleSelection);
    pairUpDown(Edit2, UpDown1, 1, kMaxPages, 1);
    // Each edit of the count resizes the grid at once; text outside the range leaves the grid as
    // it was.
    connect(Edit2, &QLineEdit::textChanged, this, &TFormP3::Edit2Change);
    connect(Button2, &QPushButton::clicked, this, &TFormP3::Button2Click);
}

void TFormP3::FormShow()
{
    startShowing(LabelA1, LabelA2);
    // Clamped before Edit2 gets its text, since that text change already runs Edit2Change with
    // this value.
    P_tbn = std::clamp(P_tbn, 1, kMaxPages);
    Edit1->setText(IntToStrN(P_siz));
    Edit2->setText(IntToStrN(P_tbn));
    ComboBox1->setCurrentIndex(P_pos >= 0 && P_pos < ComboBox1->count() ? P_pos : 0);
    // Cleared only after Edit2's text was set: the resize that text caused may have stashed
    // captions of the previous showing, and those must not come back.
    SG1->setRowCount(0);
    m_hiddenCaptions.clear();
    setPageRows(P_tbn);
    const QStringList captions = P_txt.split(u'|');
    // Extra captions are ignored and missing ones leave empty rows that OK refuses; "A|B" with
    // three pages leaves the third row empty.
    for (int i = 0; i < P_tbn && i < captions.size(); ++i)
        SG1->item(i, 1)->setText(captions.at(i));
    Edit1->setFocus();
}

// Rows numbered from 1. A row taken away by a smaller count keeps its caption until the dialog is shown
// again, so that a count typed digit by digit loses nothing.
void TFormP3::setPageRows(int count)
{
    // Going from 5 rows to 2 stashes rows 2 to 4; going back to 4 rebuilds rows 2 and 3 with their
    // captions.
    const int old = SG1->rowCount();
    for (int r = count; r < old; ++r)
        m_hiddenCaptions[r] = caption(r);
    SG1->setRowCount(count);
    for (int r = old; r < count; ++r) {
        auto *number = new QTableWidgetItem(IntToStrN(r + 1));
        // Enabled only, so the number column can be neither selected nor edited.
        number->setFlags(Qt::ItemIsEnabled);
        SG1->setItem(r, 0, number);
        SG1->setItem(r, 1, new QTableWidgetItem(m_hiddenCaptions.value(r)));
    }
}

void TFormP3::Edit2Change()
{
    if (int count = 0; inRange(Edit2, 1, kMaxPages, count))
        setPageRows(count);
}

QString TFormP3::caption(int row) const
{
    const QTableWidgetItem *item = SG1->item(row, 1);
    // A missing cell reads as an empty caption, which captionsValid rejects.
    return item ? item->text() : QString();
}

bool TFormP3::captionsValid()
{
    for (int r = 0; r < SG1->rowCount(); ++r) {
        const QString text = caption(r);
        // "|" joins the captions in P_txt, so one inside a caption would split it into two pages.
        if (!text.isEmpty() && !text.contains(u'|'))
            continue;
        UiService::get().message(text.isEmpty() ? kNoCaption : kBarInCaption);
        SG1->setCurrentCell(r, 1);
        SG1->setFocus();
        return false;
    }
    return true;
}

bool TFormP3::removalAccepted(int count) const
{
    // Sums the elements on pages from index count on: PageElements {2, 0, 3} with count 1 drops 3
    // and asks, while count 3 or more never asks.
    const int dropped =
        count < PageElements.size() ? std::accumulate(PageElements.begin() + count, PageElements.end(), 0) : 0;
    return dropped == 0 || UiService::get().confirm(kDropElements);
}

void TFormP3::Button2Click()
{
    if (!captionsValid())
        return;
    if (!requireRange(Edit1, 3, 1000) || !requireRange(Edit2, 1, kMaxPages))
        return;
    const int count = number(Edit2);
    if (!removalAccepted(count)) {
        Edit2->setFocus();
        return;
    }
    QStringList captions;
    // Only the first count rows are taken; stashed captions of dropped rows are left out.
    for (int r = 0; r < count; ++r)
        captions.append(caption(r));
    P_siz = number(Edit1);
    P_tbn = count;
    P_pos = ComboBox1->currentIndex();
    P_txt = captions.join(u'|');
    acceptInput();
}

// The guide on an empty page: three steps from a first start to a menu, and the key binding in Jw_cad.
#include "app/FirstStartGuide.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// Forcing rich text makes the <b> and <br> markup always render, rather than leaving the format to
// Qt's guess. Word wrap lets long sentences break within their column, which is what gives the
// frame a height that depends on its width.
QLabel *wrappedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    return label;
}
} // namespace

// The grid has three columns: the step number, the text in column 1 (the only one that stretches),
// and the button. The welcome text fills row 0 across all three. Each addStep appends a row after
// the last, so the steps take rows 1 to 3 in call order.
FirstStartGuide::FirstStartGuide(const Steps &steps, QWidget *page) : QFrame(page)
{
    setObjectName(QStringLiteral("FirstStartGuide"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::AlternateBase);
    auto *grid = new QGridLayout(this);
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(12);
    grid->addWidget(
        wrappedLabel(QStringLiteral("<b>k-rondo へようこそ</b><br>"
                                    "次の順に進めると、メニューのボタンから Jw_cad の外部変形を実行できます。"),
                     this),
        0, 0, 1, 3);
    addStep(QStringLiteral("1"), QStringLiteral("Jw_cad のフォルダと、Jw_cad に送るキー（Ctrl＋英字）を設定します。"),
            QStringLiteral("設定を開く"), steps.openSettings)
        ->setObjectName(QStringLiteral("GuideSettings"));
    addStep(QStringLiteral("2"), QStringLiteral("使う外部変形（バッチファイル）を登録します。"),
            QStringLiteral("外部変形データ作成"), steps.openTransforms)
        ->setObjectName(QStringLiteral("GuideTransforms"));
    addStep(QStringLiteral("3"),
            QStringLiteral(
                "編集モードにして、編集メニューからボタンなどの要素を置き、右クリックで外部変形を割り当てます。"),
            QStringLiteral("編集モードにする"), steps.startEditing)
        ->setObjectName(QStringLiteral("GuideEdit"));
    // The key line starts empty, and showKeyLetter fills it in. It takes the next free row, below
    // the three steps.
    m_keyLine = wrappedLabel({}, this);
    m_keyLine->setObjectName(QStringLiteral("GuideKeyLine"));
    grid->addWidget(m_keyLine, grid->rowCount(), 0, 1, 3);
}

void FirstStartGuide::fitInto(int pageWidth)
{
    // The width is the page less 16 pixels on each side, kept between 260 and 560. For example, a
    // 400-pixel page gives 368 and a 1000-pixel page gives 560. A 200-pixel page gives 260, which
    // is wider than the page. The height falls back to the size hint when the layout reports no
    // height for that width.
    setFixedWidth(qBound(260, pageWidth - 32, 560));
    setFixedHeight(heightForWidth(width()) > 0 ? heightForWidth(width()) : sizeHint().height());
}

QPushButton *FirstStartGuide::addStep(const QString &number, const QString &text, const QString &button,
                                      const std::function<void()> &action)
{
    auto *grid = static_cast<QGridLayout *>(layout());
    // After the welcome row the grid has one row, so the first step lands in row 1.
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(number), this), row, 0, Qt::AlignTop);
    grid->addWidget(wrappedLabel(text, this), row, 1);
    auto *b = new QPushButton(button, this);
    // The lambda captures a copy of action, so the Steps passed to the constructor need not
    // outlive it.
    connect(b, &QPushButton::clicked, this, [action] { action(); });
    grid->addWidget(b, row, 2, Qt::AlignTop);
    return b;
}

void FirstStartGuide::showKeyLetter(int letter)
{
    // The letter is an index from 0 to 25, mapped to A through Z and clamped at both ends. For
    // example, 2 gives 'C', -1 gives 'A' and 30 gives 'Z'.
    const QChar key(u'A' + qBound(0, letter, 25));
    m_keyLine->setText(
        QStringLiteral("Jw_cad 側の準備（最初に一度だけ）：Jw_cad で Ctrl＋%1 に、Jw_cad のフォルダにある外部変形 "
                       "<b>k_rondo.bat</b> を割り当てます。k-rondo はこのキーを Jw_cad に送り、"
                       "押された外部変形を k_rondo.bat に書いてから実行させます。"
                       "キーを割り当てたかどうかは k-rondo からは分からないため、"
                       "要素を押しても Jw_cad が何もしないときは、まずこの割り当てを確かめてください。")
            .arg(key));
}

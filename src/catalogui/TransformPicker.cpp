// What the two transform pickers share: their own catalog connection while shown, the author filter and
// the tag text with its tag picker.
#include "catalogui/TransformPicker.h"

#include "catalog/Log.h"
#include "catalogui/TForm6.h"
#include "ui/UiService.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QShowEvent>

// Each picker gets its own catalog connection, named by the given prefix and the object's address
// in hex, so two pickers do not share a name. FormShow runs on each show the program asks for. It
// opens DBFile, fills the author box and the tag picker, then calls DisplayList and focusResult.
// done closes the connection however the dialog ends. eventFilter watches the tag text for a
// double click, Enter and losing the focus.
TransformPicker::TransformPicker(const QString &connectionName, QWidget *parent)
    : QDialog(parent), m_catalog(connectionName + QStringLiteral("-") + QString::number(quintptr(this), 16))
{
}

TransformPicker::~TransformPicker() = default;

void TransformPicker::attach(QComboBox *authors, QLineEdit *tags)
{
    m_authors = authors;
    m_tags = tags;
    m_tags->installEventFilter(this);
    // activated comes only from the user's choice, not from setCurrentIndex, so fillAuthors does
    // not start a search.
    connect(m_authors, &QComboBox::activated, this, [this] { DisplayList(); });
}

void TransformPicker::FormShow()
{
    OKflag = false;
    // An empty DBFile fails without trying to open anything.
    CatalogStatus status = DBFile.isEmpty() ? CatalogStatus(CatalogFault::Failed, QStringLiteral("no catalog file"))
                                            : m_catalog.open(DBFile);
    // Each step runs only when the ones before it succeeded; the first failure goes to readFailed.
    if (status)
        status = fillAuthors();
    if (status)
        status = fillTagPicker();
    if (!status) {
        readFailed(status);
        return;
    }
    DisplayList();
    focusResult();
}

CatalogStatus TransformPicker::fillAuthors()
{
    const CatalogResult<QStringList> authors = m_catalog.authorNames();
    if (!authors.ok())
        return authors.status();
    m_authors->clear();
    // Entry 0 is the all-authors choice, which search turns into no author filter.
    m_authors->addItem(allAuthorsEntry());
    m_authors->addItems(authors.value());
    m_authors->setCurrentIndex(0);
    return {};
}

CatalogStatus TransformPicker::fillTagPicker()
{
    // With no tag picker there is nothing to fill, which is not a failure.
    if (!Form6)
        return {};
    const CatalogResult<QStringList> tags = m_catalog.tagNames();
    if (!tags.ok())
        return tags.status();
    Form6->ListBox1->clear();
    Form6->ListBox1->addItems(tags.value());
    return {};
}

void TransformPicker::readFailed(const CatalogStatus &status)
{
    qCWarning(lcCatalog).noquote() << "picker cannot read the catalog" << m_catalog.where() << status.detail();
    UiService::get().message(QStringLiteral("外部変形データを読み込めませんでした。") + status.reason());
    // Closed from the event loop: a dialog closed while it is being shown would stay open.
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

CatalogResult<QVector<QStringList>> TransformPicker::search()
{
    return m_catalog.search(m_authors->currentIndex() > 0 ? m_authors->currentText() : QString(), m_tags->text());
}

void TransformPicker::Edit1DblClick()
{
    if (!Form6)
        return;
    UiService::get().modal(Form6);
    // An empty result means the tag picker was closed without a choice.
    if (!Form6->result.isEmpty())
        m_tags->setText(withTag(m_tags->text(), Form6->result));
}

void TransformPicker::Button2Click()
{
    reject();
}

void TransformPicker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TransformPicker::done(int result)
{
    // Any ending but Accepted clears OKflag, including the queued reject from readFailed.
    if (result != Accepted)
        OKflag = false;
    // The connection is opened again by FormShow at the next show.
    m_catalog.close();
    QDialog::done(result);
}

bool TransformPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_tags)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonDblClick) {
        Edit1DblClick();
        // Returning true keeps the event from the line edit itself.
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            DisplayList();
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        // Leaving for another control of this window refills; another window taking over does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            DisplayList();
    }
    return QDialog::eventFilter(watched, event);
}

QString withTag(const QString &tagText, const QString &tag)
{
    // The test is on substrings, so with text "abcd" the tag "bc" counts as held and the text is
    // returned unchanged.
    if (tagText.contains(tag))
        return tagText;
    // Blank text keeps its blanks: "  " with tag "x" gives "  x".
    if (tagText.trimmed().isEmpty())
        return tagText + tag;
    return tagText + u',' + tag;
}

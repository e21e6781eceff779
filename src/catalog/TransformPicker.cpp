// What the two transform pickers share: their own catalog connection while shown, the author filter and
// the tag text with its tag picker.
#include "catalog/TransformPicker.h"

#include "catalog/Log.h"
#include "catalog/TForm6.h"
#include "ui/UiService.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QShowEvent>

// The connection name ends in this object's address in hex, so pickers alive at the same time get
// different connection names.
TransformPicker::TransformPicker(const QString &connectionName, QWidget *parent)
    : QDialog(parent), m_catalog(connectionName + QStringLiteral("-") + QString::number(quintptr(this), 16))
{
}

TransformPicker::~TransformPicker() = default;

// Must run before the dialog is shown, as FormShow, searchStatement and the event filter use both
// widgets; choosing an author refreshes the list.
void TransformPicker::attach(QComboBox *authors, QLineEdit *tags)
{
    m_authors = authors;
    m_tags = tags;
    m_tags->installEventFilter(this);
    connect(m_authors, &QComboBox::activated, this, [this] { DisplayList(); });
}

void TransformPicker::FormShow()
{
    OKflag = false;
    // A failed open is only logged, and the lists are filled anyway.
    if (DBFile.isEmpty() || !m_catalog.open(DBFile))
        qCWarning(lcCatalog) << "picker cannot open the catalog" << DBFile;
    fillAuthors();
    fillTagPicker();
    DisplayList();
    focusResult();
}

void TransformPicker::fillAuthors()
{
    m_authors->clear();
    // Index 0 is this entry, which searchStatement sends as an empty author, meaning no author
    // filter.
    m_authors->addItem(allAuthorsEntry());
    m_authors->addItems(m_catalog.column({QStringLiteral("SELECT * FROM maker;"), {}}, QStringLiteral("PNAME")));
    m_authors->setCurrentIndex(0);
}

void TransformPicker::fillTagPicker()
{
    // Form6 may be unset; then there is no tag list to fill or open.
    if (!Form6)
        return;
    Form6->ListBox1->clear();
    Form6->ListBox1->addItems(m_catalog.column({QStringLiteral("SELECT * FROM tags;"), {}}, QStringLiteral("T")));
}

SqlStatement TransformPicker::searchStatement() const
{
    return Catalog::searchQuery(m_authors->currentIndex() > 0 ? m_authors->currentText() : QString(), m_tags->text());
}

void TransformPicker::Edit1DblClick()
{
    if (!Form6)
        return;
    UiService::get().modal(Form6);
    // An empty result leaves the tag text as it was.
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
    // Only shows the program asks for refill the lists, not ones the window system sends, such as
    // on restore.
    if (!event->spontaneous())
        FormShow();
}

void TransformPicker::done(int result)
{
    if (result != Accepted)
        OKflag = false;
    // Every result closes the connection that FormShow opened.
    m_catalog.close();
    QDialog::done(result);
}

bool TransformPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_tags)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonDblClick) {
        Edit1DblClick();
        // Consumed, so the line edit does not also handle the double click.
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
    // A substring test: with the text "abc", the tag "ab" counts as present and is not added.
    if (tagText.contains(tag))
        return tagText;
    // Blank text keeps its blanks: "  " and "x" give "  x"; otherwise "a" and "b" give "a,b".
    if (tagText.trimmed().isEmpty())
        return tagText + tag;
    return tagText + u',' + tag;
}

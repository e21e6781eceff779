// The user guide window: the Japanese guide, embedded in the program, in a non-modal browser window.
#include "app/HelpWindow.h"

#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace {
QPointer<HelpWindow> theWindow;

bool keptInAnchor(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == u'-' || c == u'_' || c == u' ';
}
} // namespace

QString headingAnchor(const QString &heading)
{
    QString anchor;
    for (const QChar c : heading.trimmed().toLower()) {
        if (keptInAnchor(c))
            anchor += c == u' ' ? u'-' : c;
    }
    return anchor;
}

void addHeadingAnchors(QTextDocument *doc)
{
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0)
            continue;
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat anchor;
        anchor.setAnchor(true);
        anchor.setAnchorNames({headingAnchor(block.text())});
        cursor.mergeCharFormat(anchor);
    }
}

QUrl HelpWindow::guideUrl()
{
    return QUrl(QStringLiteral("qrc:/guide/k-rondo-guide.md"));
}

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("k-rondo の使い方"));
    resize(760, 600);
    Browser1 = new QTextBrowser(this);
    Browser1->setObjectName(QStringLiteral("Browser1"));
    Browser1->setOpenExternalLinks(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Browser1);
    connect(Browser1, &QTextBrowser::sourceChanged, this, &HelpWindow::showSource);
    Browser1->setSource(guideUrl(), QTextDocument::MarkdownResource);
}

// Esc closes the guide, as it closes any window that only shows something.
void HelpWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        close();
    else
        QWidget::keyPressEvent(event);
}

// The browser loads the guide again for a link to one of its headings and looks for the heading before the
// anchors are there: the anchors are added to what it loaded, and then it is scrolled to the heading.
void HelpWindow::showSource(const QUrl &url)
{
    addHeadingAnchors(Browser1->document());
    if (url.hasFragment())
        Browser1->scrollToAnchor(url.fragment());
}

void HelpWindow::centreOver(const QWidget *parent)
{
    if (parent == nullptr)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(parent->frameGeometry().center());
    // Over a small or nearly hidden main window the guide still lies wholly on the screen, title bar included.
    if (const QScreen *screen = parent->screen()) {
        const QRect area = screen->availableGeometry();
        frame.moveLeft(qBound(area.left(), frame.left(), qMax(area.left(), area.right() - frame.width() + 1)));
        frame.moveTop(qBound(area.top(), frame.top(), qMax(area.top(), area.bottom() - frame.height() + 1)));
    }
    move(frame.topLeft());
}

void HelpWindow::showGuide(QWidget *parent, const QString &heading)
{
    const bool opened = theWindow.isNull();
    // Placed before it is first shown, so that the window manager takes the place as the program's.
    if (opened) {
        theWindow = new HelpWindow(parent);
        theWindow->centreOver(parent);
    }
    theWindow->show();
    theWindow->raise();
    theWindow->activateWindow();
    if (!heading.isEmpty())
        theWindow->Browser1->scrollToAnchor(headingAnchor(heading));
}

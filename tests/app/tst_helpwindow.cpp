// Tests the help window: the embedded guide opens with every picture it names, its links inside the guide
// lead to headings, and it describes every element kind.
#include "app/HelpWindow.h"
#include "document/ElementKinds.h"
#include "support/Patience.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

namespace {
// The char formats of every text fragment of doc, in order.
QList<QTextCharFormat> fragmentFormats(const QTextDocument *doc)
{
    QList<QTextCharFormat> formats;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            formats.append(it.fragment().charFormat());
    }
    return formats;
}

// Where the first link to href starts in doc, or -1.
int linkPosition(const QTextDocument *doc, const QString &href)
{
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorHref() == href)
                return it.fragment().position();
        }
    }
    return -1;
}
} // namespace

class TestHelpWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensOneWindowOverItsParent();
    void staysOnTheScreenOverASmallWindowInACorner();
    void everyPictureIsFound();
    void everyLinkLeadsToAHeading();
    void theWebPageHasTheWindowsAnchorsAndPictures();
    void linkScrollsToItsHeading();
    void opensAtAChapter();
    void describesEveryElementKind_data();
    void describesEveryElementKind();

private:
    QWidget *m_parent = nullptr;
    HelpWindow *m_help = nullptr;
};

void TestHelpWindow::init()
{
    m_parent = new QWidget;
    QRect middle(0, 0, 700, 500);
    middle.moveCenter(m_parent->screen()->availableGeometry().center());
    m_parent->setGeometry(middle);
    m_parent->show();
    HelpWindow::showGuide(m_parent);
    m_help = m_parent->findChild<HelpWindow *>(QStringLiteral("HelpWindow"));
    QVERIFY(m_help != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(m_help, kPatienceMs));
}

void TestHelpWindow::cleanup()
{
    delete m_parent;
}

void TestHelpWindow::opensOneWindowOverItsParent()
{
    QCOMPARE(m_help->windowTitle(), QStringLiteral("k-rondo の使い方"));
    QVERIFY(!m_help->isModal());
    // Placed before it is shown, when the window system has not yet added its frame: centred to a few pixels.
    QVERIFY((m_help->frameGeometry().center() - m_parent->frameGeometry().center()).manhattanLength() <= 4);
    QCOMPARE(m_help->Browser1->source(), HelpWindow::guideUrl());
    QVERIFY(m_help->Browser1->toPlainText().startsWith(QStringLiteral("k-rondo の使い方")));
    m_help->close();
    HelpWindow::showGuide(m_parent);
    QCOMPARE(m_parent->findChildren<HelpWindow *>().size(), 1);
    QVERIFY(m_help->isVisible());
    QTest::keyClick(m_help->Browser1, Qt::Key_Escape);
    QVERIFY(!m_help->isVisible());
}

// ヘルプ → Jw_cad 側の準備 opens the guide at that chapter.
void TestHelpWindow::opensAtAChapter()
{
    HelpWindow::showGuide(m_parent, QStringLiteral("4. Jw_cad 側の準備"));
    QTRY_COMPARE_WITH_TIMEOUT(m_help->Browser1->cursorForPosition(QPoint(10, 10)).block().text(),
                              QStringLiteral("4. Jw_cad 側の準備"), kPatienceMs);
}

// Over a main window in a corner of the screen the guide is not centred off the screen's edge.
void TestHelpWindow::staysOnTheScreenOverASmallWindowInACorner()
{
    delete m_parent;
    m_parent = new QWidget;
    const QRect area = m_parent->screen()->availableGeometry();
    m_parent->setGeometry(area.left() + 10, area.top() + 10, 320, 240);
    m_parent->show();
    HelpWindow::showGuide(m_parent);
    m_help = m_parent->findChild<HelpWindow *>(QStringLiteral("HelpWindow"));
    QVERIFY(m_help != nullptr);
    QCOMPARE(m_help->frameGeometry().topLeft(), area.topLeft());
}

void TestHelpWindow::everyPictureIsFound()
{
    QStringList pictures;
    for (const QTextCharFormat &format : fragmentFormats(m_help->Browser1->document())) {
        if (format.isImageFormat())
            pictures.append(format.toImageFormat().name());
    }
    QVERIFY(pictures.size() >= 16);
    for (const QString &name : pictures) {
        const QVariant data = m_help->Browser1->loadResource(QTextDocument::ImageResource, QUrl(name));
        QVERIFY2(!QImage::fromData(data.toByteArray()).isNull(), qPrintable(name));
    }
}

void TestHelpWindow::everyLinkLeadsToAHeading()
{
    QStringList links;
    QStringList headings;
    for (const QTextCharFormat &format : fragmentFormats(m_help->Browser1->document())) {
        if (format.anchorHref().startsWith(u'#'))
            links.append(format.anchorHref().mid(1));
        headings.append(format.anchorNames());
    }
    QVERIFY(links.size() >= 12);
    for (const QString &link : links)
        QVERIFY2(headings.contains(link), qPrintable(link));
}

// The guide's web page (rendered at build time) gives each heading the anchor the window gives it, so the
// same links work in both, and names only pictures that lie in the guide's folder.
void TestHelpWindow::theWebPageHasTheWindowsAnchorsAndPictures()
{
    QFile file(QStringLiteral(KRONDO_GUIDE_HTML));
    QVERIFY2(file.open(QIODevice::ReadOnly), KRONDO_GUIDE_HTML);
    const QString page = QString::fromUtf8(file.readAll());
    QStringList ids;
    for (const QRegularExpressionMatch &m : QRegularExpression(R"re(<h[1-6] id="([^"]*)")re").globalMatch(page))
        ids.append(m.captured(1));
    QStringList headings;
    for (const QTextCharFormat &format : fragmentFormats(m_help->Browser1->document()))
        headings.append(format.anchorNames());
    headings.removeDuplicates(); // a heading of several fragments names its anchor in each
    headings.sort();
    ids.sort();
    QCOMPARE(ids, headings);
    int links = 0;
    for (const QRegularExpressionMatch &m : QRegularExpression(R"re(href="#([^"]*)")re").globalMatch(page)) {
        const QString target = QUrl::fromPercentEncoding(m.captured(1).toUtf8());
        QVERIFY2(ids.contains(target), qPrintable(target));
        ++links;
    }
    QVERIFY(links >= 12);
    int pictures = 0;
    for (const QRegularExpressionMatch &m : QRegularExpression(R"re(<img src="([^"]+)")re").globalMatch(page)) {
        QVERIFY2(QFileInfo::exists(QStringLiteral(KRONDO_GUIDE_DIR "/") + m.captured(1)), qPrintable(m.captured(1)));
        ++pictures;
    }
    QVERIFY(pictures >= 16);
}

// Clicks a link of the table of contents and, when KRONDO_SCREENSHOT_DIR names a folder, keeps a picture of
// the window there (help-window.png).
void TestHelpWindow::linkScrollsToItsHeading()
{
    QTextBrowser *browser = m_help->Browser1;
    const int position = linkPosition(browser->document(), QStringLiteral("#7-要素の種類"));
    QVERIFY(position >= 0);
    QTextCursor link(browser->document());
    link.setPosition(position + 1);
    browser->setTextCursor(link);
    browser->ensureCursorVisible();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(link).center());
    QTRY_COMPARE_WITH_TIMEOUT(browser->cursorForPosition(QPoint(10, 10)).block().text(),
                              QStringLiteral("7. 要素の種類"), kPatienceMs);
    if (const QString dir = qEnvironmentVariable("KRONDO_SCREENSHOT_DIR"); !dir.isEmpty())
        QVERIFY(m_help->grab().save(QDir(dir).filePath(QStringLiteral("help-window.png"))));
}

void TestHelpWindow::describesEveryElementKind_data()
{
    QTest::addColumn<int>("code");
    for (const int code : {1, 2, 3, 4, 5, 6, 7, 11, 12, 100, 101, 102, 103})
        QTest::addRow("%d", code) << code;
}

void TestHelpWindow::describesEveryElementKind()
{
    QFETCH(int, code);
    const QString name = QString::fromUtf16(elementKind(code)->name);
    QVERIFY2(m_help->Browser1->toPlainText().contains(u'\n' + name), qPrintable(name));
}

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"

// The user guide window: the Japanese guide, embedded in the program, in a non-modal browser window.
#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QTextDocument;

class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    // Opens the guide over parent, or raises it when it is open already: one window for the whole run. With a
    // heading, the guide is shown at that chapter.
    static void showGuide(QWidget *parent, const QString &heading = {});
    // The guide's place among the program's resources; its pictures lie in images/ beside it.
    static QUrl guideUrl();

    explicit HelpWindow(QWidget *parent = nullptr);

    QTextBrowser *Browser1;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showSource(const QUrl &url);
    void centreOver(const QWidget *parent);
};

// Gives every heading of doc the anchor name a Markdown link "#name" uses for it, as GitHub makes it.
void addHeadingAnchors(QTextDocument *doc);
// The anchor name of a heading: lower case, spaces as "-", punctuation other than "-" and "_" left out.
QString headingAnchor(const QString &heading);

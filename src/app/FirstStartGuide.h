// The guide on an empty page: the three steps from a first start to a menu, each with a button that opens its
// window, and the one-time key binding in Jw_cad. It is part of the window, not of the menu: never saved and
// never selected.
#pragma once

#include <QFrame>

#include <functional>

class QPushButton;

class FirstStartGuide : public QFrame
{
    Q_OBJECT

public:
    struct Steps {
        std::function<void()> openSettings;
        std::function<void()> openTransforms;
        std::function<void()> startEditing;
    };

    FirstStartGuide(const Steps &steps, QWidget *page);

    // Says which key letter Jw_cad must send k_rondo.bat with ("^A" ... "^Z" as the settings show it).
    void showKeyLetter(int letter);
    // Takes the width of a page that wide, less a margin on either side, and the height its texts need then.
    void fitInto(int pageWidth);

private:
    QPushButton *addStep(const QString &number, const QString &text, const QString &button,
                         const std::function<void()> &action);

    class QLabel *m_keyLine = nullptr;
};

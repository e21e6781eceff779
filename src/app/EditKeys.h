// The layout editor's keyboard: Tab selects the next element, the arrow keys move it, Ctrl+arrows resize it.
#pragma once

#include <QObject>

class QKeyEvent;
class TForm1;

class EditKeys : public QObject
{
public:
    explicit EditKeys(TForm1 &form);
    // Watches the keys of the main window while the layout is edited.
    void setActive(bool active);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[nodiscard]] bool keyPress(const QKeyEvent *event);
    void selectNext(bool forward);
    void moveOrResize(int dx, int dy, bool resize);

    TForm1 &m_form;
    bool m_active = false;
};

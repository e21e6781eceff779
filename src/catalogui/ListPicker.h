// What the author and tag pickers share: a list filled by the opener, where choosing an entry closes at once.
#pragma once

#include <QDialog>

class QListWidget;

class ListPicker : public QDialog
{
    Q_OBJECT
public:
    // The chosen entry; "" when the window was closed without a choice. (It hides QDialog::result(), the
    // dialog code, which stays reachable as QDialog::result().)
    QString result;

public slots:
    // Clears the result and the selection, so that any entry can be chosen.
    void FormShow();
    // Takes the selected entry as the result and closes.
    void ListBox1Click();

protected:
    using QDialog::QDialog;
    // The form's list; called once after setupUi.
    void attach(QListWidget *list);

    void showEvent(QShowEvent *event) override;
    void done(int code) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListWidget *m_list = nullptr;
    bool m_open = false;
};

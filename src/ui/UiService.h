// The one door to everything that blocks on the user: messages, confirmations, file, folder and colour
// choosers, and modal windows. Tests install a scripted replacement.
#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QFontMetrics;
class QProgressDialog;
class QWidget;

struct FileDialogRequest {
    QString title;
    QString filter;        // "Name(*.ext)|*.ext" as the program writes it
    QString defaultSuffix; // without the dot
    QString directory;
    QString fileName;
    int *chosenFilter = nullptr; // when set, receives the index of the filter the user chose
};

class UiService
{
public:
    virtual ~UiService() = default;

    // What a question about unsaved changes got: save them, discard them, or stay where one was.
    enum class SaveAnswer { Save, Discard, Cancel };

    // A message box with an OK button and the warning icon: something was refused or went wrong.
    virtual void message(const QString &text) = 0;
    // The same with the information icon: what happened, when nothing went wrong.
    virtual void inform(const QString &text) = 0;
    // A Yes/No confirmation before something that discards or deletes; true for Yes. No is the default
    // button, so a stray Enter keeps the user's data.
    virtual bool confirm(const QString &text) = 0;
    // A Yes/No/Cancel question before unsaved changes would be lost (Yes: save them).
    virtual SaveAnswer askSave(const QString &text) = 0;
    // The chosen path, or "" when the user cancelled.
    virtual QString openFile(QWidget *parent, const FileDialogRequest &request) = 0;
    virtual QString saveFile(QWidget *parent, const FileDialogRequest &request) = 0;
    virtual QString chooseFolder(QWidget *parent, const QString &title, const QString &start) = 0;
    // True when the user picked a colour, which is then in color.
    virtual bool chooseColor(QWidget *parent, QColor &color) = 0;
    // A wait for something another program holds: shows text with a cancel button on the first call and
    // keeps it painted on the next ones; false once the user has cancelled. endWait closes it.
    virtual bool keepWaiting(const QString &text) = 0;
    virtual void endWait() = 0;
    // Shows a folder or a file in the desktop's own program for it (a file manager, a text editor); false when
    // there is none or it refused.
    virtual bool openLocal(const QString &path) = 0;
    // Asks for a password, typed unseen, with text above the box; "" when the user cancelled.
    virtual QString askPassword(const QString &text) = 0;

    // Shows dialog modally and returns its result. Around the showing the hooks set with
    // setModalHooks run (the main window drops its stay-on-top state there).
    int modal(QDialog *dialog);
    void setModalHooks(std::function<void()> before, std::function<void()> after);

    static UiService &get();
    // Installs a replacement (tests); nullptr restores the real one. The caller keeps ownership.
    static void install(UiService *ui);

protected:
    virtual int showModal(QDialog *dialog) = 0;

private:
    std::function<void()> m_before;
    std::function<void()> m_after;
};

// The real implementation with Qt's dialogs.
class QtUi : public UiService
{
public:
    QtUi();
    ~QtUi() override;
    void message(const QString &text) override;
    void inform(const QString &text) override;
    bool confirm(const QString &text) override;
    SaveAnswer askSave(const QString &text) override;
    QString openFile(QWidget *parent, const FileDialogRequest &request) override;
    QString saveFile(QWidget *parent, const FileDialogRequest &request) override;
    QString chooseFolder(QWidget *parent, const QString &title, const QString &start) override;
    bool chooseColor(QWidget *parent, QColor &color) override;
    bool keepWaiting(const QString &text) override;
    void endWait() override;
    bool openLocal(const QString &path) override;
    QString askPassword(const QString &text) override;

protected:
    int showModal(QDialog *dialog) override;

private:
    std::unique_ptr<QProgressDialog> m_wait;
};

// The text with its lines broken so that none is wider than width: Japanese has no spaces, so a message
// box would break it anywhere, even inside a word. Lines break after a punctuation mark, a space or a path
// separator, or before an opening bracket; only a run without any of these is cut where it is full.
QString breakBetweenPhrases(const QString &text, const QFontMetrics &metrics, int width);

// Turns the program's filter form "Name(*.ext)|*.ext|..." into Qt's "Name(*.ext);;...".
QString qtFileFilter(const QString &filter);

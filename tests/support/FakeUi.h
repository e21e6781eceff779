// Scripted stand-in for the UiService: records messages and answers confirmations, file choosers and
// modal windows from queues that a test fills.
#pragma once

#include "ui/UiService.h"

#include <QDialog>
#include <QQueue>
#include <QStringList>
#include <functional>

class FakeUi : public UiService
{
public:
    FakeUi() { UiService::install(this); }
    ~FakeUi() override { UiService::install(nullptr); }

    QStringList messages;           // every message shown, in order
    QStringList confirmations;      // every confirmation asked, in order
    QQueue<bool> confirmAnswers;    // answers to confirm(); No when empty
    QStringList saveQuestions;      // every question about unsaved changes, in order
    QQueue<SaveAnswer> saveAnswers; // answers to askSave(); Discard when empty
    QQueue<QString> fileAnswers;    // answers to openFile/saveFile/chooseFolder; "" (cancel) when empty
    QList<FileDialogRequest> fileRequests;
    QQueue<int> filterAnswers;   // filter chosen in save and open dialogs that ask for it; unchanged when empty
    QQueue<QColor> colorAnswers; // answers to chooseColor(); cancel when empty
    QStringList openedLocally;   // every path given to openLocal, which opens nothing
    QList<QColor> colorPresets;  // the colour each colour chooser was opened with
    // Runs for every modal window; it may fill the dialog's controls and press its buttons. Without it the
    // dialog is rejected.
    std::function<int(QDialog *)> dialogDriver;
    QStringList modalShown; // objectName of every modal window shown
    // Answers each call of keepWaiting (true waits on); without it the first call gives up, as a user
    // pressing the wait's cancel button does.
    std::function<bool()> waitAnswer;
    QStringList waitTexts;           // the text of every call of keepWaiting
    int waitsEnded = 0;              // calls of endWait
    QStringList passwordQuestions;   // the text of every password asked for
    QQueue<QString> passwordAnswers; // answers to askPassword; "" (cancel) when empty

    void message(const QString &text) override { messages.append(text); }
    void inform(const QString &text) override { messages.append(text); }
    bool confirm(const QString &text) override
    {
        confirmations.append(text);
        return confirmAnswers.isEmpty() ? false : confirmAnswers.dequeue();
    }
    SaveAnswer askSave(const QString &text) override
    {
        saveQuestions.append(text);
        return saveAnswers.isEmpty() ? SaveAnswer::Discard : saveAnswers.dequeue();
    }
    QString openFile(QWidget *, const FileDialogRequest &request) override { return nextFile(request); }
    QString saveFile(QWidget *, const FileDialogRequest &request) override { return nextFile(request); }
    QString chooseFolder(QWidget *, const QString &title, const QString &start) override
    {
        return nextFile({title, {}, {}, start, {}});
    }
    bool openLocal(const QString &path) override
    {
        openedLocally.append(path);
        return true;
    }
    bool chooseColor(QWidget *, QColor &color) override
    {
        colorPresets.append(color);
        if (colorAnswers.isEmpty())
            return false;
        color = colorAnswers.dequeue();
        return true;
    }
    bool keepWaiting(const QString &text) override
    {
        waitTexts.append(text);
        return waitAnswer && waitAnswer();
    }
    void endWait() override { ++waitsEnded; }
    QString askPassword(const QString &text) override
    {
        passwordQuestions.append(text);
        return passwordAnswers.isEmpty() ? QString() : passwordAnswers.dequeue();
    }

protected:
    int showModal(QDialog *dialog) override
    {
        modalShown.append(dialog->objectName());
        return dialogDriver ? dialogDriver(dialog) : QDialog::Rejected;
    }

private:
    QString nextFile(const FileDialogRequest &request)
    {
        fileRequests.append(request);
        if (request.chosenFilter && !filterAnswers.isEmpty())
            *request.chosenFilter = filterAnswers.dequeue();
        return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
    }
};

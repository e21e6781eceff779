// The layout editor's history: each user action is one undo step holding the rows it changed.
#pragma once

#include "document/ElementKinds.h"

#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QUndoStack>
#include <optional>

class QWidget;
class TFormData;

// Where an element control lies: on the page (row -1), on a container row (page: the tab page, or -1), or
// nowhere (row -2: a dropped row's control, kept hidden on the main window).
struct ElementHolder {
    int row = -1;
    int page = -1;
    bool operator==(const ElementHolder &) const = default;
};

// Everything a row of the element table is: its table entry, where its control lies and what the control
// shows, as the menu file describes it plus what the file leaves out (tab captions).
struct RowState {
    int tp = 0;
    int no = 0;
    QRect entry;    // the table entry's x, y, w, h
    QRect geometry; // the control's own
    ElementHolder holder;
    ElementValues values;
    QStringList extras; // what the kind keeps beside its values (a table's cells, a tab control's captions)
    bool operator==(const RowState &) const = default;
};

// The state of some rows of the document, with the table's length, the selection and what the clipboard
// refers to.
struct DocumentSnapshot {
    int rowCount = 0;
    int selEnt = -1;
    int clpEnt = -1;
    QMap<int, RowState> rows;
};

class DocumentHistory : public QObject
{
    Q_OBJECT
public:
    explicit DocumentHistory(TFormData &doc);

    QUndoStack &stack() { return m_stack; }

    // Starts a step that may change the selected row and whatever lies in it, and add rows: an insert, a
    // paste, a cut or deletion, a property dialog. Only those rows are read, before and after.
    void begin(const QString &name);
    // Starts a step that changes only the place or size of row; consecutive steps with the same mergeKey on
    // the same row less than a second apart become one (a burst of key presses).
    void beginRow(const QString &name, int row, int mergeKey = 0);
    // Ends the step begun last: pushed when the document changed, dropped when it did not.
    void end();
    bool recording() const { return m_open.has_value(); }
    template <class Action> void record(const QString &name, Action &&action)
    {
        begin(name);
        action();
        end();
    }

    // Undo and redo; a step that cannot be brought back ends the whole history and says why.
    void undo();
    void redo();
    // Forgets every step (a new or opened menu).
    void clear();
    // The current state is the saved one.
    void markSaved();
    // The memory the steps hold, roughly, in bytes.
    qsizetype memoryUse() const;

signals:
    // A step could not be undone or redone; the history is gone.
    void historyLost(const QString &message);

private:
    struct OpenStep {
        QString name;
        QVector<int> rows; // the rows the step may change
        int mergeKey = 0;
        DocumentSnapshot before;
    };
    void runChecked(bool undo);

    TFormData &m_doc;
    QUndoStack m_stack;
    std::optional<OpenStep> m_open;
    QElapsedTimer m_clock;
};

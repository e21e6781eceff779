// The layout editor's history: steps as pairs of row states before and after, pushed on a QUndoStack.
#include "document/DocumentHistory.h"

#include "document/Log.h"
#include "document/TFormData.h"

namespace {
// Key presses less than this far apart are one burst, and one step.
constexpr qint64 kBurstGapMs = 1000;

// Keeps in both snapshots only the rows that differ between them.
void keepChanges(DocumentSnapshot &before, DocumentSnapshot &after)
{
    auto b = before.rows.begin();
    while (b != before.rows.end()) {
        const auto a = after.rows.find(b.key());
        if (a != after.rows.end() && *a == *b) {
            after.rows.erase(a);
            b = before.rows.erase(b);
        } else {
            ++b;
        }
    }
}

bool changed(const DocumentSnapshot &before, const DocumentSnapshot &after)
{
    return before.rowCount != after.rowCount || !before.rows.isEmpty() || !after.rows.isEmpty() ||
           before.clpEnt != after.clpEnt;
}

qsizetype textBytes(const QString &s)
{
    return s.capacity() * qsizetype(sizeof(QChar));
}

qsizetype textBytes(const QStringList &list)
{
    qsizetype bytes = list.capacity() * qsizetype(sizeof(QString));
    for (const QString &s : list)
        bytes += textBytes(s);
    return bytes;
}

qsizetype snapshotBytes(const DocumentSnapshot &s)
{
    qsizetype bytes = sizeof(DocumentSnapshot);
    for (const RowState &r : s.rows) {
        // A map node holds its key, its value and three links.
        bytes += qsizetype(sizeof(RowState)) + 4 * qsizetype(sizeof(void *));
        bytes += textBytes(r.values.txt) + textBytes(r.values.exp) + textBytes(r.values.lines);
        bytes += textBytes(r.extras);
    }
    return bytes;
}

// One step: the changed rows as they were and as they became. The action itself has already run when the
// step is pushed, so the first redo does nothing.
class DocumentStep : public QUndoCommand
{
public:
    DocumentStep(TFormData &doc, const QString &name, DocumentSnapshot before, DocumentSnapshot after, int mergeKey,
                 qint64 time)
        : QUndoCommand(name), m_doc(doc), m_before(std::move(before)), m_after(std::move(after)), m_mergeKey(mergeKey),
          m_time(time)
    {
    }

    void undo() override { bringBack(m_after, m_before); }
    void redo() override
    {
        if (m_done)
            bringBack(m_before, m_after);
        m_done = true;
    }
    int id() const override { return m_mergeKey > 0 ? m_mergeKey : -1; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const DocumentStep *>(other);
        if (next->m_time - m_time >= kBurstGapMs || next->m_after.rows.keys() != m_after.rows.keys())
            return false;
        m_after = next->m_after;
        m_time = next->m_time;
        setObsolete(m_before.rows == m_after.rows);
        return true;
    }

    bool failed() const { return m_failed; }
    qsizetype bytes() const { return sizeof(*this) + snapshotBytes(m_before) + snapshotBytes(m_after); }

private:
    // From the state the step left (or found), to the other; only when the rows are still as the step knows
    // them, so that a step never takes along a change it did not make.
    void bringBack(const DocumentSnapshot &current, const DocumentSnapshot &target)
    {
        m_failed = !m_doc.isAt(current) || !m_doc.canRestore(target);
        if (m_failed)
            qCWarning(lcDocument) << "an edit step does not fit the menu any more; the edit history is cleared";
        else
            m_doc.restore(target);
    }

    TFormData &m_doc;
    DocumentSnapshot m_before;
    DocumentSnapshot m_after;
    int m_mergeKey;
    qint64 m_time;
    bool m_done = false;
    bool m_failed = false;
};
} // namespace

DocumentHistory::DocumentHistory(TFormData &doc) : m_doc(doc)
{
    m_clock.start();
}

void DocumentHistory::begin(const QString &name)
{
    if (m_open)
        end();
    const QVector<int> rows = m_doc.rowsWithin(m_doc.SelEnt);
    m_open = OpenStep{name, rows, 0, m_doc.snapshot(rows)};
}

void DocumentHistory::beginRow(const QString &name, int row, int mergeKey)
{
    if (m_open)
        end();
    m_open = OpenStep{name, {row}, mergeKey, m_doc.snapshot({row})};
}

void DocumentHistory::end()
{
    if (!m_open)
        return;
    OpenStep step = std::move(*m_open);
    m_open.reset();
    // The rows the step began with, and those it added.
    for (int row = step.before.rowCount; row < m_doc.EntN; ++row)
        step.rows.append(row);
    DocumentSnapshot after = m_doc.snapshot(step.rows);
    keepChanges(step.before, after);
    if (!changed(step.before, after))
        return;
    m_stack.push(
        new DocumentStep(m_doc, step.name, std::move(step.before), std::move(after), step.mergeKey, m_clock.elapsed()));
}

void DocumentHistory::undo()
{
    runChecked(true);
}

void DocumentHistory::redo()
{
    runChecked(false);
}

void DocumentHistory::runChecked(bool undo)
{
    end();
    const int index = undo ? m_stack.index() - 1 : m_stack.index();
    const auto *step = static_cast<const DocumentStep *>(m_stack.command(index));
    if (!step)
        return;
    undo ? m_stack.undo() : m_stack.redo();
    if (!step->failed())
        return;
    m_stack.clear();
    emit historyLost(QStringLiteral("メニューが編集の履歴と合わないため、元に戻す・やり直しの履歴を消しました。"));
}

void DocumentHistory::clear()
{
    m_open.reset();
    m_stack.clear();
}

void DocumentHistory::markSaved()
{
    m_stack.setClean();
}

qsizetype DocumentHistory::memoryUse() const
{
    qsizetype bytes = 0;
    for (int i = 0; i < m_stack.count(); ++i)
        bytes += static_cast<const DocumentStep *>(m_stack.command(i))->bytes();
    return bytes;
}

// The one door to everything that blocks on the user: messages, confirmations, file, folder and colour
// choosers, and modal windows. Tests install a scripted replacement.
#include "ui/UiService.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProgressDialog>

namespace {
UiService *g_installed = nullptr;

// A message box whose text Ctrl+C copies, so a user can paste an error message elsewhere.
class CopyableMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            QGuiApplication::clipboard()->setText(text());
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
};

QWidget *activeParent()
{
    return QApplication::activeWindow();
}

QString runFileDialog(QWidget *parent, const FileDialogRequest &r, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, r.title, r.directory, qtFileFilter(r.filter));
    dialog.setAcceptMode(mode);
    dialog.setDefaultSuffix(r.defaultSuffix);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!r.fileName.isEmpty())
        dialog.selectFile(r.fileName);
    if (UiService::get().modal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (r.chosenFilter)
        *r.chosenFilter = static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}
} // namespace

int UiService::modal(QDialog *dialog)
{
    if (m_before)
        m_before();
    const int result = showModal(dialog);
    if (m_after)
        m_after();
    return result;
}

void UiService::setModalHooks(std::function<void()> before, std::function<void()> after)
{
    m_before = std::move(before);
    m_after = std::move(after);
}

UiService &UiService::get()
{
    static QtUi real;
    return g_installed ? *g_installed : real;
}

void UiService::install(UiService *ui)
{
    g_installed = ui;
}

QtUi::QtUi() = default;
QtUi::~QtUi() = default;

void QtUi::message(const QString &text)
{
    CopyableMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok, activeParent());
    box.setObjectName(QStringLiteral("MessageBox"));
    box.exec();
}

bool QtUi::confirm(const QString &text)
{
    CopyableMessageBox box(QMessageBox::Question, QApplication::applicationName(), text,
                           QMessageBox::Yes | QMessageBox::No, activeParent());
    box.setObjectName(QStringLiteral("ConfirmBox"));
    return box.exec() == QMessageBox::Yes;
}

QString QtUi::openFile(QWidget *parent, const FileDialogRequest &request)
{
    return runFileDialog(parent, request, QFileDialog::AcceptOpen);
}

QString QtUi::saveFile(QWidget *parent, const FileDialogRequest &request)
{
    return runFileDialog(parent, request, QFileDialog::AcceptSave);
}

QString QtUi::chooseFolder(QWidget *parent, const QString &title, const QString &start)
{
    const QString dir = QFileDialog::getExistingDirectory(parent, title, start);
    return dir.isEmpty() ? dir : QDir::toNativeSeparators(dir);
}

bool QtUi::chooseColor(QWidget *parent, QColor &color)
{
    const QColor chosen = QColorDialog::getColor(color, parent);
    if (!chosen.isValid())
        return false;
    color = chosen;
    return true;
}

bool QtUi::keepWaiting(const QString &text)
{
    if (!m_wait) {
        m_wait = std::make_unique<QProgressDialog>(text, QStringLiteral("キャンセル"), 0, 0, activeParent());
        m_wait->setObjectName(QStringLiteral("WaitBox"));
        m_wait->setWindowTitle(QApplication::applicationName());
        m_wait->setWindowModality(Qt::ApplicationModal);
        m_wait->setMinimumDuration(0);
        m_wait->show();
    }
    m_wait->setLabelText(text);
    QApplication::processEvents();
    return !m_wait->wasCanceled();
}

void QtUi::endWait()
{
    m_wait.reset();
}

int QtUi::showModal(QDialog *dialog)
{
    return dialog->exec();
}

QString qtFileFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Qt reads the patterns from the parentheses, separated by blanks: "Name(*.txt,*.csv)|*.txt;*.csv"
    // becomes "Name (*.txt *.csv)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts.at(i).section(u'(', 0, 0);
        out.append(name + QStringLiteral(" (") + QString(parts.at(i + 1)).replace(u';', u' ') + u')');
    }
    return out.join(QStringLiteral(";;"));
}

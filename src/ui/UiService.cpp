// The one door to everything that blocks on the user: messages, confirmations, file, folder and colour
// choosers, and modal windows. Tests install a scripted replacement.
#include "ui/UiService.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScreen>
#include <QTreeView>
#include <QUrl>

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

// The widest line a message box shows without breaking it itself: a box breaks lines wider than half the
// screen (at most 500 pixels), and its icon and margins take their share of that.
int messageLineWidth(const QWidget *box)
{
    const QScreen *screen = box->screen();
    const int half = screen ? screen->availableGeometry().width() / 2 : 500;
    return std::max(200, std::min(half, 500) - 110);
}

// A message box of the program: its title, its text broken between phrases, the given buttons.
void prepareBox(QMessageBox &box, const char *name, const QString &text)
{
    box.setObjectName(QString::fromLatin1(name));
    box.setText(breakBetweenPhrases(text, box.fontMetrics(), messageLineWidth(&box)));
}

bool opensLine(QChar c)
{
    return QStringView(u"「『（【").contains(c);
}

bool closesPhrase(QChar c)
{
    return QStringView(u"、。，．？！」』）】：… /\\").contains(c);
}

// Where the line's first part ends: at the last break that leaves it at most width wide, or where the width
// is reached when there is none. Always at least one character.
qsizetype breakPoint(const QString &line, const QFontMetrics &metrics, int width)
{
    qsizetype fits = 1;
    while (fits < line.size() && metrics.horizontalAdvance(line.left(fits + 1)) <= width)
        ++fits;
    for (qsizetype i = fits; i > 0; --i) {
        if (i < line.size() && opensLine(line.at(i)))
            return i;
        if (closesPhrase(line.at(i - 1)))
            return i;
    }
    return fits;
}

// The file list's sizes and dates as a Japanese system shows them: Qt's own file dialog writes them in the
// system's locale, which is English on a machine set up without a Japanese one.
class JapaneseFileDetails : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != kSize && index.column() != kDate))
            return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        const QLocale japanese(QLocale::Japanese, QLocale::Japan);
        if (index.column() == kDate)
            return japanese.toString(info.lastModified(), QLocale::ShortFormat);
        return info.isDir() ? QIdentityProxyModel::data(index, role) : japanese.formattedDataSize(info.size());
    }

private:
    static constexpr int kSize = 1; // the columns of QFileSystemModel
    static constexpr int kDate = 3;
};

// Qt's own file dialog (the system's has neither) lists sizes and dates in Japanese, each column as wide as
// what it shows.
void showDetailsInJapanese(QFileDialog &dialog)
{
    dialog.setProxyModel(new JapaneseFileDetails(&dialog));
    if (auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView")))
        for (int column = 1; column < list->header()->count(); ++column)
            list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

// Hands the activation back to the window that opened a file dialog. Wine's file dialog leaves no window of
// the program active when it closes, so the access keys of the window below did nothing until it was clicked.
void activateOpener(QWidget *parent)
{
    if (!parent)
        return;
    QWidget *window = parent->window();
    window->raise();
    window->activateWindow();
}

QString runFileDialog(QWidget *parent, const FileDialogRequest &r, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, r.title, r.directory, qtFileFilter(r.filter));
    showDetailsInJapanese(dialog);
    dialog.setAcceptMode(mode);
    dialog.setDefaultSuffix(r.defaultSuffix);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!r.fileName.isEmpty())
        dialog.selectFile(r.fileName);
    const int result = UiService::get().modal(&dialog);
    activateOpener(parent);
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (r.chosenFilter)
        *r.chosenFilter = static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

// A dialog of a fixed size gets a fixed frame: Windows then gives it neither a sizing border nor a maximise box
// (a window manager under Wine offers to maximise any window whose frame can be sized).
void giveFixedFrame(QDialog *dialog)
{
    if (dialog->minimumSize() == dialog->maximumSize() &&
        !dialog->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint))
        dialog->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
}
} // namespace

int UiService::modal(QDialog *dialog)
{
    giveFixedFrame(dialog);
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

namespace {
// A message box of the program with the icon of its kind and an OK button.
void showMessage(QMessageBox::Icon icon, const QString &text)
{
    CopyableMessageBox box(icon, QApplication::applicationName(), {}, QMessageBox::Ok, activeParent());
    prepareBox(box, "MessageBox", text);
    box.exec();
}
} // namespace

void QtUi::message(const QString &text)
{
    showMessage(QMessageBox::Warning, text);
}

void QtUi::inform(const QString &text)
{
    showMessage(QMessageBox::Information, text);
}

bool QtUi::confirm(const QString &text)
{
    CopyableMessageBox box(QMessageBox::Question, QApplication::applicationName(), {},
                           QMessageBox::Yes | QMessageBox::No, activeParent());
    prepareBox(box, "ConfirmBox", text);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

UiService::SaveAnswer QtUi::askSave(const QString &text)
{
    CopyableMessageBox box(QMessageBox::Question, QApplication::applicationName(), {},
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, activeParent());
    prepareBox(box, "SaveBox", text);
    box.setDefaultButton(QMessageBox::Yes);
    switch (box.exec()) {
    case QMessageBox::Yes: return SaveAnswer::Save;
    case QMessageBox::No: return SaveAnswer::Discard;
    default: return SaveAnswer::Cancel;
    }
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
    QFileDialog dialog(parent, title, start);
    showDetailsInJapanese(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    const int result = UiService::get().modal(&dialog);
    activateOpener(parent);
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

bool QtUi::chooseColor(QWidget *parent, QColor &color)
{
    const QColor chosen = QColorDialog::getColor(color, parent);
    if (!chosen.isValid())
        return false;
    color = chosen;
    return true;
}

QString QtUi::askPassword(const QString &text)
{
    QInputDialog dialog(activeParent());
    dialog.setObjectName(QStringLiteral("PasswordBox"));
    dialog.setWindowTitle(QApplication::applicationName());
    dialog.setLabelText(text);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setOkButtonText(QStringLiteral("ＯＫ"));
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    return UiService::get().modal(&dialog) == QDialog::Accepted ? dialog.textValue() : QString();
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

bool QtUi::openLocal(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

int QtUi::showModal(QDialog *dialog)
{
    return dialog->exec();
}

QString breakBetweenPhrases(const QString &text, const QFontMetrics &metrics, int width)
{
    QStringList out;
    for (QString line : QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n')) {
        while (metrics.horizontalAdvance(line) > width) {
            const qsizetype at = breakPoint(line, metrics, width);
            out.append(line.left(at));
            line = line.mid(at);
        }
        out.append(line);
    }
    return out.join(u'\n');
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

// The version window: the program's and its libraries' versions, and where this copy keeps its files.
#include "app/AboutDialog.h"

#include "app/Log.h"
#include "catalog/PostgresLink.h"
#include "catalog/SqliteLink.h"
#include "ui/ButtonText.h"
#include "ui/UiService.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

AboutDialog::AboutDialog(const Places &places, QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    LabelTitle->setText(
        QStringLiteral("<b>k-rondo %1</b> — Jw_cad の外部変形ランチャー").arg(QStringLiteral(KRONDO_VERSION)));
    LabelVersions->setText(versionsText());
    showPlace(LabelSettings, ButtonSettings, QDir::toNativeSeparators(places.settingsFile), places.settingsFile);
    showPlace(LabelCatalog, ButtonCatalog,
              places.catalogFile.isEmpty() ? places.catalogText : QDir::toNativeSeparators(places.catalogFile),
              places.catalogFile);
    showPlace(LabelLog, ButtonLog, QDir::toNativeSeparators(places.logFile), places.logFile);
    connect(ButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    ButtonBox->button(QDialogButtonBox::Ok)->setFocus();
    ButtonText::fit(this);
    // As large as its texts need, and no larger: nothing in it grows with the window.
    setFixedSize(sizeHint());
}

QString AboutDialog::versionsText()
{
    return QStringLiteral("Qt %1\nSQLite %2\nlibpq %3")
        .arg(QString::fromLatin1(qVersion()), SqliteLink::libraryVersion(), PostgresLink::libraryVersion());
}

// A place without a file of its own (a catalog on a server) has no folder to open.
void AboutDialog::showPlace(QLabel *label, QPushButton *button, const QString &text, const QString &file)
{
    label->setText(text);
    button->setEnabled(!file.isEmpty());
    button->setAutoDefault(false); // Enter closes the window
    connect(button, &QPushButton::clicked, this, [file] {
        const QString folder = QFileInfo(file).absolutePath();
        if (!UiService::get().openLocal(folder)) {
            qCWarning(lcApp).noquote() << "no program opened the folder" << folder;
            UiService::get().message(
                QStringLiteral("フォルダ「%1」を開けませんでした。").arg(QDir::toNativeSeparators(folder)));
        }
    });
}

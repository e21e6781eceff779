// Transform editor's registration from a folder: every .bat below a chosen folder listed, the ticked ones
// registered in one write and shown in the grid.
#include "catalogui/TForm4.h"

#include "catalogui/FolderRegistration.h"
#include "ui/UiService.h"

#include <QDir>
#include <QSignalBlocker>

void TForm4::Button13Click()
{
    if (!Registration)
        return;
    const QString chosen = UiService::get().chooseFolder(this, QStringLiteral("登録するフォルダの指定"), GFold);
    // Registering changes the set of rows: the grid's edits are written first, as for add.
    if (chosen.isEmpty() || !checkAndUpdate())
        return;
    const QString folder = folderWithSeparator(chosen);
    BatchListing listing;
    QStringList authors;
    if (!listFolder(folder, listing, authors))
        return;
    Registration->setUp(folder, std::move(listing.files), authors);
    if (UiService::get().modal(Registration) == QDialog::Accepted)
        registerChosen(Registration->chosen());
}

// Lists the batch files below folder with what the catalog holds of them; false, after telling the user, when
// Esc stopped the listing, nothing was found or the catalog could not be read.
bool TForm4::listFolder(const QString &folder, BatchListing &listing, QStringList &authors)
{
    m_busy = true;
    ESCflag = false;
    m_escPoll.invalidate();
    m_paint.start();
    setStatus(QStringLiteral("バッチファイルの一覧を作成中です(Esc:中断)"));
    listing = listBatchFiles(folder, [this] {
        EscTest();
        return ESCflag;
    });
    m_busy = false;
    if (listing.stopped) {
        setStatus(QStringLiteral("一覧の作成を中断しました"));
        return false;
    }
    resetStatus();
    if (listing.files.isEmpty()) {
        UiService::get().message(QStringLiteral("フォルダ「%1」の中にバッチファイル（*.bat）がありません。")
                                     .arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    const CatalogResult<QStringList> registered = m_catalog.batchFiles();
    const CatalogResult<QStringList> names = m_catalog.authorNames();
    if (!registered.ok() || !names.ok()) {
        const CatalogStatus &failed = !registered.ok() ? registered.status() : names.status();
        UiService::get().message(QStringLiteral("カタログを読み込めませんでした。") + failed.reason());
        return false;
    }
    markRegistered(listing.files, registered.value());
    authors = names.value();
    return true;
}

void TForm4::registerChosen(const QVector<NewTransform> &transforms)
{
    const ImportReport report = registerTransforms(m_catalog, transforms);
    if (report.failure == ImportReport::Failure::NumbersUsedUp) {
        UiService::get().message(numbersExhaustedMessage());
        return;
    }
    if (report.failure != ImportReport::Failure::None) {
        UiService::get().message(QStringLiteral("登録できませんでした。何も登録していません。") +
                                 report.database.reason());
        return;
    }
    // The new rows have the highest numbers: they stand at the end of the list of every author.
    {
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->setCurrentIndex(0);
    }
    DisplayList();
    setCurrentCell(m_model->rowCount() - report.added, 1);
    setStatus(QStringLiteral("%1 件を登録しました").arg(report.added));
}

// Main window: the data menu's author and tag editors, and the import and export of catalog text files.
#include "app/TForm1.h"

#include "app/Log.h"
#include "catalog/Catalog.h"
#include "catalog/CatalogTransfer.h"
#include "catalogui/TForm2.h"
#include "catalogui/TForm3.h"
#include "ui/UiService.h"

#include <QFileInfo>
#include <QStatusBar>

namespace {
// Builds the message for an import that stopped early, or "" when nothing failed. Read, Truncated
// and NumbersUsedUp stop after some lines went in, so they add how many lines were read. Open and
// NotText stop before any line is read and add nothing. Database adds the catalog's reason
// instead.
QString importFailureText(const ImportReport &r, const QString &file)
{
    const QString done = QStringLiteral("\r\nそれまでの %1 行を読み込みました。").arg(r.linesDone);
    switch (r.failure) {
    case ImportReport::Failure::None: return {};
    case ImportReport::Failure::Open: return QStringLiteral("ファイル「%1」を開けませんでした。").arg(file);
    case ImportReport::Failure::NotText:
        return QStringLiteral("ファイル「%1」はテキストファイルではないため、読み込みませんでした。").arg(file);
    case ImportReport::Failure::Read:
        return QStringLiteral("ファイル「%1」の読み込み中にエラーが発生しました。").arg(file) + done;
    case ImportReport::Failure::Truncated:
        return QStringLiteral("ファイル「%1」の最後の行は途中で切れているため読み込みませんでした。").arg(file) + done;
    case ImportReport::Failure::NumbersUsedUp:
        return QStringLiteral("番号が上限の 2147483647 に達したため、ファイル「%1」の %2 行目から先は登録出来ません。")
                   .arg(file)
                   .arg(r.linesDone + 1) +
               done;
    case ImportReport::Failure::Database:
        return QStringLiteral("データベースに書き込めなかったため、ファイル「%1」のデータは登録されていません。")
                   .arg(file) +
               r.database.reason();
    }
    return {};
}

// What the user is told of an export that did not complete; "" when it did.
QString exportFailureText(const ExportReport &r, const QString &file)
{
    switch (r.failure) {
    case ExportReport::Failure::None: return {};
    case ExportReport::Failure::Database:
        return QStringLiteral("カタログを読み込めなかったため、ファイル「%1」に書き出していません。").arg(file) +
               r.database.reason();
    case ExportReport::Failure::File:
        return QStringLiteral("ファイル「%1」に書き込めませんでした。元のファイルはそのままです。\n").arg(file) +
               r.fileError;
    }
    return {};
}

// Lines that hold fewer than six items are not imported: said with what was.
QString skippedLinesText(const ImportReport &r, const QString &file)
{
    // After a Database failure this note is left out, because that message already says nothing
    // was registered, so the add and update counts would not hold.
    if (r.skipped == 0 || r.failure == ImportReport::Failure::Database)
        return {};
    return QStringLiteral(
               "ファイル「%1」の %2 行は項目が 6 つに満たないため登録していません（追加 %3 件、更新 %4 件）。")
        .arg(file)
        .arg(r.skipped)
        .arg(r.added)
        .arg(r.updated);
}

// The status bar's word on an import that went through to its end.
QString importDoneText(const ImportReport &r)
{
    // Duplicates are lines already registered that the rule from duplicateRuleOf left out. The
    // longer wording appears only when there was at least one.
    if (r.duplicates > 0)
        return QStringLiteral(
                   "外部変形データを読み込みました（追加 %1 件、更新 %2 件、登録済みのため入力しなかった行 %3 件）。")
            .arg(r.added)
            .arg(r.updated)
            .arg(r.duplicates);
    return QStringLiteral("外部変形データを読み込みました（追加 %1 件、更新 %2 件）。").arg(r.added).arg(r.updated);
}

// Joins the failure text and the skipped-lines note with CR LF, leaving out whichever is empty.
// The result is "" only when the import completed and skipped no line, so the caller then shows no
// message box.
QString importMessage(const ImportReport &r, const QString &file)
{
    QStringList parts{importFailureText(r, file), skippedLinesText(r, file)};
    // Both helpers return a default QString when they have nothing to say; removing those keeps
    // the join from adding a stray line break.
    parts.removeAll(QString());
    return parts.join(QStringLiteral("\r\n"));
}
} // namespace

void TForm1::MnuDataPnameClick()
{
    editTable(Windows.Form2, Catalog::Table::Authors, QStringLiteral("作成者名データ"));
}

void TForm1::MnuDataTagClick()
{
    editTable(Windows.Form3, Catalog::Table::Tags, QStringLiteral("タグデータ"));
}

void TForm1::editTable(TableEditor *editor, Catalog::Table table, const QString &what)
{
    // The timer stays stopped while the modal editor is up and is restarted on both paths, so
    // Timer1Timer never runs during the edit.
    Timer1.stop();
    // The table is read once. Its rows fill the editor and also serve as the asRead snapshot that
    // saveTable compares against.
    const CatalogResult<QVector<QStringList>> read = catalog().read(catalog().wholeTable(table));
    if (read.ok()) {
        editor->setRows(read.value());
        // The hook captures locals of this call (read, table, what, editor) by reference. It is
        // cleared as soon as the modal dialog returns, so it cannot be called once they are gone.
        editor->save = [&] { return saveTable(table, editor->dataRows(), read.value(), what); };
        UiService::get().modal(editor);
        editor->save = nullptr;
    } else {
        UiService::get().message(what + QStringLiteral("を読み込めませんでした。") + read.status().reason());
    }
    TimerStart();
}

bool TForm1::saveTable(Catalog::Table table, const QVector<QStringList> &rows, const QVector<QStringList> &asRead,
                       const QString &what)
{
    // rewriteTable is given asRead so it can refuse with the Changed fault when the stored table
    // no longer matches what the editor started from.
    const CatalogStatus status = catalog().rewriteTable(table, rows, asRead);
    if (status)
        return true;
    qCWarning(lcApp) << "table not saved:" << what << status.detail();
    // On Changed the user is asked to cancel and reopen, because another try would compare against
    // the same old snapshot. Any other fault reports the database's reason.
    if (status.fault() == CatalogFault::Changed)
        UiService::get().message(QStringLiteral("他のプログラムが") + what +
                                 QStringLiteral("を変更したため、保存できませんでした（編集内容は画面に残っています）。"
                                                "キャンセルで画面を閉じ、開き直してから編集して下さい。"));
    else
        UiService::get().message(QStringLiteral("データベースに書き込めませんでした。変更は保存されていません。") +
                                 status.reason());
    return false;
}

void TForm1::MnuDataOutClick()
{
    Timer1.stop();
    const QFileInfo last(TxtFile);
    // The dialog writes the chosen filter into filter, and that value decides the flag passed to
    // exportFileName.
    int filter = 0;
    FileDialogRequest request{QStringLiteral("外部変形ファイル出力"),
                              QStringLiteral("テキストファイル(*.txt)|*.txt|CSVファイル(*.csv)|*.csv"),
                              {},
                              TxtFile.isEmpty() ? QString() : last.absolutePath(),
                              last.completeBaseName(),
                              &filter};
    const QString chosen = UiService::get().saveFile(this, request);
    if (!chosen.isEmpty()) {
        TxtFile = CatalogText::exportFileName(chosen, filter <= 0);
        const CatalogText::Format format = CatalogText::formatOf(TxtFile);
        // A name whose format formatOf cannot tell is not exported and no message is shown; the
        // status is still cleared below.
        if (format != CatalogText::Format::None) {
            showStatus(QStringLiteral("ファイル「") + TxtFile + QStringLiteral("」保存中です"));
            const ExportReport report = exportCatalogFile(catalog(), TxtFile, format);
            if (report.failure != ExportReport::Failure::None) {
                qCWarning(lcApp) << "export failed:" << TxtFile << report.database.detail() << report.fileError;
                UiService::get().message(exportFailureText(report, TxtFile));
            }
        }
    }
    // The status is cleared on every path, so the "saving" text never stays after the export.
    showStatus(QString());
    TimerStart();
}

void TForm1::MnuDataInpClick()
{
    Timer1.stop();
    const QFileInfo last(TxtFile);
    const FileDialogRequest request{QStringLiteral("外部変形ファイル入力"),
                                    QStringLiteral("テキストファイル(*.txt,*.csv)|*.txt;*.csv"), QStringLiteral("txt"),
                                    TxtFile.isEmpty() ? QString() : last.absolutePath(), last.fileName()};
    const QString chosen = UiService::get().openFile(this, request);
    // A complete import leaves its counts in the status bar; anything else leaves it empty.
    QString done;
    if (!chosen.isEmpty()) {
        TxtFile = chosen;
        if (CatalogText::formatOf(TxtFile) != CatalogText::Format::None) {
            showStatus(QStringLiteral("ファイル「") + TxtFile + QStringLiteral("」からデータ読み込み中です"));
            // The JwSw1 setting decides, through duplicateRuleOf, what happens to lines already in
            // the catalog.
            const ImportReport report = importCatalogFile(catalog(), TxtFile, duplicateRuleOf(JwSw1));
            if (report.failure == ImportReport::Failure::None)
                done = importDoneText(report);
            if (const QString text = importMessage(report, TxtFile); !text.isEmpty())
                UiService::get().message(text);
            // Runs after every import attempt, failed ones too, since an import that stopped
            // partway may already have registered lines.
            CatalogChanged();
        }
    }
    showStatus(done);
    TimerStart();
}

void TForm1::showStatus(const QString &text)
{
    StatusBar1->showMessage(text);
    // repaint() draws at once, while showMessage alone would wait for the event loop, which the
    // import or export that follows keeps busy.
    StatusBar1->repaint();
}

// Settings dialog: key letter, discovery period, Jw_cad folder, stay-on-top, translucency, import rule, and
// where the catalog lives (the file, or a PostgreSQL server with its connection test).
#pragma once

#include "catalog/CatalogServer.h"
#include "catalog/CatalogTransfer.h"
#include "ui_TForm7.h"

#include <QDialog>

#include <functional>

class TForm7 : public QDialog, public Ui_TForm7
{
    Q_OBJECT
public:
    explicit TForm7(QWidget *parent = nullptr);

    // Exchange fields: filled by the caller before showing, read back when OKflag is true.
    bool OKflag = false;
    int P_CTRL = 0;
    int P_WARI = 3000;
    int P_TRAN = 128;
    bool P_CH1 = false;
    bool P_CH2 = false;
    bool P_CH3 = false;
    bool P_CH4 = false;
    int P_SW1 = 0;
    QString P_FOLD;
    CatalogServer P_DB;
    // The catalog file of this seat: what a copy to the server reads, and where a copy from it is proposed.
    QString DBFile;

    // Whether a Jw_cad folder as typed (Jw_cad's own form) holds Jw_win.exe; the note under the folder says so
    // when it does not. Unset, no note is shown.
    std::function<bool(const QString &folder)> hasJwProgram;

    // The opacity the dialog shows on itself while translucent (0 to 255).
    int AlphaBlendValue = 255;

    // Handlers, public so that tests call them as the controls do.
    void FormShow();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void CheckBox4Click();
    void Edit3Exit();
    void ScrollBar1Change();
    void UpDown1Changing();
    void DbDriverChange();
    void DbTestClick();
    void DbCopyUpClick();
    void DbCopyDownClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectHandlers();
    void fitGroupToTitle();
    void fitCatalogGroup();
    void showOpacity();
    QRadioButton *radioItem(int i) const;
    int selectedRadio() const;
    void showServer(const CatalogServer &server);
    void showJwFoldNote();
    CatalogServer typedServer() const;
    static QString hostProblem(const QString &host);
    // Runs copy, showing the progress with a cancel button, then its report: in the dialog and as a message, or as a
    // message alone when a catalog could not be opened.
    void runCopyShown(const std::function<CopyReport(const CopyProgress &)> &copy);
};

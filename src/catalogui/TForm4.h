// Transform table editor: the catalog's gaihen rows in an editable grid, and the batch-file search.
#pragma once

#include "catalog/Catalog.h"
#include "catalog/CatalogTransfer.h"
#include "catalogui/BatchListing.h"
#include "catalogui/FolderTree.h"
#include "catalogui/GaihenModel.h"

#include "ui_TForm4.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QRect>
#include <QVector>

#include <array>
#include <functional>

class FolderRegistration;
class TForm5;
class TForm6;
class TFormN1;

// One row of the range copy buffer, indexed by grid column.
struct TSLine {
    std::array<QString, GaihenModel::Columns> l;
};

class TForm4 : public QDialog, public Ui_TForm4
{
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);

    // --- set by the opener
    QString DBFile;
    QString GFold;
    int FrmNx = 0;
    int FrmNy = 0;
    // The pickers this editor fills and shows.
    TForm5 *Form5 = nullptr;
    TForm6 *Form6 = nullptr;
    TFormN1 *FormN1 = nullptr;
    // The list of a registration from a folder, and whether the next showing starts one at once.
    FolderRegistration *Registration = nullptr;
    bool StartWithFolder = false;
    // Window-system services: whether Esc is held down now, and the shell's open for web addresses.
    std::function<bool()> isEscDown = [] { return false; };
    std::function<void(const QString &)> shellOpen = [](const QString &) {};

    // --- working state
    std::array<QString, 6> cl;
    QVector<TSLine> cr;
    int crN = 0;
    int cr1 = 0;
    int cr2 = 0;
    int MouX = 0;
    int MouY = 0;
    int MouL = 0;
    int MouT = 0;
    bool MouF = false;
    bool ESCflag = false;
    // The collected folder tree of the batch search, kept between showings (never shown).
    FolderTree TreeView1;

    GaihenModel *model() const { return m_model; }
    // The text the status bar shows.
    QString statusText() const;
    // The standing hint of the status bar.
    static QString statusHint();

    // --- operations
    void DisplayList();
    // The first grid row (1-based) whose No. is not a number of 1 or more, after telling the user; 0 when
    // every numbered row passes.
    int CheckInputNo();
    // The highest number stored or in the grid; the reason when the stored numbers cannot be read.
    CatalogResult<int> GetMaxNo();
    // The title comment of a .bat file (BatchFile::read); "" for any other file.
    static QString GetBatFirstLine(const QString &fn);
    // The batch search's steps.
    void TreeMake();
    void SearchDir(const QString &pn, int p);
    QString GetTreePath(int n) const;
    void BatSearchFromTreeView();

public slots:
    void FormShow();
    void FormClose();
    void ComboBox1Change();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Button11Click();
    void Button12Click();
    // Registration from a folder: every .bat below a chosen folder listed, the ticked ones registered at once.
    void Button13Click();
    void SG1DblClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void connectControls();
    // Whether the grid differs from the rows last read from the catalog.
    bool isModified() const;
    // Asks before closing drops the edits not yet written; true to close.
    bool confirmClose();
    // The single blank row of an empty view gets a number (and the chosen author) once something is typed
    // into it, as add would have given it, so that it is written.
    void numberEditedBlankRow(const QModelIndex &topLeft);
    CatalogStatus fillAuthorsAndTags();
    // Tells the user that the catalog could not be read and closes the window: no empty grid is shown for
    // rows that could not be read.
    void refuseToShow(const CatalogStatus &status);
    // Rewrites the rows of the current view in one write; false (the user told, nothing kept, the grid
    // as it was) when it could not.
    [[nodiscard]] bool UpdateRows();
    // Writes everything or nothing; refused (Changed) when the view no longer holds the rows it was read
    // with. failedRow: the grid row (1-based) that could not be written, else 0.
    CatalogStatus rewriteRows(int &failedRow);
    // GetMaxNo + 1 in n; false, after telling the user, when the stored numbers cannot be read or the highest
    // number leaves no room for count more.
    [[nodiscard]] bool NewNo(int &n, int count = 1);
    // The checks and the update that every row-changing command runs first.
    [[nodiscard]] bool checkAndUpdate();
    QString chosenAuthor() const;
    bool singleEmptyRow() const;
    int makeRoom(int at, int count);
    void fillNewRow(int r, int no);
    void addRows(int count);
    void insertRows(int r, int count);
    // Shows the number input; the count confirmed, or 0.
    int askRowCount(const QString &title);
    QRect gridSelection() const;
    int currentRow() const;
    void setCurrentCell(int r, int c);
    void setStatus(const QString &text);
    void resetStatus();
    // Double click actions by column.
    void chooseBatchFile(int r);
    void chooseAuthor(int r);
    void openUrl(int r);
    void chooseTag(int r);
    void fillFromBatchFile(int r, const QString &path);
    // Drag selection on the grid.
    QPoint cellAt(QPoint pos) const;
    bool gridMouse(QMouseEvent *event);
    // Batch search: reads the Esc key now and then and keeps the window painted meanwhile.
    void EscTest();
    void keepPainting();
    void searchRow(int r);
    // Registration from a folder: the listing, then the rows written in one write and shown.
    [[nodiscard]] bool listFolder(const QString &folder, BatchListing &listing, QStringList &authors);
    void registerChosen(const QVector<NewTransform> &transforms);

    GaihenModel *m_model = nullptr;
    // The view's rows as read last: a rewrite replaces them only while the catalog still holds them.
    QVector<QStringList> m_read;
    // The grid's rows as shown then (an empty view shows one blank row): edits are what differs from them.
    QVector<GaihenModel::Row> m_shown;
    Catalog m_catalog;
    bool m_busy = false;
    QVector<FolderTree::Node> m_pending;
    int m_notFound = 0; // selected rows whose batch file the last search found nowhere
    QElapsedTimer m_escPoll;
    QElapsedTimer m_paint;
};

// Tests of the transform editor's batch-file search: the kept folder tree, the rows it repairs, and Esc.
#include "EditorFixture.h"

#include "common/TextFile.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStatusBar>

namespace {
// The status expected after a search that leaves no selected row unfound.
const QString kDone = QStringLiteral("※追加・挿入・削除時、直前に更新されますので注意");
// The status expected after Esc stops a search.
const QString kStopped = QStringLiteral("検索中断しました");
} // namespace

class TestBatchSearch : public QObject
{
    Q_OBJECT
private slots:
    void init();
    // Dropping the fixture destroys the editor and removes the temporary folder between tests.
    void cleanup() { fx.reset(); }
    void repairsTheSelectedRows();
    void treeIsKeptForTheSameFolder();
    void escWhileCollectingEmptiesTheTree();
    void escWhileSearchingKeepsRowsDone();
    void cancelledFolderDialogDoesNothing();
    void namesAndFoldersAsWindowsHasThem();

private:
    // With no argument, the result ends in "root/", so it ends with a separator.
    // treeIsKeptForTheSameFolder relies on this when it chops that last character.
    QString root(const QString &rel = {}) const { return fx->dir.filePath(QStringLiteral("root/") + rel); }
    QString file(const QString &rel, const QByteArray &bytes = "REM x\r\n") const;
    void search(const QString &folder);
    std::unique_ptr<EditorFixture> fx;
    QStringList statuses; // status texts seen while the search polled the Esc key
    bool esc = false;
};

// Missing parent folders are made first. The path is returned with native separators because the
// grid is compared with it in that form.
QString TestBatchSearch::file(const QString &rel, const QByteArray &bytes) const
{
    const QString path = root(rel);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return QDir::toNativeSeparators(path);
}

void TestBatchSearch::init()
{
    fx = std::make_unique<EditorFixture>();
    esc = false;
    statuses.clear();
    file(QStringLiteral("top.bat"));
    file(QStringLiteral("same.bat"));
    file(QStringLiteral("sub1/same.bat"));
    file(QStringLiteral("sub1/x.bat"));
    file(QStringLiteral("sub1/deep/x.bat"));
    // This is the only file written with a Japanese REM line. It is encoded as the program's text
    // files are, and its text is expected back in column 4 of the row that finds it.
    file(QStringLiteral("sub1/deep/found.bat"), TextFile::encode(QStringLiteral("@REM 深い所\r\n")));
    file(QStringLiteral("sub2/tool.exe"));
    QDir().mkpath(root(QStringLiteral(".hidden")));
    // A file that exists only under a hidden folder, which the tree leaves out, so a row naming it
    // stays unfound.
    file(QStringLiteral(".hidden/nowhere.bat"));
    // Each poll records the current status text the first time it is seen and answers with esc.
    // The tests can therefore check the progress texts and decide at which poll Esc counts as
    // pressed.
    fx->form->isEscDown = [this] {
        if (!statuses.contains(fx->form->statusText()))
            statuses.append(fx->form->statusText());
        return esc;
    };
}

void TestBatchSearch::search(const QString &folder)
{
    // The folder answer is queued on the fake service before the click, and the search's folder
    // request takes it.
    fx->ui.fileAnswers.enqueue(folder);
    fx->form->Button10Click();
}

void TestBatchSearch::repairsTheSelectedRows()
{
    const QString top = root(QStringLiteral("top.bat"));
    // Traced over the tree set up in init. found.bat exists only in sub1/deep. The full path of
    // top already exists and is kept as it is. The empty entry stays empty. C:\old\top.bat is
    // found again by its name at the top. same.bat is taken from the top rather than from sub1.
    // x.bat comes from sub1 rather than from deep. nowhere.bat stays unfound. The last row is not
    // selected.
    const QStringList batches = {"found.bat", top,           "",       "C:\\old\\top.bat", "same.bat", "x.bat",
                                 "tool.exe",  "nowhere.bat", "top.bat"};
    for (int i = 0; i < batches.size(); ++i)
        QVERIFY(fx->seed.exec(Catalog::insertGaihen(i + 1, {{}, batches.at(i)})));
    // The folder request must open at this folder, and afterwards GFold holds the folder that was
    // chosen.
    fx->form->GFold = QStringLiteral("/start/");
    fx->show();
    fx->select(0, 2, 7, 2); // the last row is not selected
    search(root());
    QCOMPARE(fx->ui.fileRequests.at(0).title, QStringLiteral("検索フォルダの指定"));
    QCOMPARE(fx->ui.fileRequests.at(0).directory, QStringLiteral("/start/"));
    QCOMPARE(fx->form->GFold, root());
    const QString sep = QDir::separator();
    QCOMPARE(fx->column(2), (QStringList{root("sub1/deep/found.bat"), top, "", top, root("same.bat"),
                                         root("sub1/x.bat"), root("sub2/tool.exe"), "nowhere.bat", "top.bat"}));
    // Only rows whose batch was replaced get a name in column 1. The row that already held a full
    // path gets none.
    QCOMPARE(fx->column(1), (QStringList{"found", "", "", "top", "same", "x", "tool", "", ""}));
    QCOMPARE(fx->column(4), (QStringList{"深い所", "", "", "x", "x", "x", "", "", ""}));
    // Only nowhere.bat counts as not found. The empty entry, the kept full path and the unselected
    // row are not counted.
    QCOMPARE(fx->form->statusText(), QStringLiteral("1 件は見つかりませんでした"));
    QVERIFY(statuses.contains(QStringLiteral("検索ツリー生成中です(Esc:中断)")));
    QVERIFY(statuses.contains(QStringLiteral("検索中です(Esc:中断)：found.bat")));
    // Depth first, parents before children; hidden folders are not listed.
    QSet<QString> paths;
    // The paths are gathered into a set because the order of sibling folders is left to the disk.
    for (int n = 0; n < fx->form->TreeView1.count(); ++n)
        paths.insert(fx->form->GetTreePath(n));
    QCOMPARE(paths, (QSet<QString>{root(), root("sub1") + sep, root("sub1/deep") + sep, root("sub2") + sep}));
    QCOMPARE(fx->form->GetTreePath(0), root());
    // sub1 may be node 1 or node 2. Either way, the node right after it must be its child deep,
    // which shows the tree is listed depth first.
    const int sub1 = fx->form->TreeView1.text(1) == QStringLiteral("sub1") ? 1 : 2;
    QCOMPARE(fx->form->TreeView1.text(sub1 + 1), QStringLiteral("deep"));
    QVERIFY(fx->stored().size() == batches.size()); // the search changes the grid only
}

void TestBatchSearch::treeIsKeptForTheSameFolder()
{
    // This row is still unfound after the first search, so a file added later could fill it in.
    QVERIFY(fx->seed.exec(Catalog::insertGaihen(1, {{}, "late.bat"})));
    fx->show();
    fx->select(0, 2, 0, 2);
    search(root());
    const QString late = file(QStringLiteral("new/late.bat"));
    // The tree kept from the first search is reused, so the late file is not seen and the row
    // stays as it was.
    search(root().chopped(1)); // the same folder, chosen without its separator
    QCOMPARE(fx->column(2), QStringList{"late.bat"});
    // A different folder makes a new tree, and this one finds the late file.
    search(root(QStringLiteral("new")));
    QCOMPARE(fx->column(2), QStringList{late});
}

void TestBatchSearch::escWhileCollectingEmptiesTheTree()
{
    QVERIFY(fx->seed.exec(Catalog::insertGaihen(1, {{}, "found.bat"})));
    fx->show();
    fx->select(0, 2, 0, 2);
    // With Esc down from the very first poll, the search stops while it is still gathering the
    // folder tree.
    esc = true;
    search(root());
    QVERIFY(fx->form->TreeView1.isEmpty());
    QVERIFY(fx->form->ESCflag);
    QCOMPARE(fx->column(2), QStringList{"found.bat"});
    QCOMPARE(fx->form->statusText(), kStopped);
    esc = false;
    // An emptied tree is gathered again for the same folder rather than reused.
    search(root()); // the same folder is collected again
    QCOMPARE(fx->column(2), QStringList{root("sub1/deep/found.bat")});
    QCOMPARE(fx->form->statusText(), kDone);
}

void TestBatchSearch::escWhileSearchingKeepsRowsDone()
{
    QVERIFY(fx->seed.exec(Catalog::insertGaihen(1, {{}, "found.bat"})));
    fx->show();
    fx->select(0, 2, 0, 2);
    search(root(QStringLiteral("sub2")));
    // After a first search of sub2 its tree is kept. The second search therefore skips gathering,
    // and the Esc falls during the search itself.
    const int nodes = fx->form->TreeView1.count();
    esc = true;
    search(root(QStringLiteral("sub2")));
    QCOMPARE(fx->form->TreeView1.count(), nodes);
    QCOMPARE(fx->column(2), QStringList{"found.bat"});
    QCOMPARE(fx->form->statusText(), kStopped);
}

void TestBatchSearch::cancelledFolderDialogDoesNothing()
{
    fx->show();
    fx->form->GFold = root();
    // Nothing is queued on the fake service before this click. The test expects exactly one folder
    // request and no tree made from it.
    fx->form->Button10Click();
    QCOMPARE(fx->ui.fileRequests.size(), 1);
    QVERIFY(fx->form->TreeView1.isEmpty());
    // This is the same text as kDone without its leading mark, so the status is the one shown
    // before any search.
    QCOMPARE(fx->form->statusText(), QStringLiteral("追加・挿入・削除時、直前に更新されますので注意"));
}

// Jw_cad's paths are Windows paths: a name is found in any letter case (the file's own name is filled in), and
// of two sibling folders holding it the first by name without letter case wins, whatever the disk's order.
void TestBatchSearch::namesAndFoldersAsWindowsHasThem()
{
    // DRAW.bat is expected to resolve to this file, whose own letter case is kept in the grid,
    // rather than to beta/draw.bat.
    const QString inA = file(QStringLiteral("Alpha/Draw.bat"));
    file(QStringLiteral("beta/draw.bat"));
    file(QStringLiteral("beta/Only.BAT"));
    // Two of these stay unfound, none.bat by name and the Windows full path by its file name,
    // which gives the count of 2 in the status.
    const QStringList batches = {"DRAW.bat", "only.bat", "none.bat", "C:\\jww\\none2.bat"};
    for (int i = 0; i < batches.size(); ++i)
        QVERIFY(fx->seed.exec(Catalog::insertGaihen(i + 1, {{}, batches.at(i)})));
    fx->show();
    fx->select(0, 2, 3, 2);
    search(root());
    QCOMPARE(fx->column(2), (QStringList{inA, root("beta/Only.BAT"), "none.bat", "C:\\jww\\none2.bat"}));
    QCOMPARE(fx->column(1), (QStringList{"Draw", "Only", "", ""}));
    QCOMPARE(fx->form->statusText(), QStringLiteral("2 件は見つかりませんでした"));
}

QTEST_MAIN(TestBatchSearch)
#include "tst_batchsearch.moc"

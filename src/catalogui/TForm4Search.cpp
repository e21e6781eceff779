// Transform editor's batch-file search: finds missing batch files of the selected rows under a chosen folder.
#include "catalogui/TForm4.h"

#include "catalogui/BatchFile.h"
#include "catalogui/BatchListing.h"
#include "ui/UiService.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {
const int kBatch = 2;
// How often the window is repainted and the Esc key read while a search runs, in milliseconds.
const int kPaintEvery = 50;
const int kEscEvery = 10;

// The file-name part of a path written in either form; all of it when it has no folder part.
QString fileNamePart(const QString &path)
{
    const qsizetype cut = std::max({path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'), path.lastIndexOf(u':')});
    return path.mid(cut + 1);
}

} // namespace

QString TForm4::GetBatFirstLine(const QString &fn)
{
    return BatchFile::read(fn).title;
}

void TForm4::Button10Click()
{
    const QString chosen = UiService::get().chooseFolder(this, QStringLiteral("検索フォルダの指定"), GFold);
    if (chosen.isEmpty())
        return;
    const QString f = folderWithSeparator(chosen);
    m_busy = true;
    ESCflag = false;
    m_escPoll.invalidate();
    m_paint.start();
    if (TreeView1.isEmpty() || f != GFold) {
        GFold = f;
        setStatus(QStringLiteral("検索ツリー生成中です(Esc:中断)"));
        TreeMake();
        if (ESCflag)
            TreeView1.clear();
    }
    setStatus(QStringLiteral("検索中です(Esc:中断)"));
    BatSearchFromTreeView();
    if (ESCflag)
        setStatus(QStringLiteral("検索中断しました"));
    else if (m_notFound > 0)
        setStatus(QStringLiteral("%1 件は見つかりませんでした").arg(m_notFound));
    else
        setStatus(QStringLiteral("※") + statusHint());
    m_busy = false;
}

void TForm4::keepPainting()
{
    if (m_paint.isValid() && m_paint.elapsed() < kPaintEvery)
        return;
    m_paint.start();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TForm4::EscTest()
{
    keepPainting();
    if (m_escPoll.isValid() && m_escPoll.elapsed() < kEscEvery)
        return;
    m_escPoll.start();
    if (isEscDown())
        ESCflag = true;
}

// Folders are visited depth first, each listed once; pending holds the listed folders not yet visited.
void TForm4::TreeMake()
{
    TreeView1.clear();
    m_pending.clear();
    SearchDir(GFold, TreeView1.add(GFold, -1));
    while (!m_pending.isEmpty()) {
        EscTest();
        if (ESCflag)
            break;
        const FolderTree::Node next = m_pending.takeLast();
        const int n = TreeView1.add(next.text, next.parent);
        SearchDir(GetTreePath(n), n);
    }
    m_pending.clear();
}

void TForm4::SearchDir(const QString &pn, int p)
{
    // Links to folders are not followed, so a link back up the tree cannot make it endless.
    QDirIterator it(pn, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
    QStringList folders;
    QStringList files;
    for (bool first = true; it.hasNext(); first = false) {
        if (!first) {
            EscTest();
            if (ESCflag)
                break;
        }
        const QFileInfo entry = it.nextFileInfo();
        if (entry.isDir() && !entry.isSymLink())
            folders.append(entry.fileName());
        else if (entry.isFile())
            files.append(entry.fileName());
    }
    TreeView1.addFiles(p, files);
    // Folders are visited in name order without letter case, as Windows lists them; the first is visited first.
    std::sort(folders.begin(), folders.end(), inWindowsOrder);
    for (qsizetype i = folders.size(); i-- > 0;)
        m_pending.append({folders.at(i), p});
}

QString TForm4::GetTreePath(int n) const
{
    return TreeView1.path(n);
}

void TForm4::BatSearchFromTreeView()
{
    m_notFound = 0;
    const QRect sel = gridSelection();
    for (int r = sel.top(); r <= sel.bottom(); ++r) {
        EscTest();
        if (ESCflag)
            return;
        searchRow(r);
    }
}

// Looks the row's batch file up in the collected folders; a row not found is counted.
void TForm4::searchRow(int r)
{
    const QString b = m_model->text(r, kBatch);
    const QString name = fileNamePart(b);
    if (b.isEmpty() || name.isEmpty() || (name != b && QFileInfo::exists(b)))
        return;
    // The status is painted with the window now and then: one repaint a row would cost more than the lookup.
    StatusBar1->showMessage(QStringLiteral("検索中です(Esc:中断)：") + name);
    m_escPoll.invalidate();
    const FolderTree::Found found = TreeView1.find(name);
    if (found.node < 0)
        ++m_notFound;
    else
        fillFromBatchFile(r, GetTreePath(found.node) + found.name);
}

// Transform editor's batch-file search: finds missing batch files of the selected rows under a chosen folder.
#include "catalogui/TForm4.h"

#include "common/TextFile.h"
#include "ui/UiService.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {
const int kBatch = 2;
// How often the window is repainted and the Esc key read while a search runs, in milliseconds.
const int kPaintEvery = 50;
const int kEscEvery = 10;
// A first line longer than this is cut: a file without line ends is never read whole.
const qint64 kFirstLineLimit = 64 * 1024;

// The file-name part of a path written in either form; all of it when it has no folder part.
QString fileNamePart(const QString &path)
{
    const qsizetype cut = std::max({path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'), path.lastIndexOf(u':')});
    return path.mid(cut + 1);
}

// Trims characters up to the blank from both ends, as the batch files' own tools do.
QString trimBlanks(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b) <= u' ')
        ++b;
    while (e > b && s.at(e - 1) <= u' ')
        --e;
    return s.mid(b, e - b);
}

QString withSeparator(const QString &folder)
{
    return folder.endsWith(QDir::separator()) || folder.endsWith(u'/') ? folder : folder + QDir::separator();
}
} // namespace

QString TForm4::GetBatFirstLine(const QString &fn)
{
    const QFileInfo info(fn);
    if (!info.isFile() || info.suffix().toUpper() != QStringLiteral("BAT"))
        return {};
    QFile file(fn);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray line = file.readLine(kFirstLineLimit);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    const QString text = trimBlanks(TextFile::decode(line));
    return trimBlanks(text.left(4).toUpper() == QStringLiteral("@REM") ? text.mid(4) : text.mid(3));
}

void TForm4::Button10Click()
{
    const QString chosen = UiService::get().chooseFolder(this, QStringLiteral("検索フォルダの指定"), GFold);
    if (chosen.isEmpty())
        return;
    const QString f = withSeparator(chosen);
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
    setStatus(ESCflag ? QStringLiteral("検索中断しました") : QStringLiteral("※") + statusHint());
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
    // Links are not followed, so a link back up the tree cannot make it endless.
    QDirIterator it(pn, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    QStringList names;
    while (it.hasNext()) {
        if (!names.isEmpty()) {
            EscTest();
            if (ESCflag)
                break;
        }
        names.append(it.nextFileInfo().fileName());
    }
    // The first folder listed is visited first.
    for (qsizetype i = names.size(); i-- > 0;)
        m_pending.append({names.at(i), p});
}

QString TForm4::GetTreePath(int n) const
{
    return TreeView1.path(n);
}

void TForm4::BatSearchFromTreeView()
{
    const QRect sel = gridSelection();
    for (int r = sel.top(); r <= sel.bottom(); ++r) {
        EscTest();
        if (ESCflag || !searchRow(r))
            return;
    }
}

// Looks for the row's batch file in every collected folder; false when Esc stopped the search.
bool TForm4::searchRow(int r)
{
    const QString b = m_model->text(r, kBatch);
    const QString name = fileNamePart(b);
    if (b.isEmpty() || name.isEmpty() || (name != b && QFileInfo::exists(b)))
        return true;
    setStatus(QStringLiteral("検索中です(Esc:中断)：") + name);
    for (int i = 0; i < TreeView1.count(); ++i) {
        EscTest();
        if (ESCflag)
            return false;
        const QString found = GetTreePath(i) + name;
        if (QFileInfo::exists(found)) {
            fillFromBatchFile(r, found);
            return true;
        }
    }
    return true;
}

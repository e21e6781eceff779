// Tests of the transform editor's registration from a folder: a collection of batch files as their authors publish
// them listed in Windows' order with titles, control lines and what is registered, the ticked ones registered in
// one write, and Esc.
#include "EditorFixture.h"

#include "catalogui/BatchListing.h"
#include "catalogui/FolderRegistration.h"
#include "common/TextFile.h"

#include <QDir>
#include <QFile>
#include <QStatusBar>

#include <climits>

namespace {
const QByteArray kControl = "REM #jww\r\nREM #cd\r\nREM #e\r\n";
} // namespace

class TestFolderRegistration : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listsACollectionInWindowsOrder();
    void registersTheTickedFilesInOneWriteAndShowsThem();
    void numbersThatDoNotReachKeepNothing();
    void escStopsTheListing();

private:
    QString write(const QString &rel, const QByteArray &bytes);
    QString root(const QString &rel = {}) const { return fx->dir.filePath(QStringLiteral("集め/") + rel); }
    // Answers the folder dialog with the collection and the list window with what drive does to it.
    void registerWith(const std::function<void(FolderRegistration &)> &drive);

    std::unique_ptr<EditorFixture> fx;
    std::unique_ptr<FolderRegistration> m_registration;
    bool m_esc = false;
};

QString TestFolderRegistration::write(const QString &rel, const QByteArray &bytes)
{
    const QString path = root(rel);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return QDir::toNativeSeparators(path);
}

void TestFolderRegistration::init()
{
    fx = std::make_unique<EditorFixture>();
    m_registration = std::make_unique<FolderRegistration>();
    m_registration->Form6 = &fx->form6;
    fx->form->Registration = m_registration.get();
    m_esc = false;
    fx->form->isEscDown = [this] { return m_esc; };
    // Code page 932 with the title first, UTF-8, @echo off before the title, a blank first line, no control line,
    // a nested Japanese folder with a blank and "&", the same name in two folders and in two letter cases.
    write(QStringLiteral("円弧.bat"), TextFile::encode(QStringLiteral("@REM 円弧を描く\r\n")) + kControl);
    write(QStringLiteral("b/線.BAT"), QStringLiteral("REM 線を引く\n").toUtf8() + kControl);
    write(QStringLiteral("B2/echo.bat"),
          TextFile::encode(QStringLiteral("@echo off\r\nREM #jww\r\nREM 寸法を入れる\r\nREM #e\r\n")));
    write(QStringLiteral("a/blank.bat"), "\r\n" + kControl);
    write(QStringLiteral("a/plain.bat"), "echo hello\r\n");
    write(QStringLiteral("外部 変形&集/同じ.bat"), kControl);
    write(QStringLiteral("z/同じ.bat"), kControl);
    write(QStringLiteral("z/Same.bat"), kControl);
    write(QStringLiteral("Z2/same.BAT"), kControl);
    write(QStringLiteral("z/notes.txt"), "REM not a batch file\r\n");
}

void TestFolderRegistration::cleanup()
{
    fx.reset();
    m_registration.reset();
}

void TestFolderRegistration::registerWith(const std::function<void(FolderRegistration &)> &drive)
{
    fx->ui.fileAnswers.enqueue(root());
    fx->ui.dialogDriver = [&](QDialog *dialog) {
        auto *registration = qobject_cast<FolderRegistration *>(dialog);
        if (!registration)
            return int(QDialog::Rejected);
        drive(*registration);
        return registration->result();
    };
    fx->form->Button13Click();
}

// Folders and names in Windows' order (letter case aside), each file's title comment, control lines, and a path
// registered already in another letter case.
void TestFolderRegistration::listsACollectionInWindowsOrder()
{
    BatchListing listing = listBatchFiles(root(), [] { return false; });
    QVERIFY(!listing.stopped);
    markRegistered(listing.files, {root(QStringLiteral("Z/SAME.bat")).replace(u'/', u'\\')});
    QStringList rows;
    for (const ListedBatch &f : std::as_const(listing.files))
        rows.append(QDir(root()).relativeFilePath(QDir::fromNativeSeparators(f.path)) + u'|' + f.name + u'|' +
                    f.header.title + u'|' + (f.header.controlLine ? u'c' : u'-') + (f.registered ? u'r' : u'-'));
    QCOMPARE(rows, (QStringList{
                       "a/blank.bat|blank||c-",
                       "a/plain.bat|plain||--",
                       "b/線.BAT|線|線を引く|c-",
                       "B2/echo.bat|echo|寸法を入れる|c-",
                       "z/Same.bat|Same||cr",
                       "z/同じ.bat|同じ||c-",
                       "Z2/same.BAT|same||c-",
                       "円弧.bat|円弧|円弧を描く|c-",
                       "外部 変形&集/同じ.bat|同じ||c-",
                   }));
}

// The list window ticks the files with control lines that are not registered; the ticked ones go in one write
// with numbers after the highest, one author and the tags for all, and the editor shows them.
void TestFolderRegistration::registersTheTickedFilesInOneWriteAndShowsThem()
{
    fx->addAuthor(1, QStringLiteral("作者A"));
    fx->addTransform(7, QStringLiteral("既存"), {}, root(QStringLiteral("z/Same.bat")));
    fx->show();
    QStringList notes;
    registerWith([&](FolderRegistration &r) {
        const ListedBatchModel &m = *r.model();
        for (int i = 0; i < m.rowCount(); ++i)
            notes.append((m.isTicked(i) ? QStringLiteral("✓") : QStringLiteral("・")) +
                         m.data(m.index(i, ListedBatchModel::Note), Qt::DisplayRole).toString());
        QCOMPARE(r.Label4->text(), QStringLiteral("9 件中 7 件を登録します"));
        // Only the first three and the nested folder's file.
        for (int i : {4, 5, 6})
            r.model()->setData(r.model()->index(i, 0), Qt::Unchecked, Qt::CheckStateRole);
        r.ComboBox1->setCurrentText(QStringLiteral("作者A"));
        r.Edit1->setText(QStringLiteral("作図,新タグ"));
        r.Button1->click();
    });
    QCOMPARE(notes, (QStringList{"✓", "・Jw_cad の制御行がありません", "✓", "✓", "・登録済み", "✓", "✓", "✓", "✓"}));
    QCOMPARE(fx->stored(), (QStringList{"7:既存:", "8:blank:作者A", "9:線:作者A", "10:echo:作者A", "11:円弧:作者A",
                                        "12:同じ:作者A"}));
    const QVector<QStringList> rows =
        fx->seed.read({QStringLiteral("SELECT BFILE, EXP, TAG FROM gaihen WHERE N = ?;"), {11}}).value();
    QCOMPARE(rows, (QVector<QStringList>{{root(QStringLiteral("円弧.bat")), "円弧を描く", "作図,新タグ"}}));
    QCOMPARE(fx->seed.tagNames().value(), (QStringList{"作図", "新タグ"}));
    QCOMPARE(fx->column(0), (QStringList{"7", "8", "9", "10", "11", "12"}));
    QCOMPARE(fx->form->SG1->currentIndex().row(), 1);
    QCOMPARE(fx->form->statusText(), QStringLiteral("5 件を登録しました"));
}

// Four files ticked, numbers for one only: nothing is registered, and the user is told.
void TestFolderRegistration::numbersThatDoNotReachKeepNothing()
{
    fx->addTransform(INT_MAX - 1, QStringLiteral("終わり近く"));
    fx->show();
    registerWith([](FolderRegistration &r) { r.Button1->click(); });
    QCOMPARE(fx->ui.messages, QStringList{numbersExhaustedMessage()});
    QCOMPARE(fx->stored(), QStringList{QStringLiteral("%1:終わり近く:").arg(INT_MAX - 1)});
}

void TestFolderRegistration::escStopsTheListing()
{
    fx->show();
    m_esc = true;
    registerWith([](FolderRegistration &) { QFAIL("the list window was shown"); });
    QCOMPARE(fx->form->statusText(), QStringLiteral("一覧の作成を中断しました"));
    QVERIFY(fx->ui.modalShown.isEmpty());
    QCOMPARE(fx->stored(), QStringList());
}

QTEST_MAIN(TestFolderRegistration)
#include "tst_folderregistration.moc"

// Tests of the Jw_cad link in the main window: discovery, running transforms, the settings command.
#include "app/TForm1.h"
#include "app/TForm7.h"
#include "app/UpDownButtons.h"
#include "common/TextFile.h"
#include "document/TFormData.h"
#include "support/MainWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

// Tests the main window TForm1 and the settings dialog TForm7 against a fake window system and a
// fake user interface, both taken from a MainWindowFixture. init builds a fresh fixture before
// each test: a temporary folder with a jww subfolder holding an empty program file, and two fake
// top-level windows, the Jw_cad one with handle 7. start() shows the form, points it at that
// folder with key setting 2 and clears the recorded calls. Each test then runs RunBatFile or
// MnuSetClick and checks the stub k_rondo.bat, the recorded window-system calls, the messages
// shown, the status bar and the timer. cleanup destroys the fixture, so the raw pointers into it
// are valid only between init and cleanup.
class TestRunner : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test, so no test sees windows, files, calls or queued answers left by
    // another.
    void init();
    void cleanup();
    void discoveryFindsJwAndKeepsItInEditMode();
    void registryGivesDefaultFolder_data();
    void registryGivesDefaultFolder();
    void batchTransformWritesStubAndSendsKey();
    void maximiseAndMinimiseSettings();
    void refusals_data();
    void refusals();
    void otherFileOpensWithShell();
    void otherFileWithoutOpenerIsReported();
    void stubThatCannotBeWrittenStopsTheRun();
    void folderWithoutJwProgramIsRefused();
    void closedJwWindowGetsStubButNoKey();
    void keyNotSentIsReported_data();
    void keyNotSentIsReported();
    void wineFormsOfPaths();
    void settingsCommandCopiesBackOnOk();
    void settingsCommandCancelChangesNothing();
    void settingsDialogLimits();
    void settingsDialogGroupHoldsItsTitle();
    void settingsDialogOpacityPreview();
    void settingsDialogBrowse();
    void settingsDialogSaysWhenTheFolderHoldsNoJwCad();

private:
    void start(TForm1 &form);
    QString writeBatch(const QString &name) const;
    QStringList stubLines() const;
    bool keySent() const;

    std::unique_ptr<MainWindowFixture> m_fixture;
    QTemporaryDir *m_dir = nullptr;
    FakeWindowSystem *m_ws = nullptr;
    FakeUi *m_ui = nullptr;
};

void TestRunner::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    m_dir = &m_fixture->dir;
    m_ws = &m_fixture->ws;
    m_ui = &m_fixture->ui;
    // Only the jww folder and its program file exist, so the folder check in RunBatFile passes.
    QDir(m_dir->path()).mkpath(QStringLiteral("jww"));
    // Jw_cad's program, in the letter case of some installations.
    QFile program(m_dir->filePath(QStringLiteral("jww/JW_WIN.EXE")));
    // The file is left empty, because only its existence is checked; QFile closes it when it goes
    // out of scope.
    QVERIFY(program.open(QIODevice::WriteOnly));
    // discoveryFindsJwAndKeepsItInEditMode expects handle 7, whose title ends in jw_win in lower
    // case, to be chosen over handle 3.
    m_ws->windows = {{3, u"メモ帳", false, true}, {7, u"無題 - jw_win", false, true}};
}

void TestRunner::cleanup()
{
    // Destroys the fixture and its temporary folder; m_dir, m_ws and m_ui dangle until the next
    // init sets them again.
    m_fixture.reset();
}

void TestRunner::start(TForm1 &form)
{
    form.show();
    QVERIFY(form.Data);
    // Kept with a trailing separator, so the stub that stubLines reads is this folder plus
    // k_rondo.bat.
    form.JwFold = m_dir->filePath(QStringLiteral("jww")) + u'/';
    // Key setting 2 is the third letter, C: the combo box holds ^A to ^Z at indexes 0 to 25, and
    // the expected status text ends in Ctrl+C.
    form.JwCtrl = 2;
    // Drops the calls made by discovery during show, so expected call lists begin with the run
    // itself.
    m_ws->calls.clear();
}

// Writes one REM line under any name, including .pdf names, because the tests depend only on the
// file existing and on its extension; a failed open goes unchecked.
QString TestRunner::writeBatch(const QString &name) const
{
    const QString path = m_dir->filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("REM test\r\n");
    return path;
}

// Always reads the stub from the fixture's own jww folder, whatever JwFold holds; the Wine test
// maps its Windows folder back to this one.
QStringList TestRunner::stubLines() const
{
    QStringList lines;
    // A missing file reads as no lines, which the caller's comparison reports.
    static_cast<void>(TextFile::readLines(m_dir->filePath(QStringLiteral("jww/k_rondo.bat")), lines));
    return lines;
}

// Any recorded call whose name begins with sendCtrlLetter counts as a key sent, whatever the
// handle or letter.
bool TestRunner::keySent() const
{
    for (const std::string &c : m_ws->calls)
        if (c.starts_with("sendCtrlLetter"))
            return true;
    return false;
}

void TestRunner::discoveryFindsJwAndKeepsItInEditMode()
{
    TForm1 form(m_ws);
    form.show();
    QCOMPARE(form.JwNo, quintptr(7));
    // Showing the form finds Jw_cad and starts the polling timer.
    QVERIFY(form.Timer1.isActive());
    form.Data->DispMode = false;
    m_ws->windows.clear();
    form.TimerStart();
    // In edit mode, with Jw_cad's window gone, TimerStart stops the timer but keeps the last
    // handle.
    QVERIFY(!form.Timer1.isActive());
    QCOMPARE(form.JwNo, quintptr(7));
    form.Data->DispMode = true;
    form.JwWari = 0; // a hand-edited period never makes the timer spin
    // In display mode one tick with no Jw_cad window clears the handle, and a period of 0 is
    // raised to the 100 ms floor.
    form.Timer1Timer();
    QCOMPARE(form.JwNo, quintptr(0));
    QCOMPARE(form.Timer1.interval(), 100);
}

void TestRunner::registryGivesDefaultFolder_data()
{
    // Each row pairs a registry open command with the folder expected from it: everything up to
    // and including the last backslash of the program path, with any quotes removed.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("folder");
    QTest::newRow("path and quoted argument") << "D:\\cad\\Jw_win.exe \"%1\""
                                              << "D:\\cad\\";
    QTest::newRow("quoted path") << "\"D:\\cad\\Jw_win.exe\" \"%1\""
                                 << "D:\\cad\\";
    QTest::newRow("quoted path only") << "\"D:\\cad\\Jw_win.exe\""
                                      << "D:\\cad\\";
    QTest::newRow("unquoted argument") << "D:\\cad\\Jw_win.exe %1"
                                       << "D:\\cad\\";
    QTest::newRow("missing key") << ""
                                 << "";
    // With no backslash in the command there is no folder to take, so the folder stays empty.
    QTest::newRow("no separator") << "Jw_win.exe"
                                  << "";
}

void TestRunner::registryGivesDefaultFolder()
{
    QFETCH(QString, command);
    QFETCH(QString, folder);
    // The missing-key row leaves the key absent rather than storing an empty value.
    if (!command.isEmpty())
        m_ws->classesRoot[u"Jwwin.Document\\shell\\open\\command"] = command.toStdU16String();
    TForm1 form(m_ws);
    form.show();
    // The default folder is read from the registry when the form is shown.
    QCOMPARE(form.JwFold, folder);
}

void TestRunner::batchTransformWritesStubAndSendsKey()
{
    TForm1 form(m_ws);
    start(form);
    // A name with a space and an upper-case extension shows that the batch extension matches in
    // any case and that spaces reach the stub unchanged.
    const QString bat = writeBatch(QStringLiteral("a b.BAT"));
    form.RunBatFile(bat);
    QVERIFY(m_ui->messages.isEmpty());
    QCOMPARE(stubLines().size(), 11);
    QCOMPARE(stubLines().at(6), QStringLiteral("REM  #h/") + bat);
    // Order matters: map the path, confirm the window, restore it, bring it forward, send the key,
    // then enumerate windows as discovery starts again.
    const std::vector<std::string> expected = {"toJwPath(" + bat.toStdString() + ",7)",
                                               "isWindow(7)",
                                               "showWindow(7,normal)",
                                               "makeForeground(7)",
                                               "sendCtrlLetter(7,2)",
                                               "topLevelWindows()"};
    QCOMPARE(m_ws->calls, expected);
    QVERIFY(form.Timer1.isActive());
    // Without JwCh2 the main window stays as it was.
    QVERIFY(!form.isMinimized());
    // The user sees what went to Jw_cad with which key.
    QCOMPARE(form.StatusBar1->currentMessage(), QStringLiteral("a b.BAT を Jw_cad に送りました（Ctrl+C）"));
}

void TestRunner::maximiseAndMinimiseSettings()
{
    TForm1 form(m_ws);
    start(form);
    // JwCh1 shows Jw_cad maximised and JwCh2 minimises the main window after the run; 25 is the
    // last letter, Z.
    form.JwCh1 = true;
    form.JwCh2 = true;
    form.JwCtrl = 25;
    form.RunBatFile(writeBatch(QStringLiteral("z.bat")));
    QVERIFY(std::ranges::find(m_ws->calls, "showWindow(7,maximised)") != m_ws->calls.end());
    QVERIFY(std::ranges::find(m_ws->calls, "sendCtrlLetter(7,25)") != m_ws->calls.end());
    QVERIFY(form.isMinimized());
}

void TestRunner::refusals_data()
{
    // "" none; "bat" an existing batch file; "write:" followed by the name of a batch file written first;
    // anything else as given. "%path" in the message stands for the path run.
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("folderSet");
    QTest::addColumn<bool>("jwRunning");
    QTest::addColumn<QString>("message");
    QTest::newRow("folder not set") << "bat" << false << true
                                    << "設定にて、Jw_cad インストールフォルダを設定して下さい。";
    QTest::newRow("jw not running") << "bat" << true << false
                                    << "Jw_cad が実行されていません。\nJw_cad を実行して下さい。";
    QTest::newRow("batch missing") << "missing.bat" << true << true
                                   << "メニュー登録されたバッチファイルが存在しません。";
    // Appending a line break and a second REM line to an existing path leaves a path that names no
    // file, so it is refused as missing before any stub is written.
    QTest::newRow("batch path with line break")
        << "bat\r\nREM  #h/C:\\other.bat" << true << true << "メニュー登録されたバッチファイルが存在しません。";
    QTest::newRow("batch path the stub cannot hold")
        << "write:M\u00FCller.bat" << true << true
        << "バッチファイルのパスに Jw_cad へ渡せない文字「\u00FC」があるため、実行できません。\n%path";
    // Written as code page 932 the yen sign would be a backslash: Jw_cad would look in a folder "価格".
    QTest::newRow("batch path with a look-alike")
        << "write:価格\u00A5100.bat" << true << true
        << "バッチファイルのパスに Jw_cad へ渡せない文字「\u00A5」があるため、実行できません。\n%path";
    // An empty path means no file was registered for the menu item.
    QTest::newRow("not registered") << "" << true << true << "メニューにファイルが登録されていません。";
    QTest::newRow("other file missing") << "missing.pdf" << true << true
                                        << "メニュー登録されたファイルが存在しません。";
}

void TestRunner::refusals()
{
    QFETCH(QString, file);
    QFETCH(bool, folderSet);
    QFETCH(bool, jwRunning);
    QFETCH(QString, message);
    TForm1 form(m_ws);
    start(form);
    if (!folderSet)
        form.JwFold.clear();
    if (!jwRunning)
        form.JwNo = 0;
    QString path = file;
    // A "bat" cell writes ok.bat and appends the rest of the cell, so a cell of "bat" alone gives
    // a plain existing batch file.
    if (file.startsWith(QStringLiteral("bat")))
        path = writeBatch(QStringLiteral("ok.bat")) + file.mid(3);
    else if (file.startsWith(QStringLiteral("write:")))
        path = writeBatch(file.mid(6));
    else if (!file.isEmpty())
        path = m_dir->filePath(file);
    form.RunBatFile(path);
    // Exactly one message, with %path replaced by the path that was run.
    QCOMPARE(m_ui->messages, QStringList{message.replace(QStringLiteral("%path"), path)});
    // Every refusal sends no key, writes no stub and leaves the timer running.
    QVERIFY(!keySent());
    QVERIFY(stubLines().isEmpty());
    QVERIFY(form.Timer1.isActive());
}

void TestRunner::otherFileOpensWithShell()
{
    TForm1 form(m_ws);
    start(form);
    // Any existing file that is not a batch file goes to the shell, so the first recorded call is
    // shellOpen and no stub is written.
    const QString pdf = writeBatch(QStringLiteral("手順.pdf"));
    form.RunBatFile(pdf);
    QVERIFY(m_ui->messages.isEmpty());
    QCOMPARE(m_ws->calls.at(0), "shellOpen(" + pdf.toStdString() + ")");
    QVERIFY(stubLines().isEmpty());
    QVERIFY(form.Timer1.isActive());
}

void TestRunner::otherFileWithoutOpenerIsReported()
{
    TForm1 form(m_ws);
    start(form);
    m_ws->shellOpens = false;
    const QString pdf = writeBatch(QStringLiteral("手順.pdf"));
    // ignoreMessage hides the expected warning and fails the test if it is never logged.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("no program opens ") + pdf));
    form.RunBatFile(pdf);
    QCOMPARE(form.StatusBar1->currentMessage(), QStringLiteral("ファイルを開くプログラムが見つかりません：") + pdf);
    QVERIFY(form.Timer1.isActive());
}

void TestRunner::stubThatCannotBeWrittenStopsTheRun()
{
    TForm1 form(m_ws);
    start(form);
    form.JwCh2 = true;
    // Jw_cad's folder, where a folder stands in the stub's place.
    form.JwFold = m_dir->filePath(QStringLiteral("blocked/"));
    // A folder named k_rondo.bat stands where the stub would go, while Jw_win.exe beside it lets
    // the folder check pass.
    QVERIFY(QDir().mkpath(form.JwFold + QStringLiteral("k_rondo.bat")));
    QFile program(form.JwFold + QStringLiteral("Jw_win.exe"));
    QVERIFY(program.open(QIODevice::WriteOnly));
    form.RunBatFile(writeBatch(QStringLiteral("a.bat")));
    QCOMPARE(m_ui->messages.size(), 1);
    QVERIFY(m_ui->messages.at(0).contains(QStringLiteral("k_rondo.bat を作成できません。")));
    // The path is mapped before the write fails; nothing after it runs, so no window is touched.
    const std::vector<std::string> onlyPathMapping = {"toJwPath(" + (m_dir->filePath("a.bat")).toStdString() + ",7)"};
    QCOMPARE(m_ws->calls, onlyPathMapping);
    // Even with JwCh2 set, a failed write neither minimises the form nor restarts the timer.
    QVERIFY(!form.isMinimized());
    QVERIFY(!form.Timer1.isActive());
}

// A press with a Jw_cad folder that holds no Jw_win.exe writes nothing there and sends nothing.
void TestRunner::folderWithoutJwProgramIsRefused()
{
    TForm1 form(m_ws);
    start(form);
    form.JwFold = m_dir->filePath(QStringLiteral("windows/"));
    // The folder exists but is empty, so only the missing program stops the run.
    QVERIFY(QDir().mkpath(form.JwFold));
    form.RunBatFile(writeBatch(QStringLiteral("a.bat")));
    QCOMPARE(m_ui->messages, QStringList{QStringLiteral("Jw_cad のフォルダ「%1」に Jw_win.exe がありません。\n設定の"
                                                        "「Jw_cadインストールフォルダ：」を確かめて下さい。")
                                             .arg(form.JwFold)});
    QVERIFY(!QFileInfo::exists(form.JwFold + QStringLiteral("k_rondo.bat")));
    QVERIFY(!keySent());
    QVERIFY(form.Timer1.isActive());
}

void TestRunner::closedJwWindowGetsStubButNoKey()
{
    TForm1 form(m_ws);
    start(form);
    form.JwCh2 = true;
    // With the window gone the stub is still written and JwCh2 still minimises the form, but no
    // key goes out.
    m_ws->windows.clear();
    form.RunBatFile(writeBatch(QStringLiteral("a.bat")));
    QVERIFY(m_ui->messages.isEmpty());
    QCOMPARE(stubLines().size(), 11);
    QVERIFY(!keySent());
    QVERIFY(form.isMinimized());
}

void TestRunner::keyNotSentIsReported_data()
{
    QTest::addColumn<bool>("windowOpen");
    QTest::addColumn<bool>("activates");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("reason");
    QTest::newRow("closed") << false << true << 2
                            << "Jw_cad のウィンドウが閉じられたため、キー操作を送りませんでした。";
    QTest::newRow("not activated") << true << false << 2
                                   << "Jw_cad を前面に出せなかったため、キー操作を送りませんでした。";
    // 99 is outside the 0 to 25 range of key settings.
    QTest::newRow("bad key setting") << true << true << 99 << "キー設定が正しくないため、キー操作を送りませんでした。";
    QTest::newRow("sent") << true << true << 2 << "a.bat を Jw_cad に送りました（Ctrl+C）";
}

void TestRunner::keyNotSentIsReported()
{
    QFETCH(bool, windowOpen);
    QFETCH(bool, activates);
    QFETCH(int, key);
    QFETCH(QString, reason);
    TForm1 form(m_ws);
    start(form);
    // A previous message is set first, so each row passes only if the run replaces it with its own
    // reason.
    form.StatusBar1->showMessage(QStringLiteral("前の表示"));
    form.JwCtrl = key;
    m_ws->foregroundSucceeds = activates;
    if (!windowOpen)
        m_ws->windows.clear();
    form.RunBatFile(writeBatch(QStringLiteral("a.bat")));
    QCOMPARE(form.StatusBar1->currentMessage(), reason);
    // Each outcome is reported in the status bar only, never in a message box.
    QVERIFY(m_ui->messages.isEmpty());
}

void TestRunner::wineFormsOfPaths()
{
    TForm1 form(m_ws);
    start(form);
    const QString bat = writeBatch(QStringLiteral("線.bat"));
    const QString stub = m_dir->filePath(QStringLiteral("jww/k_rondo.bat"));
    // jwToHost gives, for each Windows-form path Jw_cad sees, the host path where the file really
    // lies.
    m_ws->jwToHost[u"C:\\外部\\線.bat"] = bat.toStdU16String();
    m_ws->jwToHost[u"C:\\jww\\k_rondo.bat"] = stub.toStdU16String();
    m_ws->jwToHost[u"C:\\jww\\"] = m_dir->filePath(QStringLiteral("jww")).toStdU16String();
    // JwFold is held in Windows form, so the form must map it to a host path to find the program
    // and write the stub.
    form.JwFold = QStringLiteral("C:\\jww\\");
    form.RunBatFile(QStringLiteral("C:\\外部\\線.bat"));
    QVERIFY(m_ui->messages.isEmpty());
    // A registered Windows path reaches the stub exactly as given.
    QCOMPARE(stubLines().at(6), QStringLiteral("REM  #h/C:\\外部\\線.bat"));
    QVERIFY(keySent());
    m_ws->calls.clear();
    form.RunBatFile(bat); // a registered Unix path is named to Jw_cad in its Windows form
    QCOMPARE(stubLines().at(6), QStringLiteral("REM  #h/C:\\外部\\線.bat"));
}

namespace {
template <class T> T *child(QWidget *w, const char *name)
{
    return w->findChild<T *>(QString::fromLatin1(name));
}
} // namespace

void TestRunner::settingsCommandCopiesBackOnOk()
{
    TForm1 form(m_ws);
    form.show();
    // The driver stands in for the modal run: it acts on the dialog and returns its result as exec
    // would.
    m_ui->dialogDriver = [](QDialog *d) {
        auto *f = static_cast<TForm7 *>(d);
        f->FormShow();
        f->ComboBox1->setCurrentIndex(3);
        f->Edit1->setText(QStringLiteral("1500"));
        f->CheckBox1->setChecked(true);
        f->CheckBox3->setChecked(true);
        f->CheckBox4->setChecked(true);
        f->Edit3->setText(QStringLiteral("200"));
        // RadioItem2 is expected to come back as JwSw1 == 2.
        f->RadioItem2->setChecked(true);
        f->Edit2->setText(QStringLiteral("E:\\jww"));
        // The folder holds no Jw_win.exe: the first answer keeps the dialog open, the second keeps the folder.
        f->Button1Click();
        // Returns at once if the first click already accepted the dialog.
        if (f->result() == QDialog::Accepted)
            return int(QDialog::Accepted);
        f->Button1Click();
        return f->result();
    };
    // Confirmation answers are taken in order: the first refuses, the second accepts.
    m_ui->confirmAnswers.enqueue(false);
    m_ui->confirmAnswers.enqueue(true);
    form.MnuSetClick();
    // Both clicks asked the same question, once each.
    QCOMPARE(m_ui->confirmations,
             QStringList(2, QStringLiteral("Jw_cad のフォルダ「E:\\jww」には Jw_win.exe がありません。\n"
                                           "このフォルダのままでよろしいですか？")));
    QCOMPARE(m_ui->modalShown, QStringList{QStringLiteral("Form7")});
    QCOMPARE(form.JwCtrl, 3);
    QCOMPARE(form.JwWari, 1500);
    // CheckBox2 was never touched, so JwCh2 keeps its default of false.
    QVERIFY(form.JwCh1 && !form.JwCh2 && form.JwCh3 && form.JwCh4);
    QCOMPARE(form.JwSw1, 2);
    QCOMPARE(form.JwTran, 200);
    // The folder is copied back as typed, with no separator added.
    QCOMPARE(form.JwFold, QStringLiteral("E:\\jww"));
    QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
    // The opacity setting of 200 maps to a window opacity of 200/255.
    QCOMPARE(qRound(form.windowOpacity() * 255), 200);
    // The timer period follows the new setting of 1500 ms.
    QCOMPARE(form.Timer1.interval(), 1500);

    // With stay-on-top in force the main window is a normal window while the dialog is shown.
    bool onTopWhileShown = true;
    m_ui->dialogDriver = [&form, &onTopWhileShown](QDialog *d) {
        onTopWhileShown = form.windowFlags() & Qt::WindowStaysOnTopHint;
        auto *f = static_cast<TForm7 *>(d);
        f->FormShow();
        f->CheckBox3->setChecked(false);
        f->Button1Click();
        return f->result();
    };
    // E:\jww still has no Jw_win.exe, so OK asks once more; one accepting answer lets it close.
    m_ui->confirmAnswers.enqueue(true);
    form.MnuSetClick();
    QVERIFY(!onTopWhileShown);
    QVERIFY(!(form.windowFlags() & Qt::WindowStaysOnTopHint));
    // Changing window flags can hide a widget; the form must still be visible afterwards.
    QVERIFY(form.isVisible());
}

void TestRunner::settingsCommandCancelChangesNothing()
{
    // The form is not started, so JwCtrl, JwCh3 and JwFold hold what show set, and no registry key
    // gives an empty folder.
    TForm1 form(m_ws);
    form.show();
    m_ui->dialogDriver = [](QDialog *d) {
        auto *f = static_cast<TForm7 *>(d);
        f->FormShow();
        f->ComboBox1->setCurrentIndex(5);
        f->CheckBox3->setChecked(true);
        f->Edit2->setText(QStringLiteral("X:\\"));
        // Button2 cancels, so nothing set in the dialog reaches the form.
        f->Button2Click();
        return f->result();
    };
    form.MnuSetClick();
    QCOMPARE(form.JwCtrl, 0);
    QVERIFY(!form.JwCh3);
    QVERIFY(form.JwFold.isEmpty());
    QVERIFY(!(form.windowFlags() & Qt::WindowStaysOnTopHint));
}

// The import rule's title stays inside its frame, and the frame inside the dialog, whatever the font.
void TestRunner::settingsDialogGroupHoldsItsTitle()
{
    TForm7 f;
    // The frame is at least as wide as its minimum size hint, which allows for its title.
    QVERIFY(f.RadioGroup1->width() >= f.RadioGroup1->minimumSizeHint().width());
    QVERIFY(f.rect().contains(f.RadioGroup1->geometry()));
    QVERIFY(f.rect().contains(f.Button2->geometry()));
}

void TestRunner::settingsDialogLimits()
{
    TForm7 f;
    // Each value is outside its range, so FormShow falls back to index 0, 128 and RadioItem0.
    f.P_CTRL = 30;
    f.P_TRAN = 300;
    f.P_SW1 = 5;
    f.FormShow();
    QCOMPARE(f.ComboBox1->count(), 26);
    QCOMPARE(f.ComboBox1->itemText(25), QStringLiteral("^Z"));
    QCOMPARE(f.ComboBox1->currentIndex(), 0);
    QCOMPARE(f.Edit3->text(), QStringLiteral("128"));
    QVERIFY(f.RadioItem0->isChecked());
    // Typed period and stored period: 50 is raised to the 100 floor, text that is not a number or
    // is empty gives 100, and 99999 is kept.
    const QList<QPair<QString, int>> periods = {{"50", 100}, {"abc", 100}, {"99999", 99999}, {"", 100}};
    for (const auto &[typed, stored] : periods) {
        f.Edit1->setText(typed);
        f.Button1Click();
        QCOMPARE(f.P_WARI, stored);
        QVERIFY(f.OKflag);
    }
    // The out-of-range key setting, shown as index 0, is stored back as 0.
    QCOMPARE(f.P_CTRL, 0);
    // Five characters cap the period at 99999.
    QCOMPARE(f.Edit1->maxLength(), 5);
    f.Edit3->setText(QStringLiteral("300"));
    f.Button1Click();
    // Opacity is clamped to the range 16 to 255: 300 gives 255 and 3 gives 16.
    QCOMPARE(f.P_TRAN, 255);
    f.Edit3->setText(QStringLiteral("3"));
    f.Button1Click();
    QCOMPARE(f.P_TRAN, 16);
}

void TestRunner::settingsDialogOpacityPreview()
{
    TForm7 f;
    f.P_CH4 = true;
    f.P_TRAN = 100;
    f.FormShow();
    // With P_CH4 on, FormShow previews the stored opacity at once.
    QCOMPARE(f.AlphaBlendValue, 100);
    QCOMPARE(f.ScrollBar1->value(), 100);
    f.Edit3->setText(QStringLiteral("300"));
    f.Edit3Exit();
    QCOMPARE(f.AlphaBlendValue, 44);
    QCOMPARE(f.ScrollBar1->value(), 255);
    // Leaving the field clamps the scroll bar and the up-down to 255.
    QCOMPARE(f.UpDown1->position(), 255);

    f.ScrollBar1->setValue(40); // the scroll bar moves the number only, not the preview
    QCOMPARE(f.Edit3->text(), QStringLiteral("40"));
    QCOMPARE(f.AlphaBlendValue, 44);

    f.Edit3->setText(QStringLiteral("90"));
    f.UpDown1->step(1); // a click previews the number held before it, then steps
    QCOMPARE(f.AlphaBlendValue, 90);
    QCOMPARE(f.Edit3->text(), QStringLiteral("91"));
}

void TestRunner::settingsDialogBrowse()
{
    TForm7 f;
    f.P_FOLD = QStringLiteral("C:\\old\\");
    f.FormShow();
    // One queued answer; a second click finds the queue empty and is treated as cancelled.
    m_ui->fileAnswers.enqueue(QStringLiteral("D:\\cad\\Jw_win.exe"));
    f.Button3Click();
    // The folder is the chosen path up to and including its last backslash.
    QCOMPARE(f.Edit2->text(), QStringLiteral("D:\\cad\\"));
    const FileDialogRequest &r = m_ui->fileRequests.at(0);
    QCOMPARE(r.title, QStringLiteral("Jw_cad インストールフォルダの設定"));
    QCOMPARE(r.filter, QStringLiteral("Jw_cad(*.exe)|*.exe"));
    // The browse dialog opens in the folder set before and suggests Jw_win.exe.
    QCOMPARE(r.directory, QStringLiteral("C:\\old\\"));
    QCOMPARE(r.fileName, QStringLiteral("Jw_win.exe"));
    f.Button3Click(); // cancelled
    QCOMPARE(f.Edit2->text(), QStringLiteral("D:\\cad\\"));
}

// The note under the folder looks for Jw_win.exe (in any case) in the host form of the folder as typed.
void TestRunner::settingsDialogSaysWhenTheFolderHoldsNoJwCad()
{
    // The program name is written in upper case, so finding it proves the check ignores case.
    QVERIFY(QDir().mkpath(m_fixture->dir.filePath(QStringLiteral("jww"))));
    QFile program(m_fixture->dir.filePath(QStringLiteral("jww/JW_WIN.EXE")));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.close();
    m_ws->jwToHost[u"C:\\jww\\"] = m_fixture->dir.filePath(QStringLiteral("jww")).toStdU16String();
    TForm1 form(m_ws);
    form.show();
    QStringList notes;
    m_ui->dialogDriver = [&notes](QDialog *d) {
        auto *f = static_cast<TForm7 *>(d);
        f->FormShow();
        // The note is read right after each change of text, so it must update as the folder is
        // typed.
        for (const char *folder : {"", "C:\\jww\\", "C:\\nothing\\"}) {
            f->Edit2->setText(QString::fromLatin1(folder));
            notes.append(f->JwFoldNote->text());
        }
        // Rejecting leaves the form's settings untouched.
        return int(QDialog::Rejected);
    };
    form.MnuSetClick();
    QCOMPARE(notes.size(), 3);
    QVERIFY2(notes.at(0) == QStringLiteral("Jw_cad のフォルダを「参照」で選んで下さい。"), qPrintable(notes.at(0)));
    QCOMPARE(notes.at(1), QString());
    QVERIFY2(notes.at(2) == QStringLiteral("このフォルダには Jw_win.exe がありません。"), qPrintable(notes.at(2)));
}

// Builds the application object and runs each private slot, with init before it and cleanup after
// it.
QTEST_MAIN(TestRunner)
#include "tst_runner.moc"

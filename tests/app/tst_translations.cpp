// Tests that the standard dialogs speak Japanese whatever the system locale (the test runs under C.UTF-8).
#include "app/Translations.h"
#include "support/Patience.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void messageBoxButtons_data();
    void messageBoxButtons();
    void fileDialog_data();
    void fileDialog();
    void colourDialog();
    void fileListTypes();
};

void TestTranslations::initTestCase()
{
    // Qt Test runs no other test function when initTestCase fails, so a failed install stops the
    // run here instead of letting every later comparison fail against untranslated texts.
    QVERIFY(installJapaneseTranslations(*QCoreApplication::instance()));
}

void TestTranslations::messageBoxButtons_data()
{
    // Each row pairs a message-box button kind, carried as an int, with the label it should show.
    // The "ok" row expects the same letters as in English, so it checks that the translation
    // leaves that label unchanged.
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("yes") << int(QMessageBox::Yes) << QStringLiteral("はい(&Y)");
    QTest::newRow("no") << int(QMessageBox::No) << QStringLiteral("いいえ(&N)");
    QTest::newRow("ok") << int(QMessageBox::Ok) << QStringLiteral("OK");
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << QStringLiteral("キャンセル");
}

void TestTranslations::messageBoxButtons()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    // The box is built with the one button under test, so the button() lookup below finds it. A
    // kind the box lacks would give a null button, and text() would be called on it.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("k-rondo"), QStringLiteral("よろしいですか？"),
                    QMessageBox::StandardButton(button));
    QCOMPARE(box.button(QMessageBox::StandardButton(button))->text(), text);
}

void TestTranslations::fileDialog_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("accept");
    QTest::addColumn<QString>("acceptText");
    QTest::newRow("open") << int(QFileDialog::AcceptOpen) << int(QDialogButtonBox::Open) << QStringLiteral("開く(&O)");
    QTest::newRow("save") << int(QFileDialog::AcceptSave) << int(QDialogButtonBox::Save) << QStringLiteral("保存(&S)");
}

void TestTranslations::fileDialog()
{
    QFETCH(int, mode);
    QFETCH(int, accept);
    QFETCH(QString, acceptText);
    QFileDialog dialog(nullptr, QStringLiteral("開く"));
    // A non-native dialog is what makes Qt build its own widgets, and the findChild lookups below
    // depend on their object names lookInLabel, fileNameLabel and buttonBox.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The accept mode picks the accept button. In the "save" row, AcceptSave is expected to put a
    // QDialogButtonBox::Save button in the box, and that is the button looked up below.
    dialog.setAcceptMode(QFileDialog::AcceptMode(mode));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"))->text(), QStringLiteral("アドレス:"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("fileNameLabel"))->text(), QStringLiteral("ファイル名(&N):"));
    auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QCOMPARE(buttons->button(QDialogButtonBox::StandardButton(accept))->text(), acceptText);
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
}

void TestTranslations::colourDialog()
{
    QColorDialog dialog;
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    QStringList labels;
    // The texts of all labels are gathered because the check needs only one label among them to
    // carry the expected text, whichever widget holds it.
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        labels.append(label->text());
    QVERIFY(labels.contains(QStringLiteral("基本カラー(&B)")));
    // With no name given, findChild returns the first QDialogButtonBox it finds among the dialog's
    // children.
    QCOMPARE(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->text(),
             QStringLiteral("キャンセル"));
}

// The type column of the file dialogs' list: folders, which Qt's own translations leave in English, and files,
// described in Japanese from the system's file type data.
void TestTranslations::fileListTypes()
{
    // The folder gets one subfolder and one file, so the model's root is expected to hold exactly
    // two rows.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QFile file(dir.filePath(QStringLiteral("a.bat")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("@echo off\r\n");
    file.close();
    QFileSystemModel model;
    // setRootPath starts gathering the folder's entries, and rows arrive later, so the count is
    // polled rather than read once.
    const QModelIndex root = model.setRootPath(dir.path());
    // QTRY_COMPARE_WITH_TIMEOUT keeps processing events and rechecking until the count is 2, and
    // fails after kPatienceMs.
    QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(root), 2, kPatienceMs);
    QCOMPARE(model.type(model.index(dir.filePath(QStringLiteral("sub")))), QStringLiteral("フォルダー"));
    const QString fileType = model.type(model.index(file.fileName()));
    // The model's description of the file must be the same as QMimeDatabase's comment for the same
    // name and bytes.
    QCOMPARE(fileType, QMimeDatabase().mimeTypeForFile(file.fileName()).comment());
    // At least one character must lie above 0x7F before the description counts as translated. A
    // plain-ASCII text such as "Batch file" fails here, and the failure message prints the type
    // that was seen.
    QVERIFY2(std::any_of(fileType.cbegin(), fileType.cend(), [](QChar c) { return c.unicode() > 0x7F; }),
             qPrintable(fileType));
}

// QTEST_MAIN creates a QApplication when the widgets module is linked, and the dialogs above need
// one.
QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"

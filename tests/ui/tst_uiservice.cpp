// Tests of the UiService's real boxes and dialogs: default buttons, lines broken between phrases, and the file
// dialogs' dates in Japanese (the test runs under C.UTF-8).
#include "support/Patience.h"
#include "ui/UiService.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

class TestUiService : public QObject
{
    Q_OBJECT
private slots:
    void linesBreakBetweenPhrases_data();
    void linesBreakBetweenPhrases();
    void confirmationDefaultsToNo();
    void messagesCarryTheIconOfTheirKind();
    void saveQuestionAnswers_data();
    void saveQuestionAnswers();
    void fileDialogDatesAreJapanese();
    void fileDialogGivesTheActivationBack();

private:
    // Runs check on the modal window once it is up (the call that shows it waits for it); a window that the
    // check left open, a failed check included, is then closed.
    static void whenModal(std::function<void(QWidget *)> check);
};

void TestUiService::whenModal(std::function<void(QWidget *)> check)
{
    QTimer::singleShot(0, [check] {
        QVERIFY(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, kPatienceMs));
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        check(modal);
        if (auto *dialog = qobject_cast<QDialog *>(modal.data()); dialog && dialog->isVisible())
            dialog->reject();
    });
}

void TestUiService::linesBreakBetweenPhrases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("columns"); // the width, in full-width characters
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("fits") << QStringLiteral("現在状態を破棄し新規状態にします。\nよろしいですか？") << 20
                          << QStringList{"現在状態を破棄し新規状態にします。", "よろしいですか？"};
    QTest::newRow("after full stop and comma")
        << QStringLiteral("この画面を閉じます。更新されていない直前の編集内容は登録されませんが、よろしいですか？")
        << 26
        << QStringList{"この画面を閉じます。", "更新されていない直前の編集内容は登録されませんが、",
                       "よろしいですか？"};
    QTest::newRow("around brackets") << QStringLiteral("作成者「山田」のデータ「寸法線」を登録しました。") << 8
                                     << QStringList{"作成者「山田」", "のデータ", "「寸法線」", "を登録しました。"};
    QTest::newRow("a run without a break is cut where it is full")
        << QStringLiteral("あいうえおかきくけこ。") << 4 << QStringList{"あいうえ", "おかきく", "けこ。"};
    QTest::newRow("carriage returns") << QStringLiteral("再入力して下さい\r\n入力範囲：1～1000") << 30
                                      << QStringList{"再入力して下さい", "入力範囲：1～1000"};
}

// No line is wider than the width, and a line ends after a punctuation mark (or before an opening bracket)
// wherever one lies within the width; only a longer run is cut where it is full.
void TestUiService::linesBreakBetweenPhrases()
{
    QFETCH(QString, text);
    QFETCH(int, columns);
    QFETCH(QStringList, lines);
    const QFontMetrics metrics(QApplication::font());
    const int width = metrics.horizontalAdvance(QStringLiteral("あ").repeated(columns));
    const QStringList broken = breakBetweenPhrases(text, metrics, width).split(u'\n');
    for (const QString &line : broken)
        QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(line));
    QCOMPARE(broken, lines);
}

void TestUiService::confirmationDefaultsToNo()
{
    QtUi ui;
    whenModal([](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
        QTest::keyClick(box, Qt::Key_Return);
    });
    QVERIFY(!ui.confirm(QStringLiteral("No: 2 行を削除します。よろしいですか？")));
}

// A refusal or failure shows the warning icon, a report of what happened the information icon.
void TestUiService::messagesCarryTheIconOfTheirKind()
{
    QtUi ui;
    QMessageBox::Icon shown = QMessageBox::NoIcon;
    const auto look = [&shown](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        shown = box->icon();
    };
    whenModal(look);
    ui.message(QStringLiteral("外部変形が選択されていません。"));
    QCOMPARE(shown, QMessageBox::Warning);
    whenModal(look);
    ui.inform(QStringLiteral("外部変形 3 件、作成者 1 件、タグ 2 件を、番号もそのままにコピーしました。"));
    QCOMPARE(shown, QMessageBox::Information);
}

void TestUiService::saveQuestionAnswers_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("answer");
    QTest::newRow("yes saves") << int(QMessageBox::Yes) << int(UiService::SaveAnswer::Save);
    QTest::newRow("no discards") << int(QMessageBox::No) << int(UiService::SaveAnswer::Discard);
    QTest::newRow("cancel stays") << int(QMessageBox::Cancel) << int(UiService::SaveAnswer::Cancel);
}

void TestUiService::saveQuestionAnswers()
{
    QFETCH(int, button);
    QFETCH(int, answer);
    QtUi ui;
    whenModal([button](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("メニューは変更されています。\n保存しますか？"));
        box->button(QMessageBox::StandardButton(button))->click();
    });
    QCOMPARE(int(ui.askSave(QStringLiteral("メニューは変更されています。\n保存しますか？"))), answer);
}

// On a system without a Japanese locale the dialog's list still dates files as a Japanese system does.
void TestUiService::fileDialogDatesAreJapanese()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("a.krd")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("0\r\n");
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7)), QFileDevice::FileModificationTime));
    file.close();
    QtUi ui;
    QString shown;
    whenModal([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        auto *list = dialog->findChild<QAbstractItemView *>(QStringLiteral("treeView"));
        QVERIFY(list);
        const auto dateOf = [list] {
            const QModelIndexList found =
                list->model()->match(list->model()->index(0, 0, list->rootIndex()), Qt::DisplayRole,
                                     QStringLiteral("a.krd"), 1, Qt::MatchExactly);
            return found.isEmpty() ? QString() : found.first().siblingAtColumn(3).data().toString();
        };
        QVERIFY(QTest::qWaitFor([&] { return !dateOf().isEmpty(); }, kPatienceMs));
        shown = dateOf();
        dialog->reject();
    });
    const FileDialogRequest request{
        QStringLiteral("開く"), QStringLiteral("メニューファイル(*.krd)|*.krd"), QStringLiteral("krd"), dir.path(), {}};
    QVERIFY(ui.openFile(nullptr, request).isEmpty());
    QCOMPARE(shown, QStringLiteral("2024/03/05 14:07"));
}

// A file dialog that leaves another window active when it closes (as Wine's does) still hands the activation
// back to the window that opened it, so that window's access keys work at once.
void TestUiService::fileDialogGivesTheActivationBack()
{
    QWidget opener;
    QWidget other;
    opener.show();
    other.show();
    opener.activateWindow();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &opener, kPatienceMs);
    QtUi ui;
    for (const bool save : {false, true}) {
        whenModal([&](QWidget *dialog) {
            static_cast<QDialog *>(dialog)->reject();
            other.activateWindow();
        });
        const FileDialogRequest request{QStringLiteral("ファイル"),
                                        QStringLiteral("メニューファイル(*.krd)|*.krd"),
                                        QStringLiteral("krd"),
                                        QDir::tempPath(),
                                        {}};
        QVERIFY(save ? ui.saveFile(&opener, request).isEmpty() : ui.openFile(&opener, request).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &opener, kPatienceMs);
    }
}

QTEST_MAIN(TestUiService)
#include "tst_uiservice.moc"

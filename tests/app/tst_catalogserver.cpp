// Tests of the catalog on a server, as the main window uses it: the [DB] section of the settings file, a start
// without the server, and the settings dialog's connection test. They run against the throwaway cluster.
#include "app/TForm1.h"
#include "app/TForm7.h"
#include "catalog/Catalog.h"
#include "catalogui/TForm4.h"
#include "common/LogFile.h"
#include "document/TFormData.h"
#include "support/FakeUi.h"
#include "support/TestEngine.h"

#include <QFile>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

class TestCatalogServer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void settingsNameTheServerAndTheLauncherUsesIt();
    void launcherRunsOnWithoutTheServer();
    void unknownDriverUsesTheFileSaysSoAndKeepsTheSection();
    void settingsDialogTestsTheConnection_data();
    void settingsDialogTestsTheConnection();
    void theLogHoldsNoPassword();
    void connectionTestSaysWhatIsWrongWithTheHost_data();
    void connectionTestSaysWhatIsWrongWithTheHost();

private:
    void writeIni(const CatalogServer &server) const;
    QByteArray readIni() const;
    QTemporaryDir *m_dir = nullptr;
    CatalogServer m_server;
};

void TestCatalogServer::init()
{
    TestEngine::reset();
    m_server = Catalog::server();
    Catalog::useServer({});
    m_dir = new QTemporaryDir;
    qputenv("KRONDO_DATA_DIR", m_dir->path().toLocal8Bit());
}

void TestCatalogServer::cleanup()
{
    delete m_dir;
    Catalog::useServer({});
}

void TestCatalogServer::writeIni(const CatalogServer &server) const
{
    QFile f(m_dir->filePath(QStringLiteral("tst_catalogserver.ini")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral(
                "[Set]\r\nJwwWari=700\r\n[DB]\r\nDriver=QPSQL\r\nHost=%1\r\nPort=%2\r\nDatabase=%3\r\nUser=%4\r\n")
                .arg(server.host)
                .arg(server.port)
                .arg(server.database, server.user)
                .toUtf8());
}

QByteArray TestCatalogServer::readIni() const
{
    QFile f(m_dir->filePath(QStringLiteral("tst_catalogserver.ini")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestCatalogServer::settingsNameTheServerAndTheLauncherUsesIt()
{
    FakeUi ui;
    writeIni(m_server);
    {
        TForm1 form;
        form.show();
        QVERIFY(ui.messages.isEmpty());
        QVERIFY(form.Data != nullptr);
        QCOMPARE(form.DbServer, m_server);
        QCOMPARE(form.catalog().engine(), Catalog::Engine::Postgres);
        // The tables were made on the server, and what another seat registers is read from there.
        Catalog other(QStringLiteral("other seat"));
        QVERIFY(other.open(QString()));
        QVERIFY(other.exec(Catalog::insertGaihen(1, {QStringLiteral("寸法"), QStringLiteral("C:\\jww\\a.bat")})));
        QCOMPARE(form.catalog().gaihenBat(1).value(), QStringLiteral("C:\\jww\\a.bat"));
    }
    const QByteArray ini = readIni();
    QVERIFY(ini.contains("[DB]\r\nDriver=QPSQL\r\nHost=" + m_server.host.toUtf8() +
                         "\r\nPort=" + QByteArray::number(m_server.port) +
                         "\r\nDatabase=" + m_server.database.toUtf8() + "\r\nUser=" + m_server.user.toUtf8() + "\r\n"));
    QVERIFY(!ini.contains("Password"));
}

// A typing error in Driver: the start says in the status bar which catalog is used and why, and the user's [DB]
// section is written back as it was.
void TestCatalogServer::unknownDriverUsesTheFileSaysSoAndKeepsTheSection()
{
    FakeUi ui;
    const QByteArray section =
        "[DB]\r\nDriver=QPSQLL\r\nHost=db.example\r\nPort=6543\r\nDatabase=catalog\r\nUser=sato\r\n";
    {
        QFile f(m_dir->filePath(QStringLiteral("tst_catalogserver.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Set]\r\nJwwWari=700\r\n" + section);
    }
    {
        TForm1 form;
        form.show();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(form.catalog().engine(), Catalog::Engine::Sqlite);
        QCOMPARE(form.StatusBar1->currentMessage(),
                 QStringLiteral("設定ファイルの [DB] の Driver「QPSQLL」は使えないため、カタログのファイル ") +
                     form.DBFile + QStringLiteral(" を使っています。"));
    }
    QVERIFY(readIni().contains(section));
}

void TestCatalogServer::launcherRunsOnWithoutTheServer()
{
    FakeUi ui;
    CatalogServer nowhere = m_server;
    nowhere.port = 1;
    writeIni(nowhere);
    TForm1 form;
    form.show();
    const QString unreachable = QStringLiteral(
        "データベースサーバーが応答しません。ホスト名とポート番号、サーバーが動いているかを確認して下さい。");
    QCOMPARE(ui.messages,
             QStringList{QStringLiteral("カタログのデータベースサーバー（") + nowhere.describe() +
                         QStringLiteral("）を利用できません。\r\n") + unreachable +
                         QStringLiteral("\r\nメニューはそのまま使えます。外部変形の実行とカタログの画面は、"
                                        "サーバーに接続できるようになると使えます。")});
    QVERIFY(form.isVisible());
    QVERIFY(form.Data != nullptr);
    QVERIFY(form.Timer1.isActive());

    // A catalog window says why it cannot open and closes.
    ui.messages.clear();
    ui.dialogDriver = [](QDialog *dialog) {
        dialog->show();
        return QDialog::Rejected;
    };
    form.MnuDataGhenClick();
    QCOMPARE(ui.messages, QStringList{QStringLiteral("外部変形データを読み込めませんでした。") + unreachable});
    QTRY_VERIFY(!form.Windows.Form4->isVisible());

    // A transform pressed in display mode says why it cannot run, not that it has no file.
    ui.messages.clear();
    form.RunTransform(1);
    QCOMPARE(ui.messages, QStringList{QStringLiteral("外部変形データを読み込めませんでした。") + unreachable});

    // Once the settings name a server that answers, the catalog is there.
    ui.messages.clear();
    form.useCatalogServer(m_server);
    QVERIFY(ui.messages.isEmpty());
    QVERIFY(form.catalog().isOpen());
    QCOMPARE(form.catalog().engine(), Catalog::Engine::Postgres);
}

void TestCatalogServer::settingsDialogTestsTheConnection_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<bool>("tables");
    QTest::addColumn<QString>("result");
    QTest::newRow("catalog there") << QString() << true << QStringLiteral("接続できました。カタログの表があります。");
    QTest::newRow("no tables yet") << QString() << false
                                   << QStringLiteral(
                                          "接続できました。カタログの表はまだありません（ＯＫで設定すると作ります）。");
    QTest::newRow("no such database") << QStringLiteral("nosuch") << false
                                      << QStringLiteral("接続できませんでした。データベースサーバーに指定のデータベー"
                                                        "スがありません。");
}

void TestCatalogServer::settingsDialogTestsTheConnection()
{
    QFETCH(QString, database);
    QFETCH(bool, tables);
    QFETCH(QString, result);
    if (tables) {
        Catalog made(QStringLiteral("made"));
        Catalog::useServer(m_server);
        QVERIFY(made.openForUse(QString()));
        Catalog::useServer({});
    }
    TForm7 dialog;
    dialog.P_DB = m_server;
    dialog.show();
    QCOMPARE(dialog.DbDriver->currentIndex(), 1);
    QVERIFY(dialog.DbHost->isEnabled());
    if (!database.isEmpty())
        dialog.DbName->setText(database);
    dialog.DbTest->click();
    QCOMPARE(dialog.DbResult->text(), result);
    dialog.Button1->click();
    QVERIFY(dialog.OKflag);
    CatalogServer typed = m_server;
    if (!database.isEmpty())
        typed.database = database;
    QCOMPARE(dialog.P_DB, typed);

    // Back to the file: the server's fields stay as typed and are no longer editable.
    dialog.show();
    dialog.DbDriver->setCurrentIndex(0);
    QVERIFY(!dialog.DbHost->isEnabled());
    dialog.Button1->click();
    QVERIFY(!dialog.P_DB.isServer());
}

// A refused login and a good one both leave log lines, and neither the wrong nor the right password is in them.
void TestCatalogServer::theLogHoldsNoPassword()
{
    FakeUi ui;
    LogFile log(m_dir->filePath(QStringLiteral("k-rondo.log")), 1 << 20, 2);
    QVERIFY(log.open());
    LogFile::install(&log);
    writeIni(m_server);
    const QByteArray password = qgetenv("PGPASSWORD");
    qputenv("PGPASSWORD", "wrong-secret-4711");
    {
        TForm1 form;
        form.show();
        QCOMPARE(ui.messages.size(), 1);
    }
    if (password.isEmpty())
        qunsetenv("PGPASSWORD");
    else
        qputenv("PGPASSWORD", password);
    {
        TForm1 form;
        form.show();
        QCOMPARE(form.catalog().engine(), Catalog::Engine::Postgres);
    }
    QFile f(log.path());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QVERIFY2(text.contains("krondo.catalog: catalog server"), text.constData());
    QVERIFY(!text.contains("wrong-secret-4711"));
    QVERIFY(!text.contains("krondo-test"));
}

void TestCatalogServer::connectionTestSaysWhatIsWrongWithTheHost_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("result");
    QTest::newRow("no host") << QStringLiteral("  ")
                             << QStringLiteral("接続できませんでした。ホスト名が入力されていません。");
    // ".invalid" is reserved: no name service knows a host under it.
    QTest::newRow("unknown host") << QStringLiteral("no-such-host.invalid")
                                  << QStringLiteral(
                                         "接続できませんでした。ホスト名「no-such-host.invalid」が見つかりません。"
                                         "ホスト名を確認して下さい。");
}

void TestCatalogServer::connectionTestSaysWhatIsWrongWithTheHost()
{
    QFETCH(QString, host);
    QFETCH(QString, result);
    TForm7 dialog;
    dialog.P_DB = m_server;
    dialog.show();
    dialog.DbHost->setText(host);
    dialog.DbTest->click();
    QCOMPARE(dialog.DbResult->text(), result);
}

QTEST_MAIN(TestCatalogServer)
#include "tst_catalogserver.moc"

// Tests of the catalog on a server, as the main window uses it: the [DB] section of the settings file, a start
// without the server, and the settings dialog's connection test. They run against the throwaway cluster.
#include "app/PasswordStore.h"
#include "app/TForm1.h"
#include "app/TForm7.h"
#include "catalog/Catalog.h"
#include "catalog/CatalogTransfer.h"
#include "catalogui/TForm4.h"
#include "common/LogFile.h"
#include "document/TFormData.h"
#include "support/FakeUi.h"
#include "support/Patience.h"
#include "support/TestEngine.h"

#include <QFile>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A credential store in memory, or one that cannot be reached.
struct FakePasswordStore : PasswordStore {
    QHash<QString, QString> stored;
    bool unavailable = false;

    Answer read(const QString &account) override
    {
        if (unavailable)
            return {Outcome::Unavailable, {}, QStringLiteral("no secret service")};
        if (!stored.contains(account))
            return {Outcome::NotFound, {}, {}};
        return {Outcome::Done, stored.value(account), {}};
    }
    Answer write(const QString &account, const QString &password) override
    {
        if (unavailable)
            return {Outcome::Unavailable, {}, QStringLiteral("no secret service")};
        stored.insert(account, password);
        return {Outcome::Done, {}, {}};
    }
    Answer remove(const QString &account) override
    {
        if (unavailable)
            return {Outcome::Unavailable, {}, QStringLiteral("no secret service")};
        return {stored.remove(account) ? Outcome::Done : Outcome::NotFound, {}, {}};
    }
};

// libpq finds no password of its own while it lives: no password file, no PGPASSWORD.
class NoPasswordOfLibpq
{
public:
    NoPasswordOfLibpq() : m_file(qgetenv("PGPASSFILE")), m_env(qgetenv("PGPASSWORD"))
    {
        qputenv("PGPASSFILE", "/nonexistent/pgpass");
        qunsetenv("PGPASSWORD");
    }
    ~NoPasswordOfLibpq()
    {
        qputenv("PGPASSFILE", m_file);
        if (!m_env.isEmpty())
            qputenv("PGPASSWORD", m_env);
    }

private:
    QByteArray m_file;
    QByteArray m_env;
};

const QString kRightPassword = QStringLiteral("krondo-test");
} // namespace

class TestCatalogServer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void settingsNameTheServerAndTheLauncherUsesIt();
    void launcherRunsOnWithoutTheServer();
    void unknownDriverUsesTheFileSaysSoAndKeepsTheSection();
    void unknownSslModeConnectsToNothingUntilChosenInTheDialog();
    void settingsDialogTestsTheConnection_data();
    void settingsDialogTestsTheConnection();
    void theLogHoldsNoPassword();
    void connectionTestSaysWhatIsWrongWithTheHost_data();
    void connectionTestSaysWhatIsWrongWithTheHost();
    void settingsDialogCopiesTheCatalogToTheServerAndBack();
    void connectionTestUsesThePasswordTyped();
    void passwordSavedFromTheDialogIsUsedAtTheNextStart_data();
    void passwordSavedFromTheDialogIsUsedAtTheNextStart();
    void systemStoreWithoutSecretServiceIsUnavailable();
    void encryptedConnections_data();
    void encryptedConnections();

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

// A typing error in SslMode: the start says in the status bar what is wrong and where to choose, the server is not
// used, the line stays as written, and the settings dialog keeps it until the user picks an encryption.
void TestCatalogServer::unknownSslModeConnectsToNothingUntilChosenInTheDialog()
{
    FakeUi ui;
    writeIni(m_server);
    {
        QFile f(m_dir->filePath(QStringLiteral("tst_catalogserver.ini")));
        QVERIFY(f.open(QIODevice::Append));
        f.write("SslMode=verify_full\r\n");
    }
    {
        TForm1 form;
        form.show();
        QCOMPARE(form.StatusBar1->currentMessage(), form.DbServer.unknownSslModeText());
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(ui.messages.constFirst().contains(CatalogStatus(CatalogFault::UnknownSslMode, {}).reason()));
        QVERIFY(!form.catalog().isOpen());

        TForm7 dialog;
        dialog.P_DB = form.DbServer;
        dialog.show();
        QCOMPARE(dialog.DbSslMode->currentIndex(), -1);
        dialog.Button1->click();
        QCOMPARE(dialog.P_DB.sslMode, QStringLiteral("verify_full"));
        dialog.show();
        dialog.DbSslMode->setCurrentIndex(dialog.DbSslMode->findData(QStringLiteral("require")));
        dialog.Button1->click();
        QCOMPARE(dialog.P_DB.sslMode, QStringLiteral("require"));
    }
    QVERIFY(readIni().contains("\r\nSslMode=verify_full\r\n"));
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
    QTRY_VERIFY_WITH_TIMEOUT(!form.Windows.Form4->isVisible(), kPatienceMs);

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
    LogFile::install(nullptr);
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

// 設定 → カタログ: the seat's file, with gaps in its numbers, goes to the server with every number; the server's
// catalog comes back into a file of the user's choosing; a second copy onto the server, which now holds rows, is
// refused and says how many.
void TestCatalogServer::settingsDialogCopiesTheCatalogToTheServerAndBack()
{
    FakeUi ui;
    const QString file = m_dir->filePath(QStringLiteral("k-rondo.s3db"));
    {
        Catalog seat(QStringLiteral("seat"));
        QVERIFY(seat.openForUse(file));
        QVERIFY(seat.execAll(
            {Catalog::insertMaker(3, QStringLiteral("作者A"), {}), Catalog::insertTag(2, QStringLiteral("作図")),
             Catalog::insertGaihen(4, {QStringLiteral("線"), QStringLiteral("C:\\jww\\line.bat"), {}, {}, {}, {}}),
             Catalog::insertGaihen(9, {QStringLiteral("円"), QStringLiteral("C:\\jww\\circle.bat"), {}, {}, {}, {}})}));
    }
    TForm7 dialog;
    dialog.P_DB = m_server;
    dialog.DBFile = file;
    dialog.show();
    dialog.DbCopyUp->click();
    const QString copied = QStringLiteral("外部変形 2 件、作成者 1 件、タグ 1 件を、番号もそのままにコピーしました。");
    QCOMPARE(ui.messages, QStringList{copied});
    QCOMPARE(dialog.DbResult->text(), copied);
    {
        Catalog server(QStringLiteral("server"));
        server.setPlace(m_server);
        QVERIFY(server.openForUse(QString()));
        QCOMPARE(server.gaihenBat(9).value(), QStringLiteral("C:\\jww\\circle.bat"));
        QCOMPARE(server.highestNumber(Catalog::Table::Transforms).value(), 9);
    }

    const QString backup = m_dir->filePath(QStringLiteral("backup.s3db"));
    ui.fileAnswers.enqueue(backup);
    dialog.DbCopyDown->click();
    QCOMPARE(ui.messages.last(), copied);
    {
        Catalog back(QStringLiteral("back"));
        back.setPlace(CatalogServer());
        QVERIFY(back.openForUse(backup));
        QCOMPARE(back.gaihenBat(4).value(), QStringLiteral("C:\\jww\\line.bat"));
        QCOMPARE(back.rowCount(Catalog::Table::Transforms).value(), 2);
    }

    dialog.DbCopyUp->click();
    QCOMPARE(ui.messages.last(),
             QStringLiteral("コピー先のカタログには既に 4 行あります（外部変形 2 件、作成者 1 件、タグ 1 件）。"
                            "コピー先が空のときだけコピーできます。何もコピーしていません。"));
    dialog.Button2->click();
}

// 接続テスト connects with the password in the box, not with one libpq would find: none, a wrong one, the right one.
void TestCatalogServer::connectionTestUsesThePasswordTyped()
{
    NoPasswordOfLibpq noPassword;
    TForm7 dialog;
    dialog.P_DB = m_server;
    dialog.show();
    dialog.DbTest->click();
    QCOMPARE(dialog.DbResult->text(),
             QStringLiteral("接続できませんでした。") + CatalogStatus(CatalogFault::NoPassword, {}).reason());
    dialog.DbPassword->setText(QStringLiteral("wrong-secret-4711"));
    dialog.DbTest->click();
    QCOMPARE(
        dialog.DbResult->text(),
        QStringLiteral("接続できませんでした。データベースサーバーがユーザー名かパスワードを受け付けませんでした。"));
    dialog.DbPassword->setText(kRightPassword);
    dialog.DbTest->click();
    QVERIFY2(dialog.DbResult->text().startsWith(QStringLiteral("接続できました。")),
             qPrintable(dialog.DbResult->text()));
    dialog.Button2->click();
}

void TestCatalogServer::passwordSavedFromTheDialogIsUsedAtTheNextStart_data()
{
    QTest::addColumn<bool>("storeThere");
    QTest::newRow("store there") << true;
    QTest::newRow("no secret service") << false;
}

// The password typed with "パスワードを保存する" goes to the credential store, never into k-rondo.ini or the log,
// and the next start connects with it. Without a store the user is told, and asked for it at the next start.
void TestCatalogServer::passwordSavedFromTheDialogIsUsedAtTheNextStart()
{
    QFETCH(bool, storeThere);
    FakeUi ui;
    FakePasswordStore store;
    store.unavailable = !storeThere;
    PasswordStore::install(&store);
    LogFile log(m_dir->filePath(QStringLiteral("k-rondo.log")), 1 << 20, 2);
    QVERIFY(log.open());
    LogFile::install(&log);
    const auto unhook = qScopeGuard([] {
        LogFile::install(nullptr);
        PasswordStore::install(nullptr);
    });
    NoPasswordOfLibpq noPassword;
    writeIni(m_server);
    {
        TForm1 form;
        form.show();
        QCOMPARE(ui.messages.size(), 1); // no password yet: the server cannot be used
        ui.messages.clear();
        ui.dialogDriver = [](QDialog *d) {
            auto *f = static_cast<TForm7 *>(d);
            f->FormShow();
            f->DbPassword->setText(kRightPassword);
            f->DbSavePassword->setChecked(true);
            f->Button1Click();
            return f->result();
        };
        ui.confirmAnswers.enqueue(true); // the Jw_cad folder of this test holds no Jw_win.exe: kept as it is
        form.MnuSetClick();
        QVERIFY(form.catalog().isOpen());
        if (storeThere) {
            QVERIFY(ui.messages.isEmpty());
            QCOMPARE(store.stored, (QHash<QString, QString>{{m_server.describe(), kRightPassword}}));
        } else {
            QCOMPARE(ui.messages, QStringList{QStringLiteral(
                                      "パスワードを保存できませんでした。このパソコンでは資格情報の保存機能を利用"
                                      "できません。\r\nパスワードはプログラムを終了するまで覚えておきます。"
                                      "次に起動したときに入力を求めます。")});
        }
    }
    const QByteArray ini = readIni();
    QVERIFY(ini.contains("\r\nSavePassword=1\r\n"));
    QVERIFY(!ini.contains(kRightPassword.toUtf8()));

    ui.messages.clear();
    ui.passwordAnswers.enqueue(kRightPassword);
    {
        TForm1 form;
        form.show();
        QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.messages.join(u'|')));
        QCOMPARE(form.catalog().engine(), Catalog::Engine::Postgres);
        QVERIFY(form.catalog().isOpen());
        QCOMPARE(ui.passwordQuestions.size(), storeThere ? 0 : 1);
    }
    QFile f(log.path());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(!f.readAll().contains(kRightPassword.toUtf8()));
    QVERIFY(!readIni().contains(kRightPassword.toUtf8()));
}

// With no secret service to reach, the system's store says so (and keeps nothing in a file of its own).
void TestCatalogServer::systemStoreWithoutSecretServiceIsUnavailable()
{
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/k-rondo-test-bus");
    PasswordStore &store = PasswordStore::get();
    const PasswordStore::Answer written = store.write(QStringLiteral("test@nowhere:1/none"), QStringLiteral("secret"));
    QCOMPARE(written.outcome, PasswordStore::Outcome::Unavailable);
    QCOMPARE(store.read(QStringLiteral("test@nowhere:1/none")).outcome, PasswordStore::Outcome::Unavailable);
    if (bus.isEmpty())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
}

void TestCatalogServer::encryptedConnections_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("ca");
    QTest::addColumn<bool>("connects");
    QTest::newRow("require") << QStringLiteral("require") << QString() << true;
    QTest::newRow("verify-full, the right CA")
        << QStringLiteral("verify-full") << QStringLiteral("KRONDO_PG_CA") << true;
    QTest::newRow("verify-full, another CA")
        << QStringLiteral("verify-full") << QStringLiteral("KRONDO_PG_OTHER_CA") << false;
}

// The test cluster offers TLS with a certificate of its own CA: require connects encrypted, verify-full connects
// with that CA and is refused with another, in Japanese, from 接続テスト and from the program's own connection.
void TestCatalogServer::encryptedConnections()
{
    QFETCH(QString, mode);
    QFETCH(QString, ca);
    QFETCH(bool, connects);
    TForm7 dialog;
    dialog.P_DB = m_server;
    dialog.show();
    dialog.DbSslMode->setCurrentIndex(dialog.DbSslMode->findData(mode));
    if (!ca.isEmpty())
        dialog.DbSslRootCert->setText(qEnvironmentVariable(ca.toLatin1().constData()));
    dialog.DbTest->click();
    const QString refused = CatalogStatus(CatalogFault::Certificate, {}).reason();
    QCOMPARE(dialog.DbResult->text().startsWith(QStringLiteral("接続できました。")), connects);
    if (!connects)
        QCOMPARE(dialog.DbResult->text(), QStringLiteral("接続できませんでした。") + refused);
    dialog.Button1->click();
    QCOMPARE(dialog.P_DB.sslMode, mode);

    Catalog::useServer(dialog.P_DB);
    Catalog seat(QStringLiteral("seat"));
    const CatalogStatus opened = seat.openForUse(QString());
    QCOMPARE(opened.ok(), connects);
    if (!connects) {
        QCOMPARE(opened.fault(), CatalogFault::Certificate);
        return;
    }
    const CatalogResult<QVector<QStringList>> ssl =
        seat.read({QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid();"), {}});
    QVERIFY(ssl.ok());
    QCOMPARE(ssl.value(), (QVector<QStringList>{{QStringLiteral("true")}}));
}

QTEST_MAIN(TestCatalogServer)
#include "tst_catalogserver.moc"

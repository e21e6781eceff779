// Qt's PostgreSQL driver in the Windows program: linked statically with libpq, it reaches the PostgreSQL
// server that scripts/windows starts (KRONDO_PG_HOST, KRONDO_PG_PORT, KRONDO_PG_DATABASE, KRONDO_PG_USER;
// the password comes to libpq in PGPASSWORD), keeps Japanese text unchanged in both directions whatever
// the ANSI code page, reports a refused login as an error instead of waiting, and encrypts the connection with TLS
// (the server's certificate checked against the CA in KRONDO_PG_CA).
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

const QString kConnection = QStringLiteral("pgdriver");

// A login that the server refuses is answered at once; the connect timeout only bounds a server that
// does not answer at all, so that the test ends with an error rather than at CTest's time limit.
const QString kConnectOptions = QStringLiteral("connect_timeout=20");

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

} // namespace

class TestPgDriver : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void driverIsLinked_data();
    void driverIsLinked();
    void japaneseTextKeepsEveryCharacter_data();
    void japaneseTextKeepsEveryCharacter();
    void refusedLoginIsAnError_data();
    void refusedLoginIsAnError();
    void encryptedConnections_data();
    void encryptedConnections();

private:
    QSqlDatabase connectionTo(const QString &name, const QString &user) const;
};

void TestPgDriver::initTestCase()
{
    for (const char *name :
         {"KRONDO_PG_HOST", "KRONDO_PG_PORT", "KRONDO_PG_DATABASE", "KRONDO_PG_USER", "PGPASSWORD"}) {
        QVERIFY2(!env(name).isEmpty(),
                 qPrintable(QStringLiteral("%1 is not set: scripts/windows starts the PostgreSQL server and "
                                           "passes its address to the Windows tests")
                                .arg(QLatin1String(name))));
    }
    QVERIFY2(QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")), qPrintable(QSqlDatabase::drivers().join(u' ')));
    QSqlDatabase db = connectionTo(kConnection, env("KRONDO_PG_USER"));
    QVERIFY2(db.open(), qPrintable(db.lastError().text()));
    QVERIFY(db.driver()->hasFeature(QSqlDriver::PreparedQueries));
    // A temporary table: it disappears with the session.
    QSqlQuery query(db);
    QVERIFY2(query.exec(QStringLiteral("CREATE TEMPORARY TABLE pg_names (id integer PRIMARY KEY, name text NOT NULL)")),
             qPrintable(query.lastError().text()));
}

void TestPgDriver::cleanupTestCase()
{
    QSqlDatabase::database(kConnection, false).close();
    QSqlDatabase::removeDatabase(kConnection);
}

QSqlDatabase TestPgDriver::connectionTo(const QString &name, const QString &user) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(env("KRONDO_PG_HOST"));
    db.setPort(env("KRONDO_PG_PORT").toInt());
    db.setDatabaseName(env("KRONDO_PG_DATABASE"));
    db.setUserName(user);
    db.setConnectOptions(kConnectOptions);
    return db;
}

// Both drivers of the catalog are in the program: PostgreSQL's is added beside SQLite's, not instead.
void TestPgDriver::driverIsLinked_data()
{
    QTest::addColumn<QString>("driver");
    QTest::newRow("PostgreSQL") << QStringLiteral("QPSQL");
    QTest::newRow("SQLite") << QStringLiteral("QSQLITE");
}

void TestPgDriver::driverIsLinked()
{
    QFETCH(QString, driver);
    QVERIFY2(QSqlDatabase::drivers().contains(driver), qPrintable(QSqlDatabase::drivers().join(u' ')));
}

void TestPgDriver::japaneseTextKeepsEveryCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("kanji and kana") << QStringLiteral(u"東京都千代田区 丸の内 ３丁目 カタログ");
    // Half-width kana and NEC's circled digits are in code page 932; WAVE DASH is the character that
    // code page 932 converters turn into FULLWIDTH TILDE and back differently.
    QTest::newRow("code page 932 traps") << QStringLiteral(u"ｶﾀﾛｸﾞ ①② 〜 ～ ¥ \\ 髙");
    // Outside code page 932: a character beyond the BMP (a surrogate pair in UTF-16) and a variation.
    QTest::newRow("beyond code page 932") << QStringLiteral(u"𠮷野家 葛\U000E0100飾区 ✓");
}

void TestPgDriver::japaneseTextKeepsEveryCharacter()
{
    QFETCH(QString, text);
    QSqlDatabase db = QSqlDatabase::database(kConnection);
    QSqlQuery query(db);
    QVERIFY2(query.exec(QStringLiteral("DELETE FROM pg_names")), qPrintable(query.lastError().text()));

    QVERIFY(query.prepare(QStringLiteral("INSERT INTO pg_names (id, name) VALUES (?, ?)")));
    query.addBindValue(1);
    query.addBindValue(text);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));

    // The server counts characters and UTF-8 bytes: it holds the characters, not a code page's bytes.
    QVERIFY(
        query.prepare(QStringLiteral("SELECT name, length(name), octet_length(name) FROM pg_names WHERE name = ?")));
    query.addBindValue(text);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    QVERIFY2(query.next(), "the bound Japanese text did not find its own row");
    QCOMPARE(query.value(0).toString(), text);
    QCOMPARE(query.value(1).toLongLong(), qint64(text.toUcs4().size()));
    QCOMPARE(query.value(2).toLongLong(), qint64(text.toUtf8().size()));
    QVERIFY(!query.next());
}

void TestPgDriver::refusedLoginIsAnError_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("wrong password") << env("KRONDO_PG_USER") << QStringLiteral("not-the-password");
    // The server answers an unknown user exactly as a wrong password, telling nothing about its users.
    QTest::newRow("unknown user") << QStringLiteral("krondo_nobody") << env("PGPASSWORD");
}

void TestPgDriver::refusedLoginIsAnError()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    const QString name = QStringLiteral("refused-") + QTest::currentDataTag();
    {
        QSqlDatabase db = connectionTo(name, user);
        // Given to the driver, the password wins over PGPASSWORD.
        db.setPassword(password);
        QVERIFY(!db.open());
        QVERIFY(!db.isOpen());
        const QSqlError error = db.lastError();
        QCOMPARE(error.type(), QSqlError::ConnectionError);
        const QString expected = QStringLiteral("password authentication failed for user \"%1\"").arg(user);
        QVERIFY2(error.databaseText().contains(expected), qPrintable(error.databaseText()));
    }
    QSqlDatabase::removeDatabase(name);
}

// libpq is built with OpenSSL: require encrypts, verify-full accepts the server's certificate with the CA that
// signed it and refuses it with another.
void TestPgDriver::encryptedConnections_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<bool>("connects");
    // A Windows path in libpq's option syntax: quoted, each backslash doubled.
    const auto rootCert = [](const char *name) {
        return QStringLiteral("sslmode=verify-full;sslrootcert='") + env(name).replace(u'\\', QStringLiteral("\\\\")) +
               u'\'';
    };
    QTest::newRow("require") << QStringLiteral("sslmode=require") << true;
    QTest::newRow("verify-full, the right CA") << rootCert("KRONDO_PG_CA") << true;
    QTest::newRow("verify-full, another CA") << rootCert("KRONDO_PG_OTHER_CA") << false;
}

void TestPgDriver::encryptedConnections()
{
    QFETCH(QString, options);
    QFETCH(bool, connects);
    QVERIFY2(!env("KRONDO_PG_CA").isEmpty(), "KRONDO_PG_CA is not set (scripts/windows passes the cluster's CA)");
    const auto remove = qScopeGuard([] { QSqlDatabase::removeDatabase(QStringLiteral("tls")); });
    QSqlDatabase db = connectionTo(QStringLiteral("tls"), env("KRONDO_PG_USER"));
    db.setConnectOptions(kConnectOptions + u';' + options);
    const bool opened = db.open();
    QVERIFY2(opened == connects, qPrintable(db.lastError().text()));
    if (connects) {
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()")));
        QVERIFY(query.next());
        QVERIFY(query.value(0).toBool());
    }
}

QTEST_GUILESS_MAIN(TestPgDriver)
#include "tst_pgdriver.moc"

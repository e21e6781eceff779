// Tests of what the program sends to a catalog server it cannot verify: someone else answering at the server's
// address (with a certificate of its own, or without TLS) receives no password and no user name, wherever the
// password comes from; and an encryption setting the program does not know connects to nothing.
#include "catalog/Catalog.h"
#include "catalog/CatalogServer.h"
#include "common/IniDocument.h"
#include "common/TextFile.h"
#include "support/ServerImpostor.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString kSecret = QStringLiteral("the-seat-secret");

// A self-signed certificate and its key, for name (an impostor's, or an authority the user trusts).
bool makeCertificate(const QString &folder, const QString &name)
{
    return QProcess::execute(QStringLiteral("openssl"),
                             {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                              QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                              QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=") + name,
                              QStringLiteral("-keyout"), folder + u'/' + name + QStringLiteral(".key"),
                              QStringLiteral("-out"), folder + u'/' + name + QStringLiteral(".crt")}) == 0;
}
} // namespace

class TestUntrustedServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void refusedConnectionSendsNoCredential_data();
    void refusedConnectionSendsNoCredential();
    void unknownSslModeIsKeptAndConnectsToNothing();

private:
    CatalogServer serverAt(int port, const QString &mode) const;

    QTemporaryDir m_dir;
};

void TestUntrustedServer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(makeCertificate(m_dir.path(), QStringLiteral("impostor")), "openssl made no certificate");
    QVERIFY(makeCertificate(m_dir.path(), QStringLiteral("office-ca")));
}

void TestUntrustedServer::cleanup()
{
    qunsetenv("PGPASSWORD");
    qunsetenv("PGPASSFILE");
    Catalog::useServer(CatalogServer());
}

CatalogServer TestUntrustedServer::serverAt(int port, const QString &mode) const
{
    CatalogServer server;
    server.driver = CatalogServer::postgresDriver();
    server.host = QStringLiteral("127.0.0.1");
    server.port = port;
    server.database = QStringLiteral("krondo");
    server.user = QStringLiteral("seat-user");
    server.sslMode = mode;
    if (mode == QLatin1String("verify-full"))
        server.sslRootCert = m_dir.filePath(QStringLiteral("office-ca.crt"));
    return server;
}

void TestUntrustedServer::refusedConnectionSendsNoCredential_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("impostorTls");
    QTest::addColumn<QString>("source"); // where the password comes from
    QTest::addColumn<CatalogFault>("fault");
    const struct {
        const char *name;
        QString mode;
        bool tls;
        CatalogFault fault;
    } cases[] = {
        {"verify-full, a certificate of another authority", QStringLiteral("verify-full"), true,
         CatalogFault::Certificate},
        {"verify-full, no TLS", QStringLiteral("verify-full"), false, CatalogFault::NoTls},
        {"require, no TLS", QStringLiteral("require"), false, CatalogFault::NoTls},
    };
    for (const auto &c : cases) {
        for (const QString &source : {QStringLiteral("typed"), QStringLiteral("PGPASSWORD"), QStringLiteral("pgpass")})
            QTest::addRow("%s, password %s", c.name, qPrintable(source)) << c.mode << c.tls << source << c.fault;
    }
}

// Opening the catalog and the settings dialog's connection test both go through openServer: refused with the
// reason that tells a certificate from a server without TLS, and the impostor got nothing but the TLS question.
void TestUntrustedServer::refusedConnectionSendsNoCredential()
{
    QFETCH(QString, mode);
    QFETCH(bool, impostorTls);
    QFETCH(QString, source);
    QFETCH(CatalogFault, fault);
    ServerImpostor impostor(impostorTls ? ServerImpostor::Tls::OwnCertificate : ServerImpostor::Tls::Refused,
                            m_dir.filePath(QStringLiteral("impostor.crt")),
                            m_dir.filePath(QStringLiteral("impostor.key")));
    QVERIFY(impostor.listening());
    CatalogServer server = serverAt(impostor.port(), mode);
    if (source == QLatin1String("typed")) {
        server.password = kSecret;
    } else if (source == QLatin1String("PGPASSWORD")) {
        qputenv("PGPASSWORD", kSecret.toUtf8());
    } else {
        const QString pgpass = m_dir.filePath(QStringLiteral("pgpass"));
        QVERIFY(TextFile::writeLines(pgpass, {QStringLiteral("*:*:*:*:") + kSecret}));
        QVERIFY(QFile::setPermissions(pgpass, QFile::ReadOwner | QFile::WriteOwner));
        qputenv("PGPASSFILE", pgpass.toUtf8());
    }
    Catalog::useServer(server);
    Catalog seat(QStringLiteral("seat"));
    const CatalogStatus opened = seat.open(QString());
    const Catalog::ServerCheck checked = Catalog::checkServer(server);
    QCOMPARE(impostor.received(), QByteArray());
    QVERIFY(impostor.tlsRequests() > 0);
    QCOMPARE(opened.fault(), fault);
    QCOMPARE(checked.status.fault(), fault);
}

// SslMode=verify_full (a typing error) is kept as written and told; the server is never asked anything, so a
// server without TLS at its address gets no unencrypted connection.
void TestUntrustedServer::unknownSslModeIsKeptAndConnectsToNothing()
{
    const QStringList section = {QStringLiteral("[DB]"),
                                 QStringLiteral("Driver=QPSQL"),
                                 QStringLiteral("Host=127.0.0.1"),
                                 QStringLiteral("Port=%1"),
                                 QStringLiteral("Database=krondo"),
                                 QStringLiteral("User=seat-user"),
                                 QStringLiteral("SslMode=verify_full")};
    ServerImpostor impostor(ServerImpostor::Tls::Refused);
    QVERIFY(impostor.listening());
    QStringList lines = section;
    lines[3] = lines[3].arg(impostor.port());
    const QString path = m_dir.filePath(QStringLiteral("k-rondo.ini"));
    QVERIFY(TextFile::writeLines(path, lines));
    IniDocument ini;
    QVERIFY(ini.load(path));
    CatalogServer server = CatalogServer::read(ini);
    QVERIFY(!server.knownSslMode());
    QCOMPARE(
        server.unknownSslModeText(),
        QStringLiteral("設定ファイルの [DB] の SslMode「verify_full」は使えないため、データベースサーバーに接続して"
                       "いません。設定の「カタログ」の「暗号化：」で選び直して下さい。"));
    server.password = kSecret;
    Catalog::useServer(server);
    Catalog seat(QStringLiteral("seat"));
    QCOMPARE(seat.open(QString()).fault(), CatalogFault::UnknownSslMode);
    QCOMPARE(impostor.tlsRequests(), 0);
    QCOMPARE(impostor.received(), QByteArray());

    IniDocument saved;
    server.write(saved);
    QCOMPARE(saved.toLines(), lines);
}

QTEST_GUILESS_MAIN(TestUntrustedServer)
#include "tst_untrustedserver.moc"

// Tests of the catalog on a server when the network or the server goes away: a seat cut off in the middle of a
// write, a connection the server ended while the program stood idle, a server restarted under an open catalog.
#include "CatalogFixture.h"
#include "catalog/CatalogBulk.h"
#include "catalog/CatalogTransfer.h"
#include "common/TextFile.h"
#include "support/CatalogPeers.h"
#include "support/Patience.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>

namespace {
// The loopback address through which the cut seat reaches the server: no other test cuts it.
const QString kCutAddress = QStringLiteral("127.0.0.28");

QString writeLines(const QTemporaryDir &dir, const QString &name, const QStringList &lines)
{
    const QString path = dir.filePath(name);
    if (!TextFile::writeLines(path, lines))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QStringList transformLines(int count, const QString &prefix)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(
            QStringLiteral("\"%1%2\",\"g%2.bat\",\"作者%3\",\"説明\",\"\",\"t%3\"").arg(prefix).arg(i).arg(i % 7));
    return lines;
}

// The server process of a catalog's own connection.
QString backendOf(Catalog &catalog)
{
    const CatalogResult<QVector<QStringList>> pid = catalog.read({QStringLiteral("SELECT pg_backend_pid();"), {}});
    return pid.ok() ? pid.value().value(0).value(0) : QString();
}

// A throwaway cluster of the test's own (tests/support/pg-cluster), which a test may restart without disturbing
// the other test programs on the shared one.
class OwnCluster
{
public:
    OwnCluster() : m_dir(QStringLiteral("/tmp/krondo-pg-own-%1").arg(QCoreApplication::applicationPid()))
    {
        m_passFile = qgetenv("PGPASSFILE");
        if (!run(QStringLiteral("start")))
            return;
        QFile env(m_dir + QStringLiteral("/env"));
        if (!env.open(QIODevice::ReadOnly))
            return;
        for (const QByteArray &line : env.readAll().split('\n')) {
            if (line.startsWith("KRONDO_PG_PORT="))
                m_server.port = line.mid(15).toInt();
        }
        m_server.driver = CatalogServer::postgresDriver();
        m_server.host = QStringLiteral("127.0.0.1");
        m_server.database = QStringLiteral("krondo");
        m_server.user = QStringLiteral("krondo");
        qputenv("PGPASSFILE", QFile::encodeName(m_dir + QStringLiteral("/pgpass")));
    }
    ~OwnCluster()
    {
        qputenv("PGPASSFILE", m_passFile);
        run(QStringLiteral("stop"));
    }
    bool started() const { return m_server.port != 0; }
    const CatalogServer &server() const { return m_server; }
    // Returns once the old server has ended every session and the new one accepts connections.
    bool restart() { return run(QStringLiteral("restart")); }

private:
    bool run(const QString &command)
    {
        return QProcess::execute(qEnvironmentVariable("KRONDO_PG_CLUSTER_SCRIPT"), {command, m_dir}) == 0;
    }
    QString m_dir;
    QByteArray m_passFile;
    CatalogServer m_server = CatalogServer();
};

// What the program does first after the server was restarted.
enum class FirstAction { Search, EditorUpdate, Import, Export };
} // namespace

Q_DECLARE_METATYPE(FirstAction)

class TestCatalogNetwork : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cutWriterFreesTheCatalogForOthersWithinSeconds();
    void importAfterAnEndedConnectionStoresThroughCopy();
    void firstActionAfterAServerRestartWorks_data();
    void firstActionAfterAServerRestartWorks();

private:
    CatalogFixture *m_fx = nullptr;
};

void TestCatalogNetwork::init()
{
    SKIP_ON_FILE("a catalog server");
    m_fx = new CatalogFixture;
}

void TestCatalogNetwork::cleanup()
{
    Catalog::setBusyWait({});
    delete m_fx;
    m_fx = nullptr;
}

// A seat whose network is cut in the middle of an import's COPY (its server session waits for data that never
// comes, holding the write lock): the server ends that session on its own, and another seat's write, waiting
// meanwhile, goes through within 30 s of the cut.
void TestCatalogNetwork::cutWriterFreesTheCatalogForOthersWithinSeconds()
{
    const CatalogServer home = Catalog::server();
    CatalogServer cutOff = home;
    cutOff.host = kCutAddress;
    Catalog::useServer(cutOff);
    Catalog seat(QStringLiteral("cut-seat"));
    QVERIFY(seat.open(QString()));
    Catalog::useServer(home);
    const QString backend = backendOf(seat);
    QVERIFY(!backend.isEmpty());
    // Should the server keep the cut session, it is ended here, so that the tests after this one can go on.
    const auto endSession = qScopeGuard([&] {
        static_cast<void>(m_fx->db.read({QStringLiteral("SELECT pg_terminate_backend(?);"), {backend.toInt()}}));
    });
    {
        Catalog::Write write(seat);
        QVERIFY(write.begin());
        CatalogBulk bulk(seat);
        // More than one stream's worth of rows, so that the COPY is under way on the server.
        const QString text(200, u'x');
        for (int n = 1; n <= 3000; ++n)
            QVERIFY(bulk.run(CatalogBulk::Statement::InsertTransform, {n, text, text, text, text, text, text}));
        const SqlStatement copying{QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ? AND "
                                                  "query LIKE 'COPY%' AND wait_event = 'ClientRead';"),
                                   {backend.toInt()}};
        QTRY_COMPARE_WITH_TIMEOUT(m_fx->db.read(copying).value().value(0).value(0), QStringLiteral("1"), kPatienceMs);

        NetworkCut cut(kCutAddress);
        if (!cut.made())
            SKIP_WITHOUT(cut.whyNot());
        const QDeadlineTimer deadline(30000);
        Catalog::setBusyWait({[&deadline] { return !deadline.hasExpired(); }, {}});
        const CatalogStatus other = m_fx->db.execAll({Catalog::insertGaihen(100000, {QStringLiteral("別の席")})});
        QVERIFY2(other.ok(), qPrintable(other.detail()));
        cut.restore();
    }
    QCOMPARE(m_fx->db.highestNumber(Catalog::Table::Transforms).value(), 100000);
    const CatalogResult<QVector<QStringList>> rows =
        m_fx->db.read({QStringLiteral("SELECT count(*) FROM gaihen;"), {}});
    QCOMPARE(rows.value().value(0).value(0), QStringLiteral("1"));
}

// A connection that the server ended while the program stood idle is made again before the import sends
// anything, and the import then takes the server's bulk path on the new connection.
void TestCatalogNetwork::importAfterAnEndedConnectionStoresThroughCopy()
{
    m_fx->addGaihen(1, {QStringLiteral("既存")});
    Catalog seat(QStringLiteral("seat"));
    QVERIFY(seat.open(QString()));
    const QString backend = backendOf(seat);
    QVERIFY(!backend.isEmpty());
    TestEngine::breakConnections();
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("/proc/") + backend), kPatienceMs);

    const QString file = writeLines(m_fx->dir, QStringLiteral("in.csv"), transformLines(1000, QStringLiteral("変形")));
    const ImportReport report = importCatalogFile(seat, file, DuplicateRule::Skip);
    QCOMPARE(report.database.detail(), QString());
    QCOMPARE(report.failure, ImportReport::Failure::None);
    QCOMPARE(report.added, 1000);
    QVERIFY(report.direct);
    QCOMPARE(seat.highestNumber(Catalog::Table::Transforms).value(), 1001);
}

void TestCatalogNetwork::firstActionAfterAServerRestartWorks_data()
{
    QTest::addColumn<FirstAction>("action");
    QTest::newRow("search") << FirstAction::Search;
    QTest::newRow("editor update") << FirstAction::EditorUpdate;
    QTest::newRow("import") << FirstAction::Import;
    QTest::newRow("export") << FirstAction::Export;
}

// After the server was restarted while the program stood idle, the first action works: the ended connection
// is noticed before anything of the action is sent, and made again once.
void TestCatalogNetwork::firstActionAfterAServerRestartWorks()
{
    QFETCH(FirstAction, action);
    OwnCluster cluster;
    QVERIFY(cluster.started());
    Catalog::useServer(cluster.server());
    Catalog seat(QStringLiteral("seat"));
    QVERIFY(seat.openForUse(QString()));
    QVERIFY(seat.exec(
        Catalog::insertGaihen(1, {QStringLiteral("一"), {}, QStringLiteral("作者A"), {}, {}, QStringLiteral("t")})));
    const QVector<QStringList> one = seat.transformsOf(QString()).value();
    QVERIFY(cluster.restart());

    CatalogStatus status;
    switch (action) {
    case FirstAction::Search: {
        const CatalogResult<QVector<QStringList>> found = seat.search(QString(), QStringLiteral("t"));
        status = found.status();
        if (found.ok())
            QCOMPARE(found.value(), one);
        break;
    }
    case FirstAction::EditorUpdate: {
        int failedRow = -1;
        status = seat.rewriteTransforms(QString(), {{"1", "一改", "", "作者A", "", "", "t"}}, one, failedRow);
        break;
    }
    case FirstAction::Import: {
        const QString file = writeLines(m_fx->dir, QStringLiteral("in.csv"), transformLines(10, QStringLiteral("新")));
        const ImportReport report = importCatalogFile(seat, file, DuplicateRule::Skip);
        status = report.database;
        QCOMPARE(report.added, 10);
        break;
    }
    case FirstAction::Export: {
        const ExportReport report =
            exportCatalogFile(seat, m_fx->dir.filePath(QStringLiteral("out.csv")), CatalogText::Format::Comma);
        status = report.database;
        break;
    }
    }
    QVERIFY2(status.ok(), qPrintable(status.detail()));
    seat.close();
}

QTEST_MAIN(TestCatalogNetwork)
#include "tst_catalognetwork.moc"

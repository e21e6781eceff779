// End to end: a catalog file that cannot serve stops the real program after its message, settings written.
#include "E2eFixture.h"
#include "support/Patience.h"

#include "catalog/Catalog.h"
#include "common/TextFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace {
// Set by runOnPrivateDisplay in main before qExec runs any slot, so every test function can
// dereference it.
XSession *g_session = nullptr;
}

class TestE2eBadCatalog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void programEndsAfterTheMessage_data();
    void programEndsAfterTheMessage();

private:
    void spoil(const QString &damage) const;
    std::unique_ptr<E2eFixture> m_fx;
};

void TestE2eBadCatalog::initTestCase()
{
    QVERIFY2(!qEnvironmentVariable("KRONDO_BIN").isEmpty(), "KRONDO_BIN names the program under test");
    // The window manager is started once and serves every data row.
    QCOMPARE(g_session->startWindowManager(), QString());
}

// Each row damages the catalog file in its own way; spoil reads the tag.
void TestE2eBadCatalog::programEndsAfterTheMessage_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("random bytes") << "random";
    QTest::newRow("truncated") << "truncated";
    QTest::newRow("folder named like the catalog") << "folder";
    QTest::newRow("database of something else") << "foreign";
}

// Prepares data/k-rondo.s3db per damage. "folder" leaves a directory at that path, "random" writes
// 4096 bytes from seed 7, the same bytes on every run, and "foreign" makes a database holding only
// a notes table. "truncated" writes a full catalog of 600 transforms and then cuts the file to
// half its size.
void TestE2eBadCatalog::spoil(const QString &damage) const
{
    const QString file = m_fx->path(QStringLiteral("data/k-rondo.s3db"));
    if (damage == QLatin1String("folder")) {
        QDir().mkpath(file);
        return;
    }
    QFile f(file);
    if (damage == QLatin1String("random") && f.open(QIODevice::WriteOnly)) {
        QRandomGenerator gen(7);
        for (int i = 0; i < 4096; ++i)
            f.putChar(char(gen.bounded(256)));
        return;
    }
    // Only "foreign" and "truncated" reach this point.
    Catalog c(QStringLiteral("spoil"));
    QVERIFY(c.open(file));
    if (damage == QLatin1String("foreign")) {
        QVERIFY(c.exec({QStringLiteral("CREATE TABLE notes ( x TEXT );"), {}}));
        return;
    }
    c.MakeDataTable();
    QVector<SqlStatement> rows;
    for (int n = 1; n <= 600; ++n)
        rows.append(Catalog::insertGaihen(n, {QStringLiteral("変形%1").arg(n), QStringLiteral("C:\\g%1.bat").arg(n)}));
    QVERIFY(c.execAll(rows));
    // The catalog is closed before the resize so the cut falls on a finished file.
    c.close();
    f.resize(f.size() / 2);
}

void TestE2eBadCatalog::programEndsAfterTheMessage()
{
    QFETCH(QString, damage);
    // A new fixture per row gives each row a fresh temporary data folder.
    m_fx = std::make_unique<E2eFixture>(*g_session);
    m_fx->writeSettings({"[Set]", "JwwWari=700"});
    spoil(damage);
    // launchProgram, because no page ever appears; the program shows its message instead.
    QCOMPARE(m_fx->launchProgram(), QString());
    QVERIFY(m_fx->takeMessage().contains(QStringLiteral("データベース SQLite が利用出来ない状況です。")));
    QProcess *p = m_fx->program();
    // The program may already have ended, or must end within kPatienceMs once the message is
    // closed.
    QVERIFY2(p->state() == QProcess::NotRunning || p->waitForFinished(kPatienceMs), "k-rondo still runs after OK");
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QStringList settings;
    QVERIFY(TextFile::readLines(m_fx->path(QStringLiteral("data/k-rondo.ini")), settings));
    // The settings file must survive: the line written before start is kept, and the program adds
    // its [FmN] section.
    QVERIFY(settings.contains(QStringLiteral("JwwWari=700")));
    QVERIFY(settings.contains(QStringLiteral("[FmN]")));
    m_fx.reset();
}

int main(int argc, char *argv[])
{
    return runOnPrivateDisplay<TestE2eBadCatalog>(argc, argv, g_session);
}

#include "tst_e2e_badcatalog.moc"

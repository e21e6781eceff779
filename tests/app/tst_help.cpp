// Tests of what helps a new user: the guide on an empty page, the help menu's version window and log file, and
// the status-bar line of every menu command.
#include "app/AboutDialog.h"
#include "app/AppPaths.h"
#include "app/FirstStartGuide.h"
#include "app/TForm1.h"
#include "document/TFormData.h"
#include "support/MainWindowFixture.h"
#include "support/Patience.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QMultiMap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets a fresh fixture and cleanup destroys it, so files, queued answers and
    // recorded messages never carry over from one test to the next.
    void init() { m_fixture = std::make_unique<MainWindowFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void theGuideShowsOnAnEmptyMenuOnlyAndIsNeverSaved()
    {
        TForm1 form(&m_fixture->ws);
        start(form);
        QVERIFY(form.Guide->isVisible());
        // After these two commands the page is no longer empty, so the guide must disappear; QTRY
        // polls because hiding need not happen in the same event-loop turn.
        trigger(form, "MnuVisuEdit");
        trigger(form, "MnuEditButton");
        QTRY_VERIFY_WITH_TIMEOUT(!form.Guide->isVisible(), kPatienceMs);
        const QString path = m_fixture->dir.filePath(QStringLiteral("saved.krd"));
        m_fixture->ui.fileAnswers.enqueue(path);
        trigger(form, "MnuFileSave");
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        QVERIFY(bytes.startsWith("1\r\n3 "));
        // The guide is a window element only: nothing of it may reach the saved file.
        QVERIFY(!bytes.contains("Guide"));
        form.Data->SelEnt = 0; // saving ends the selection
        trigger(form, "MnuEditDelete");
        QCOMPARE(form.Data->SelEnt, -1);
        QVERIFY(form.Data->isEmpty());
        // The menu came from a file now: an empty menu that a file holds is the user's, not a first start.
        QTRY_VERIFY_WITH_TIMEOUT(!form.Guide->isVisible(), kPatienceMs);
        // With DatFile cleared the menu no longer counts as loaded from a file, so emptying it
        // again is treated like a first start and the guide returns.
        form.DatFile.clear();
        trigger(form, "MnuEditText");
        trigger(form, "MnuEditDelete");
        QTRY_VERIFY_WITH_TIMEOUT(form.Guide->isVisible(), kPatienceMs);
    }

    void theGuidesButtonsOpenTheirWindows()
    {
        TForm1 form(&m_fixture->ws);
        start(form);
        click(form, "GuideSettings");
        click(form, "GuideTransforms");
        // modalShown records the object names of modal dialogs in the order they were shown, so
        // this checks both which windows opened and that settings came first.
        QCOMPARE(m_fixture->ui.modalShown, (QStringList{QStringLiteral("Form7"), QStringLiteral("Form4")}));
        click(form, "GuideEdit");
        // The edit button leaves display mode and checks the edit-mode action, but the menu is
        // still empty, so the guide stays.
        QVERIFY(!form.Data->DispMode);
        QVERIFY(findAction(form, "MnuVisuEdit")->isChecked());
        QVERIFY(form.Guide->isVisible());
    }

    void theGuideNamesTheKeyOfTheSettings()
    {
        TForm1 form(&m_fixture->ws);
        start(form);
        form.JwCtrl = 10;
        // The label is checked only after updateGuide, so it reflects the JwCtrl value just set.
        form.updateGuide();
        const QString line = form.Guide->findChild<QLabel *>(QStringLiteral("GuideKeyLine"))->text();
        QVERIFY2(line.contains(QStringLiteral("Ctrl＋K")) && line.contains(QStringLiteral("k_rondo.bat")),
                 qPrintable(line));
    }

    void theVersionWindowSaysWhereThisCopyKeepsItsFiles()
    {
        TForm1 form(&m_fixture->ws);
        start(form);
        QString settings, catalog, log, versions;
        // The driver stands in for the modal loop: any other dialog is rejected; the About
        // dialog's labels are read before its catalog button is pressed.
        m_fixture->ui.dialogDriver = [&](QDialog *d) {
            auto *about = qobject_cast<AboutDialog *>(d);
            if (!about)
                return int(QDialog::Rejected);
            versions = about->LabelVersions->text();
            settings = about->LabelSettings->text();
            catalog = about->LabelCatalog->text();
            log = about->LabelLog->text();
            about->ButtonCatalog->click();
            return int(QDialog::Accepted);
        };
        trigger(form, "MnuHelpAbout");
        QCOMPARE(m_fixture->ui.modalShown, QStringList{QStringLiteral("AboutDialog")});
        for (const char *library : {"Qt 6.", "SQLite 3.", "libpq "})
            QVERIFY2(versions.contains(QLatin1String(library)), qPrintable(versions));
        QCOMPARE(settings, QDir::toNativeSeparators(form.IniFile));
        QCOMPARE(catalog, QDir::toNativeSeparators(form.DBFile));
        QCOMPARE(log, QDir::toNativeSeparators(logFilePath()));
        QCOMPARE(m_fixture->ui.openedLocally.size(), 1);
        // QDir comparison tolerates separator and trailing-slash differences between the folder
        // opened and the catalog file's folder.
        QCOMPARE(QDir(m_fixture->ui.openedLocally.first()), QDir(QFileInfo(form.DBFile).absolutePath()));
    }

    void theLogCommandOpensTheLogOrSaysThereIsNone()
    {
        TForm1 form(&m_fixture->ws);
        start(form);
        // Removing the log first makes the command take its "no log yet" branch.
        QFile::remove(logFilePath());
        trigger(form, "MnuHelpLog");
        QCOMPARE(
            m_fixture->ui.messages,
            QStringList{
                QStringLiteral("ログファイル「%1」はまだありません。").arg(QDir::toNativeSeparators(logFilePath()))});
        // An empty file is enough for the second trigger to open the log instead of warning.
        QFile log(logFilePath());
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.close();
        trigger(form, "MnuHelpLog");
        QCOMPARE(m_fixture->ui.openedLocally, QStringList{logFilePath()});
    }

    void everyMenuCommandSaysWhatItDoes()
    {
        TForm1 form(&m_fixture->ws);
        start(form);
        int commands = 0;
        for (QAction *top : form.menuBar()->actions()) {
            // A top-level action without a menu is a command in its own right and is checked like
            // a menu item.
            const QList<QAction *> items = top->menu() ? top->menu()->actions() : QList<QAction *>{top};
            for (QAction *a : items) {
                if (a->isSeparator())
                    continue;
                ++commands;
                QVERIFY2(!a->statusTip().isEmpty(), qPrintable(a->objectName()));
            }
        }
        // The lower bound keeps the test from passing vacuously if the menus were not built.
        QVERIFY(commands > 30);
    }

    // Alt and a letter reaches one command: within the menu bar, within each menu and within each dialog every
    // access key is used once.
    void everyAccessKeyIsUsedOnceInItsMenuOrDialog()
    {
        TForm1 form(&m_fixture->ws);
        start(form);
        QStringList clashes;
        QStringList bar;
        for (QAction *top : form.menuBar()->actions()) {
            bar.append(top->text());
            if (QMenu *menu = top->menu()) {
                QStringList texts;
                for (QAction *a : menu->actions())
                    texts.append(a->text());
                clashes += clashesIn(menu->title(), texts);
            }
        }
        clashes += clashesIn(QStringLiteral("menu bar"), bar);
        int dialogs = 0;
        // Only dialogs owned directly by the main window are scanned; the count check below guards
        // against finding none.
        for (QDialog *dialog : form.findChildren<QDialog *>(Qt::FindDirectChildrenOnly)) {
            QStringList texts;
            for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
                texts.append(b->text());
            for (QLabel *l : dialog->findChildren<QLabel *>())
                texts.append(l->text());
            for (QGroupBox *g : dialog->findChildren<QGroupBox *>())
                texts.append(g->title());
            for (QTabWidget *t : dialog->findChildren<QTabWidget *>())
                for (int i = 0; i < t->count(); ++i)
                    texts.append(t->tabText(i));
            clashes += clashesIn(dialog->objectName(), texts);
            ++dialogs;
        }
        QVERIFY(dialogs > 20);
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("; "))));
    }

private:
    // "where: X in A, B" for every access key that texts use more than once.
    static QStringList clashesIn(const QString &where, const QStringList &texts)
    {
        QMultiMap<QChar, QString> users;
        for (const QString &text : texts) {
            // After each '&' the loop looks at the next character; "&&" is a literal ampersand, so
            // the search resumes two places on. For "Save && &Quit" the pair at 5 is skipped, the
            // '&' at 8 gives Q. A trailing '&' fails i + 1 < size and is ignored.
            for (qsizetype i = text.indexOf(u'&'); i >= 0 && i + 1 < text.size(); i = text.indexOf(u'&', i + 2)) {
                if (text.at(i + 1) != u'&') {
                    // Upper-casing makes &s and &S clash; only the first marker of a text counts,
                    // hence the break.
                    users.insert(text.at(i + 1).toUpper(), text);
                    break;
                }
            }
        }
        QStringList clashes;
        // uniqueKeys lists each key once, so a clash is reported once with every text that uses
        // it.
        for (const QChar key : users.uniqueKeys())
            if (users.count(key) > 1)
                clashes.append(where + QStringLiteral(": ") + key + QStringLiteral(" in ") +
                               users.values(key).join(u','));
        return clashes;
    }

    void start(TForm1 &form)
    {
        form.resize(640, 480);
        form.show();
        // Waiting for exposure makes later isVisible checks on the guide meaningful; a failed
        // QVERIFY here returns only from this helper.
        QVERIFY(QTest::qWaitForWindowExposed(&form, kPatienceMs));
        QVERIFY(form.Data && form.Guide);
    }
    static QAction *findAction(TForm1 &form, const char *name)
    {
        return form.findChild<QAction *>(QString::fromLatin1(name));
    }
    static void trigger(TForm1 &form, const char *name) { findAction(form, name)->trigger(); }
    static void click(TForm1 &form, const char *name)
    {
        form.Guide->findChild<QPushButton *>(QString::fromLatin1(name))->click();
    }

    std::unique_ptr<MainWindowFixture> m_fixture;
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"

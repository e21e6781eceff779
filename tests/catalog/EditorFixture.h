// A transform editor over a catalog file of its own, with its pickers and a scripted UiService.
#pragma once

#include "catalog/Catalog.h"
#include "catalogui/TForm4.h"
#include "catalogui/TForm5.h"
#include "catalogui/TForm6.h"
#include "catalogui/TFormN1.h"
#include "support/FakeUi.h"
#include "support/Patience.h"
#include "support/Skips.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// One editor test's whole setup, built fresh for each test. Members are built in declaration
// order, so dir exists before file is derived from it. They are destroyed in reverse order, so
// form goes before the pickers it points to.
struct EditorFixture {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("k-rondo.s3db"));
    FakeUi ui;
    // A separate connection is used to seed rows and read them back, apart from the editor's own
    // use of the same file.
    Catalog seed{QStringLiteral("seed")};
    TForm5 form5;
    TForm6 form6;
    TFormN1 formN1;
    std::unique_ptr<TForm4> form;
    QStringList opened; // addresses handed to the shell

    EditorFixture()
    {
        TestEngine::reset();
        if (!seed.open(file))
            qFatal("cannot create the test catalog");
        seed.MakeDataTable();
        // The editor is built only after the tables exist. It then gets the file path and the
        // addresses of the fixture's pickers.
        form = std::make_unique<TForm4>();
        form->DBFile = file;
        form->Form5 = &form5;
        form->Form6 = &form6;
        form->FormN1 = &formN1;
        // The shell call is replaced, so addresses are only recorded in opened.
        form->shellOpen = [this](const QString &url) { opened.append(url); };
    }

    void addTransform(int n, const QString &name, const QString &author = {}, const QString &batch = {})
    {
        // The six fields go in the order name, batch, author, which is not the parameter order
        // name, author, batch.
        if (!seed.exec(Catalog::insertGaihen(n, {name, batch, author, {}, {}, {}})))
            qFatal("cannot seed a transform");
    }
    void addAuthor(int n, const QString &name)
    {
        if (!seed.exec(Catalog::insertMaker(n, name, {})))
            qFatal("cannot seed an author");
    }
    // Shows the editor as its opener does (the fake modal service shows nothing itself).
    void show()
    {
        form->show();
        // A failed QVERIFY here returns only from this helper, so the calling test goes on
        // running.
        QVERIFY(QTest::qWaitForWindowExposed(form.get(), kPatienceMs));
    }
    // "N:GNAME:PNAME" of every stored transform, by number.
    QStringList stored()
    {
        QStringList out;
        for (const QStringList &row :
             seed.read({QStringLiteral("SELECT N, GNAME, PNAME FROM gaihen ORDER BY N;"), {}}).value())
            out.append(row.join(u':'));
        return out;
    }
    // Column c of every grid row.
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < form->model()->rowCount(); ++r)
            out.append(form->model()->text(r, c));
        return out;
    }
    void set(int r, int c, const QString &text) { form->model()->setText(r, c, text); }
    void select(int top, int left, int bottom, int right)
    {
        // The current cell is set first, and then the whole rectangle replaces any selection.
        // select(0, 2, 7, 2) selects rows 0 to 7 of column 2.
        QTableView *g = form->SG1;
        g->setCurrentIndex(g->model()->index(top, left));
        g->selectionModel()->select(QItemSelection(g->model()->index(top, left), g->model()->index(bottom, right)),
                                    QItemSelectionModel::ClearAndSelect);
    }
};

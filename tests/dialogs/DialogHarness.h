// The list, tree, table, tab and pre-set search dialogs with their pickers, opened through the dispatcher
// on a real document, and drivers that play the user inside each modal window.
#pragma once

#include "catalog/Catalog.h"
#include "catalogui/TForm6.h"
#include "catalogui/TForm8.h"
#include "catalogui/TForm8s.h"
#include "dialogs/PropertyDialogs.h"
#include "dialogs/TForm13.h"
#include "dialogs/TForm14.h"
#include "dialogs/TForm15.h"
#include "dialogs/TForm16.h"
#include "dialogs/TFormP3.h"
#include "support/DocumentFixture.h"
#include "support/FakeUi.h"

#include <QMap>

// A host that also lends the main window's catalog connection.
class CatalogHost : public RecordingHost
{
public:
    Catalog *catalog = nullptr;
    Catalog *mainCatalog() override { return catalog; }
};

struct DialogHarness {
    FakeUi ui;
    DocumentFixture fx;
    CatalogHost host;
    TForm13 form13;
    TForm14 form14;
    TForm15 form15;
    TForm16 form16;
    TFormP3 formP3;
    TForm6 form6;
    TForm8 form8;
    TForm8s form8s;
    // What the user does in each window, by the window's object name. A window without a driver is
    // cancelled; a property dialog is shown (so that it fills itself) before its driver runs.
    QMap<QString, std::function<void(QDialog *)>> drivers;

    DialogHarness()
    {
        fx.doc->Host = &host;
        ui.dialogDriver = [this](QDialog *d) {
            const auto driver = drivers.value(d->objectName());
            const bool property = !isPicker(d);
            d->setResult(QDialog::Rejected);
            if (property)
                d->show();
            if (driver)
                driver(d);
            if (property)
                d->hide();
            return d->result();
        };
    }

    bool isPicker(const QDialog *d) const { return d == &form6 || d == &form8 || d == &form8s; }

    PropertyDialogSet set()
    {
        PropertyDialogSet s;
        s.Form13 = &form13;
        s.Form14 = &form14;
        s.Form15 = &form15;
        s.Form16 = &form16;
        s.FormP3 = &formP3;
        s.Form6 = &form6;
        s.Form8 = &form8;
        s.Form8s = &form8s;
        return s;
    }

    void open(int row) { PropertyDialogs(*fx.doc, set()).open(row); }

    // The transform picker answers with one transform, or is cancelled when number is 0.
    void pickOne(int number, const QString &name)
    {
        drivers[QStringLiteral("Form8")] = [this, number, name](QDialog *) {
            form8.OKflag = number > 0;
            form8.G_No = number;
            form8.G_P[0] = name;
        };
    }

    // The multiple picker offers entries and the user chooses those listed in chosen.
    void pickSeveral(const QStringList &offered, const QStringList &chosen)
    {
        drivers[QStringLiteral("Form8s")] = [this, offered, chosen](QDialog *) {
            form8s.ListBox1->clear();
            form8s.ListBox1->addItems(offered);
            for (int i = 0; i < form8s.ListBox1->count(); ++i)
                form8s.ListBox1->item(i)->setSelected(chosen.contains(form8s.ListBox1->item(i)->text()));
            form8s.OKflag = !chosen.isEmpty();
        };
    }
};

// Trees written compactly: nodes separated by "|", one leading "-" per level.
inline QString treeText(const QString &compact)
{
    QString out;
    for (QString node : compact.split(u'|', Qt::SkipEmptyParts)) {
        int depth = 0;
        while (node.startsWith(u'-')) {
            node.remove(0, 1);
            ++depth;
        }
        out += QString(depth, u'\t') + node + QStringLiteral("\r\n");
    }
    return out;
}

inline QString compactTree(const QString &text)
{
    QStringList nodes;
    for (QString line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        int depth = 0;
        while (line.startsWith(u'\t')) {
            line.remove(0, 1);
            ++depth;
        }
        nodes.append(QString(depth, u'-') + line);
    }
    return nodes.join(u'|');
}

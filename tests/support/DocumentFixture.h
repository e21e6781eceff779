// A menu document on a shown window of its own, with selection shapes and a host that records calls.
#pragma once

#include "document/DocumentHost.h"
#include "document/ElementProps.h"
#include "document/TFormData.h"
#include "support/Patience.h"

#include <QTest>
#include <QWidget>
#include <memory>

class RecordingHost : public DocumentHost
{
public:
    QList<int> looked;    // transform numbers asked for
    QStringList ran;      // batch paths run
    QStringList dialogs;  // names of the controls whose property dialog was opened
    QStringList statuses; // status texts shown
    void RunTransform(int n) override
    {
        looked.append(n);
        RunBatFile(QStringLiteral("bat%1").arg(n));
    }
    void RunBatFile(const QString &path) override { ran.append(path); }
    void OpenPropertyDialog(QWidget *control) override { dialogs.append(control->objectName()); }
    void showStatus(const QString &text) override { statuses.append(text); }
};

struct DocumentFixture {
    QWidget window;
    QWidget *page = nullptr;
    QWidget *shapes[5] = {};
    RecordingHost host;
    std::unique_ptr<TFormData> doc;

    // Edit mode unless told otherwise; the page is 800 by 600.
    explicit DocumentFixture(bool displayMode = false)
    {
        window.setObjectName(QStringLiteral("Form1"));
        window.resize(800, 600);
        page = new QWidget(&window);
        page->setObjectName(QStringLiteral("Panel1"));
        page->setGeometry(0, 0, 800, 600);
        for (int i = 0; i < 5; ++i) {
            shapes[i] = new QWidget(page);
            shapes[i]->setObjectName(QStringLiteral("Shape%1").arg(i + 1));
            shapes[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
            shapes[i]->hide();
        }
        doc = std::make_unique<TFormData>();
        doc->setUp({&window, page, &host, {shapes[0], shapes[1], shapes[2], shapes[3], shapes[4]}, {}, {}, 0, 0});
        doc->DispMode = displayMode;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, kPatienceMs));
    }

    ~DocumentFixture() { doc.reset(); }

    QWidget *ctl(int row) const { return doc->control(row); }
    // The name of the control an element lies in (a scroll box for its content widget).
    QString parentOf(int row) const { return TFormData::containerOf(ctl(row)->parentWidget())->objectName(); }
};

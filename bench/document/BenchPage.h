// The page a document benchmark builds its menus on: a shown window with a large page and the document on it.
#pragma once

#include "document/TFormData.h"

#include <QWidget>

struct Page {
    QWidget window;
    QWidget *page = new QWidget(&window);
    TFormData document;
    Page()
    {
        page->setObjectName(QStringLiteral("Panel1"));
        page->resize(30000, 30000);
        window.resize(1200, 800);
        window.show();
        document.F = &window;
        document.Page = page;
    }
};

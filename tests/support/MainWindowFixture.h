// What a main window under test stands on: a data folder of its own, a scripted window system and UiService.
#pragma once

#include "support/FakeUi.h"
#include "support/FakeWindowSystem.h"

#include <QTemporaryDir>

struct MainWindowFixture {
    QTemporaryDir dir;
    FakeWindowSystem ws;
    FakeUi ui;

    // Settings and catalog go to dir/data.
    MainWindowFixture() { qputenv("KRONDO_DATA_DIR", dir.filePath(QStringLiteral("data")).toLocal8Bit()); }
};

// Fuzz target: the menu file reader on a shown page offscreen; whatever it builds must save again.
#include "document/TFormData.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdint>
#include <cstdlib>

namespace {
struct Session {
    int argc = 1;
    char name[16] = "fuzz_menufile";
    char *argv[2] = {name, nullptr};
    QApplication app{argc, argv};
    QTemporaryDir dir;
    QWidget window;
    QWidget *page = new QWidget(&window);
    Session()
    {
        page->setObjectName(QStringLiteral("Panel1"));
        page->resize(800, 600);
        window.show();
    }
};

Session &session()
{
    static Session *s = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new Session;
    }();
    return *s;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Session &s = session();
    const QString in = s.dir.filePath(QStringLiteral("in.krd"));
    QFile f(in);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(reinterpret_cast<const char *>(data), qint64(size));
    f.close();
    TFormData doc;
    doc.F = &s.window;
    doc.Page = s.page;
    if (!doc.FileOpen(in))
        std::abort(); // the file exists and is readable: loading always completes
    doc.DataMax();
    if (!doc.FileSave(s.dir.filePath(QStringLiteral("out.krd"))))
        std::abort();
    return 0;
}

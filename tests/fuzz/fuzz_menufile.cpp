// Fuzz target: the menu file reader on a shown page offscreen; whatever it builds saves again, or the save is
// refused for a character the code page cannot hold, naming it and leaving the previous file as it was.
#include "common/TextFile.h"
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

void writeFile(const QString &path, QByteArrayView bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes.data(), bytes.size()) != bytes.size())
        std::abort();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    return f.readAll();
}

// A menu read from a UTF-8 file may hold characters that code page 932 cannot: its save is refused with a
// message naming such a character, and the file it would have replaced keeps its bytes.
void checkSave(TFormData &doc, const QString &out)
{
    static const QByteArray previous = QByteArrayLiteral("previous menu\r\n");
    writeFile(out, previous);
    const SaveStatus saved = doc.FileSave(out);
    if (saved.ok())
        return;
    const QString lost = TextFile::firstUnencodable(doc.FileLines().join(u'\n').remove(QChar::ReplacementCharacter));
    if (lost.isEmpty() || !saved.reason().contains(lost) || readFile(out) != previous)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Session &s = session();
    const QString in = s.dir.filePath(QStringLiteral("in.krd"));
    writeFile(in, QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    TFormData doc;
    doc.F = &s.window;
    doc.Page = s.page;
    if (!doc.FileOpen(in))
        std::abort(); // the file exists and is readable: loading always completes
    doc.DataMax();
    checkSave(doc, s.dir.filePath(QStringLiteral("out.krd")));
    return 0;
}

// Picture files of image elements: loading by the file's extension, Windows metafiles kept as paths.
#include "document/PictureFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

namespace {

// Qt's reader format for an extension; "" for metafiles and for extensions that are no picture.
QByteArray readerFormat(const QString &suffix)
{
    if (suffix == u"bmp")
        return "bmp";
    if (suffix == u"ico")
        return "ico";
    if (suffix == u"tif" || suffix == u"tiff")
        return "tiff";
    if (suffix == u"jpg" || suffix == u"jpeg")
        return "jpeg";
    if (suffix == u"png")
        return "png";
    if (suffix == u"gif")
        return "gif";
    return {};
}

// A placeable metafile starts with its key; a plain one with its type (1 memory, 2 disk) and a header
// size of 9 words.
bool isWmf(const QByteArray &head)
{
    if (head.size() < 4)
        return false;
    const auto *b = reinterpret_cast<const uchar *>(head.constData());
    if (qFromLittleEndian<quint32>(b) == 0x9AC6CDD7u)
        return true;
    const quint16 type = qFromLittleEndian<quint16>(b);
    return (type == 1 || type == 2) && qFromLittleEndian<quint16>(b + 2) == 9;
}

// An enhanced metafile starts with its header record (type 1) carrying the signature " EMF" at 40.
bool isEmf(const QByteArray &head)
{
    if (head.size() < 44)
        return false;
    const auto *b = reinterpret_cast<const uchar *>(head.constData());
    return qFromLittleEndian<quint32>(b) == 1 && head.mid(40, 4) == " EMF";
}

bool isMetafile(const QString &path, const QString &suffix)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(44);
    return suffix == u"wmf" ? isWmf(head) : isEmf(head);
}

} // namespace

namespace PictureFile {

Outcome load(const QString &path, QPixmap &picture)
{
    picture = QPixmap();
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"wmf" || suffix == u"emf")
        return isMetafile(path, suffix) ? Outcome::Metafile : Outcome::Failed;
    const QByteArray format = readerFormat(suffix);
    if (format.isEmpty())
        return Outcome::Failed;
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull())
        return Outcome::Failed;
    picture = QPixmap::fromImage(image);
    return Outcome::Loaded;
}

} // namespace PictureFile

// The picture formats of image elements in the Windows program: each is read by the plugins linked into it
// (TIFF through libtiff, with the compressions that drawings are saved with).
#include "document/PictureFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

namespace {
QByteArray imageBytes(const char *format, int compression = -1)
{
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (compression >= 0)
        writer.setCompression(compression);
    if (!writer.write(image))
        qWarning("cannot write %s: %s", format, qPrintable(writer.errorString()));
    return bytes;
}

// A 1 by 1 GIF (Qt reads GIF but cannot write it).
QByteArray gifBytes()
{
    return QByteArray::fromHex(
        "47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");
}
} // namespace

class TestPictures : public QObject
{
    Q_OBJECT
private slots:
    void everyFormatIsRead_data();
    void everyFormatIsRead();
};

void TestPictures::everyFormatIsRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("bmp") << "a.bmp" << imageBytes("bmp");
    QTest::newRow("png") << "a.png" << imageBytes("png");
    QTest::newRow("jpeg") << "a.JPG" << imageBytes("jpeg");
    QTest::newRow("gif") << "a.gif" << gifBytes();
    QTest::newRow("ico") << "a.ico" << imageBytes("ico");
    QTest::newRow("tiff") << "a.tif" << imageBytes("tiff");
    QTest::newRow("tiff, LZW") << "a.tiff" << imageBytes("tiff", 1);
}

void TestPictures::everyFormatIsRead()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QVERIFY(!bytes.isEmpty());
    QTemporaryDir dir;
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QPixmap picture;
    QCOMPARE(PictureFile::load(file.fileName(), picture), PictureFile::Outcome::Loaded);
    QVERIFY(!picture.isNull());
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"

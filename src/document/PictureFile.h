// Picture files of image elements: loading by the file's extension, Windows metafiles kept as paths.
#pragma once

#include <QPixmap>
#include <QString>

namespace PictureFile {

enum class Outcome {
    Loaded,   // the picture was read
    Metafile, // a Windows metafile: valid, but this platform cannot draw it, so it shows a placeholder
    Failed,   // unknown extension, or contents that do not match the extension
};

// Reads the picture at path in the format its extension names (bmp, ico, wmf, emf, tif, tiff, jpg,
// jpeg, png, gif; compared without regard to case).
Outcome load(const QString &path, QPixmap &picture);

} // namespace PictureFile

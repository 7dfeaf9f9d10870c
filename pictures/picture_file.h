#pragma once
// Picture files: loading any supported file into the 24-bit picture the render pass reads,
// saving a view picture, and showing a picture in Qt without a copy. QtGui only: no
// window system is needed.
#include <QImage>
#include <QString>

#include "view/picture.h"

namespace terrella {

// Raises Qt's guard on the memory one picture may take while it is decoded to what the
// largest picture LoadPicture accepts needs. Process-wide: call once at start-up, before
// any picture is loaded.
void SetPictureAllocationLimit();

// Loads `fileName` into `picture`, the kind chosen by the extension in any case of letters
// ("bmp", "png", "ico"). Every file becomes the 24-bit blue-green-red layout, whatever its
// depth or row order. An empty file gives an empty picture. On any error raises Error with
// the system's message and leaves `picture` as it was.
void LoadPicture(const QString& fileName, Picture& picture);

// Writes a 24-bit BMP or a PNG, by the extension, whole or not at all (WriteWholeFile);
// raises Error when it cannot.
void SavePicture(const Picture& picture, const QString& fileName);

// What follows the last "." of the file's own name, as written; empty without one.
QString FileExtension(const QString& fileName);
// Whether SavePicture writes this kind: ".bmp" or ".png" in any case of letters.
bool IsSavablePictureName(const QString& fileName);

// A QImage over the picture's own bytes (Format_BGR888, the picture's stride): valid while
// the picture lives and keeps its size.
QImage AsQImage(const Picture& picture);

}  // namespace terrella

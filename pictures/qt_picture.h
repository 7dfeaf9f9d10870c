#pragma once
// Picture files in the desktop program (QtGui, no window system): the loader of
// pictures/picture_file.h with Qt's icon reader beside it, names as QString, and a picture
// shown in Qt without a copy.
#include <QImage>
#include <QString>

#include "pictures/picture_file.h"

namespace terrella {

// Raises Qt's guard on the memory one icon may take while it is decoded to what the
// largest picture the loader accepts needs. Process-wide: call once at start-up.
void SetPictureAllocationLimit();

// The loader (LoadPicture of pictures/picture_file.h) with icons (.ico) read by Qt.
void LoadPicture(const QString& fileName, Picture& picture, const PictureUse& use = kAnyPicture);

// SavePicture of pictures/picture_file.h.
void SavePicture(const Picture& picture, const QString& fileName);

// A QImage over the picture's own bytes (Format_BGR888, the picture's stride): valid while
// the picture lives and keeps its size.
QImage AsQImage(const Picture& picture);

}  // namespace terrella

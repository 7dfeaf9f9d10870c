#pragma once
// Picture files: loading any supported file into the 24-bit picture the render pass reads,
// and saving a view picture. No Qt. The loader's road and rules are DecodePictureFile's
// (pictures/picture_rules.h), which the page takes too.
#include <string>

#include "pictures/picture_rules.h"
#include "view/picture.h"

namespace terrella {

// The decoders of the desktop program and terrella-render: DecodeBitmap, DecodePng (libpng),
// no icons.
PictureDecoders StandardDecoders();

// Loads `fileName` into `picture` through DecodePictureFile. On any error raises Error with
// the loader's message and leaves `picture` as it was. A bitmap whose rows are the picture's
// own (PlainBitmapRows) is read from the file straight into the picture, with the one
// decoder's rules; any other file is read into memory whole and decoded.
void LoadPicture(const std::string& fileName, Picture& picture, const PictureUse& use = kAnyPicture,
                 const PictureDecoders& decoders = StandardDecoders());

// Writes a 24-bit BMP or a PNG, by the extension, whole or not at all (WriteWholeFile);
// raises Error when it cannot.
void SavePicture(const Picture& picture, const std::string& fileName);

}  // namespace terrella

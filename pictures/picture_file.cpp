#include "pictures/picture_file.h"

#include <new>
#include <string_view>

#include "numeric/error.h"
#include "pictures/bitmap_decoder.h"
#include "pictures/picture_encoding.h"
#include "pictures/whole_file.h"

namespace terrella {

PictureDecoders StandardDecoders() { return {DecodeBitmap, DecodePng, nullptr}; }

void LoadPicture(const std::string& fileName, Picture& picture, const PictureUse& use,
                 const PictureDecoders& decoders) {
    // The extension is looked at first: an unknown kind is refused before any open.
    PictureKindOf(fileName);
    const FileContents bytes(fileName);
    picture = DecodePictureFile(fileName, bytes.data(), bytes.size(), use, decoders);
}

void SavePicture(const Picture& picture, const std::string& fileName) {
    if (!IsSavablePictureName(fileName)) throw Error(Format(kUnknownExtension, {FileExtension(fileName)}));
    if (picture.Empty()) throw Error(kEmptyPicture);
    const bool bitmap = PictureKindOf(fileName) == PictureKind::Bitmap;
    const FileBytes bytes = bitmap ? EncodeBmp(picture) : EncodePng(picture);
    if (bytes.empty()) throw Error(kStreamWriteError);
    WriteWholeFile(fileName, bytes);
}

}  // namespace terrella

/*
 * Adds Qt's icon decoding to the standard decoders and lets Qt show a picture. LoadPicture hands
 * DecodeIcon to the common loader; DecodeIcon has Qt decode the bytes, and ToPicture repacks the
 * result as 24-bit rows. AsQImage goes the other way by wrapping the picture's memory.
 */
#include "pictures/qt_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <cstdint>

#include "numeric/error.h"

namespace terrella {
namespace {

// Qt's own guard, set above what the largest accepted picture needs at 4 bytes a pixel.
constexpr int kAllocationLimitMb = 1024;

// A decoded image into the 24-bit blue-green-red rows; an alpha channel is dropped (the
// colour under it is kept, not blended).
Picture ToPicture(QImage decoded) {
    // The loop below reads each pixel as one 32-bit 0xAARRGGBB value, which these two formats
    // hold.
    if (decoded.format() != QImage::Format_RGB32 && decoded.format() != QImage::Format_ARGB32)
        decoded = std::move(decoded).convertToFormat(QImage::Format_ARGB32);
    // Qt reports a conversion that ran out of memory by a null image, not by an exception.
    if (decoded.isNull()) throw Error(kOutOfMemory);
    Picture picture(decoded.width(), decoded.height(), Picture::Unfilled{});
    for (int y = 0; y < decoded.height(); ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(decoded.constScanLine(y));
        std::uint8_t* to = picture.ScanLine(y);
        for (int x = 0; x < decoded.width(); ++x) {
            const std::uint32_t p = from[x];
            // For example, 0xFF102030 is stored as the bytes 30, 20, 10 (hex).
            to[3 * x] = std::uint8_t(p);            // blue
            to[3 * x + 1] = std::uint8_t(p >> 8);   // green
            to[3 * x + 2] = std::uint8_t(p >> 16);  // red
        }
        // The picture was created unfilled, so the bytes between the last pixel and the stride
        // must be set too.
        std::fill(to + 3 * decoded.width(), to + picture.Stride(), std::uint8_t(0xFF));
    }
    return picture;
}

Picture DecodeIcon(const std::uint8_t* bytes, std::size_t size) {
    // fromRawData makes no copy: the bytes must outlive the buffer and the reader, which both end
    // with this call.
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), qsizetype(size));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    // The size is checked before decoding, so an oversized icon is refused before its pixels take
    // memory.
    const QSize claimed = reader.size();
    if (claimed.isValid()) CheckPictureSize(claimed.width(), claimed.height());
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull()) throw Error(kIconNotValid);
    return ToPicture(std::move(decoded));
}

}  // namespace

void SetPictureAllocationLimit() { QImageReader::setAllocationLimit(kAllocationLimitMb); }

void LoadPicture(const QString& fileName, Picture& picture, const PictureUse& use) {
    PictureDecoders decoders = StandardDecoders();
    decoders.icon = DecodeIcon;
    LoadPicture(fileName.toStdString(), picture, use, decoders);
}

void SavePicture(const Picture& picture, const QString& fileName) { SavePicture(picture, fileName.toStdString()); }

QImage AsQImage(const Picture& picture) {
    if (picture.Empty()) return QImage();
    // The stride is passed because QImage would otherwise work out its own row length.
    return QImage(picture.Bits(), picture.Width(), picture.Height(), picture.Stride(), QImage::Format_BGR888);
}

}  // namespace terrella

#include "pictures/picture_file.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <sys/uio.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "numeric/error.h"
#include "pictures/picture_encoding.h"
#include "pictures/whole_file.h"

namespace terrella {
namespace {

// The largest picture accepted: at most 20000 pixels a side and at most 200 million pixels
// (a 20000 x 10000 world map), about 800 MB while Qt decodes it at 4 bytes a pixel.
constexpr std::int64_t kMaxSide = 20000;
constexpr std::int64_t kMaxPixels = 200'000'000;
// Qt's own guard, set above what the limits above can need.
constexpr int kAllocationLimitMb = 1024;

// The messages of the picture loader. The first five are the system's own; the others
// word the cases that have no message of their own.
constexpr const char* kUnknownExtension = "Unknown picture file extension (.%1)";
constexpr const char* kCannotOpen = "Cannot open file %1";
constexpr const char* kBitmapNotValid = "Bitmap image is not valid";
constexpr const char* kStreamReadError = "Stream read error";
constexpr const char* kMetafile = "Metafile pictures (.%1) cannot be shown on this platform";
constexpr const char* kPngNotValid = "PNG image is not valid";
constexpr const char* kIconNotValid = "Icon image is not valid";
constexpr const char* kTooLarge = "Picture too large (%1 x %2 pixels; at most 20000 x 20000 and 200 million pixels)";
constexpr const char* kStreamWriteError = "Stream write error";
constexpr const char* kEmptyPicture = "Cannot save an empty picture";

[[noreturn]] void Raise(const QString& message) { throw Error(message.toStdString()); }

enum class Kind { Bitmap, Png, Icon };

// The kind by the name's extension, in any case of letters.
Kind KindOf(const QString& fileName) {
    const QString extension = FileExtension(fileName);
    const QString lower = extension.toLower();
    if (lower == u"bmp") return Kind::Bitmap;
    if (lower == u"png") return Kind::Png;
    if (lower == u"ico") return Kind::Icon;
    if (lower == u"wmf" || lower == u"emf") Raise(QString::fromLatin1(kMetafile).arg(extension));
    Raise(QString::fromLatin1(kUnknownExtension).arg(extension));
}

const char* InvalidMessage(Kind kind) {
    switch (kind) {
        case Kind::Bitmap: return kBitmapNotValid;
        case Kind::Png: return kPngNotValid;
        case Kind::Icon: return kIconNotValid;
    }
    return kBitmapNotValid;
}

const char* QtFormat(Kind kind) {
    switch (kind) {
        case Kind::Bitmap: return "bmp";
        case Kind::Png: return "png";
        case Kind::Icon: return "ico";
    }
    return "bmp";
}

void CheckSize(std::int64_t width, std::int64_t height) {
    if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        Raise(QString::fromLatin1(kTooLarge).arg(width).arg(height));
}

std::uint32_t U32(const QByteArray& b, int at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const QByteArray& b, int at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
    return std::uint16_t(p[0] | p[1] << 8);
}

// What the loader reads of a bitmap's headers.
struct BitmapHeader {
    std::uint32_t offBits = 0, infoSize = 0, bitCount = 0, compression = 0, planes = 0, colorsUsed = 0;
    std::int64_t width = 0, height = 0;  // height < 0: top-down rows
};

// The bitmap's headers, checked before Qt allocates anything: the "BM" mark, a size within
// the limits, and, for uncompressed rows, a file long enough to hold every row.
BitmapHeader CheckBitmapHeader(QFile& file) {
    const QByteArray head = file.peek(14 + 40);
    if (head.size() < 14) Raise(QString::fromLatin1(kStreamReadError));
    if (head[0] != 'B' || head[1] != 'M') Raise(QString::fromLatin1(kBitmapNotValid));
    if (head.size() < 14 + 4) Raise(QString::fromLatin1(kStreamReadError));
    BitmapHeader h;
    h.offBits = U32(head, 10);
    h.infoSize = U32(head, 14);
    if (h.infoSize == 12) {  // the OS/2 core header
        if (head.size() < 14 + 12) Raise(QString::fromLatin1(kStreamReadError));
        h.width = U16(head, 18);
        h.height = U16(head, 20);
        h.bitCount = U16(head, 24);
    } else if (h.infoSize >= 40) {
        if (head.size() < 14 + 40) Raise(QString::fromLatin1(kStreamReadError));
        h.width = std::int32_t(U32(head, 18));
        h.height = std::int32_t(U32(head, 22));
        h.planes = U16(head, 26);
        h.bitCount = U16(head, 28);
        h.compression = U32(head, 30);
        h.colorsUsed = U32(head, 46);
    } else {
        Raise(QString::fromLatin1(kBitmapNotValid));
    }
    const std::int64_t rows = h.height < 0 ? -h.height : h.height;
    if (h.width <= 0 || rows == 0) Raise(QString::fromLatin1(kBitmapNotValid));
    CheckSize(h.width, rows);
    // Uncompressed (BI_RGB) or bit-field rows have a known length: a file too short for
    // them is cut off, as a short read is.
    if (h.compression == 0 || h.compression == 3) {
        if (h.bitCount == 0 || h.bitCount > 32) Raise(QString::fromLatin1(kBitmapNotValid));
        const std::int64_t rowBytes = (h.width * h.bitCount + 31) / 32 * 4;
        if (std::int64_t(h.offBits) + rowBytes * rows > file.size()) Raise(QString::fromLatin1(kStreamReadError));
    }
    return h;
}

// The common bitmap whose rows are already the picture's rows: the plain 40-byte header,
// one plane, 24 bits, uncompressed, no colour table, pixels after the headers. Qt reads
// exactly these bytes for it; anything else is left to Qt.
bool IsPlain24Bit(const BitmapHeader& h) {
    return h.infoSize == 40 && h.planes == 1 && h.bitCount == 24 && h.compression == 0 && h.colorsUsed == 0 &&
           h.offBits >= 14 + 40;
}

void WhitenPadding(Picture& picture) {
    const int used = 3 * picture.Width();
    for (int y = 0; y < picture.Height(); ++y)
        std::memset(picture.ScanLine(y) + used, 0xFF, std::size_t(picture.Stride() - used));
}

// The rows straight from the file into the picture, the kernel writing each where it
// belongs (bottom-up files fill the picture from its last row): no decoded copy.
Picture ReadPlain24Bit(QFile& file, const BitmapHeader& h) {
    const int height = int(h.height < 0 ? -h.height : h.height);
    Picture picture(int(h.width), height, Picture::Unfilled{});
    const std::size_t rowBytes = std::size_t(picture.Stride());  // the file's row length too
    constexpr int kRowsPerCall = 1024;                           // IOV_MAX on Linux
    int row = 0;                                                 // file rows complete
    std::size_t partial = 0;                                     // bytes of the next file row already read
    while (row < height) {
        iovec parts[kRowsPerCall];
        int count = 0;
        for (int r = row; r < height && count < kRowsPerCall; ++r, ++count) {
            const std::size_t skip = r == row ? partial : 0;
            parts[count] = {picture.ScanLine(h.height < 0 ? r : height - 1 - r) + skip, rowBytes - skip};
        }
        const ssize_t got = ::preadv(file.handle(), parts, count, off_t(h.offBits + row * rowBytes + partial));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) Raise(QString::fromLatin1(kStreamReadError));  // the file shrank after the check
        const std::size_t done = partial + std::size_t(got);
        row += int(done / rowBytes);
        partial = done % rowBytes;
    }
    WhitenPadding(picture);
    return picture;
}

// A PNG's size stands in its first chunk, IHDR: checked before Qt reads further.
void CheckPngHeader(QFile& file) {
    const QByteArray head = file.peek(24);
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR") return;
    auto big32 = [&](int at) {
        const auto* p = reinterpret_cast<const unsigned char*>(head.constData()) + at;
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
    };
    CheckSize(big32(16), big32(20));
}

// Any decoded image into the 24-bit blue-green-red rows; an alpha channel is dropped
// (the colour under it is kept, not blended). The 32-bit formats are read as they stand;
// every other one goes through ARGB32 as it always has, so each colour comes out the same.
// The decoded image is given up once converted: at most two copies live at once.
Picture ToPicture(QImage decoded) {
    if (decoded.format() != QImage::Format_RGB32 && decoded.format() != QImage::Format_ARGB32)
        decoded = std::move(decoded).convertToFormat(QImage::Format_ARGB32);
    if (decoded.isNull()) throw Error("Out of memory");
    Picture picture(decoded.width(), decoded.height(), Picture::Unfilled{});
    for (int y = 0; y < decoded.height(); ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(decoded.constScanLine(y));
        std::uint8_t* to = picture.ScanLine(y);
        for (int x = 0; x < decoded.width(); ++x) {
            const std::uint32_t p = from[x];
            to[3 * x] = std::uint8_t(p);            // blue
            to[3 * x + 1] = std::uint8_t(p >> 8);   // green
            to[3 * x + 2] = std::uint8_t(p >> 16);  // red
        }
    }
    WhitenPadding(picture);
    return picture;
}

}  // namespace

void SetPictureAllocationLimit() { QImageReader::setAllocationLimit(kAllocationLimitMb); }

void LoadPicture(const QString& fileName, Picture& picture) {
    const Kind kind = KindOf(fileName);

    QFile file(fileName);
    if (QFileInfo(fileName).isDir() || !file.open(QIODevice::ReadOnly))
        Raise(QString::fromLatin1(kCannotOpen).arg(fileName));
    if (file.size() == 0) {
        picture = Picture();
        return;
    }
    if (kind == Kind::Bitmap) {
        const BitmapHeader header = CheckBitmapHeader(file);
        if (IsPlain24Bit(header)) {
            picture = ReadPlain24Bit(file, header);
            return;
        }
    }
    if (kind == Kind::Png) CheckPngHeader(file);

    QImageReader reader(&file, QtFormat(kind));
    reader.setAutoTransform(false);
    const QSize claimed = reader.size();
    if (claimed.isValid()) CheckSize(claimed.width(), claimed.height());

    // Some of Qt's decoders leave the rows they never reach (an RLE bitmap that ends early)
    // as the memory was; Qt reuses an image of the right size and format, so one cleared
    // beforehand keeps stale memory out of the picture.
    QImage decoded;
    const QImage::Format format = reader.imageFormat();
    if (claimed.isValid() && format != QImage::Format_Invalid) {
        decoded = QImage(claimed, format);
        decoded.fill(0);
    }
    if (!reader.read(&decoded) || decoded.isNull()) Raise(QString::fromLatin1(InvalidMessage(kind)));
    CheckSize(decoded.width(), decoded.height());
    Picture loaded = ToPicture(std::move(decoded));
    picture = std::move(loaded);
}

QString FileExtension(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

bool IsSavablePictureName(const QString& fileName) {
    const QString lower = FileExtension(fileName).toLower();
    return lower == u"bmp" || lower == u"png";
}

void SavePicture(const Picture& picture, const QString& fileName) {
    const QString extension = FileExtension(fileName);
    if (!IsSavablePictureName(fileName)) Raise(QString::fromLatin1(kUnknownExtension).arg(extension));
    if (picture.Empty()) Raise(QString::fromLatin1(kEmptyPicture));

    const QByteArray bytes = extension.toLower() == u"bmp" ? EncodeBmp(picture) : EncodePng(picture);
    if (bytes.isEmpty()) Raise(QString::fromLatin1(kStreamWriteError));

    WriteWholeFile(fileName, bytes);
}

QImage AsQImage(const Picture& picture) {
    if (picture.Empty()) return QImage();
    return QImage(picture.Bits(), picture.Width(), picture.Height(), picture.Stride(), QImage::Format_BGR888);
}

}  // namespace terrella

#include "pictures/picture_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <cstdint>
#include <cstring>
#include <string>

#include "numeric/error.h"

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
constexpr const char* kCannotCreate = "Cannot create file %1";
constexpr const char* kStreamWriteError = "Stream write error";
constexpr const char* kEmptyPicture = "Cannot save an empty picture";

[[noreturn]] void Raise(const QString& message) { throw Error(message.toStdString()); }

enum class Kind { Bitmap, Png, Icon };

// The kind by the name's extension: what follows the last "." of the file's own name.
Kind KindOf(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1);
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

// The bitmap's headers, checked before Qt allocates anything: the "BM" mark, a size within
// the limits, and, for uncompressed rows, a file long enough to hold every row.
void CheckBitmapHeader(QFile& file) {
    const QByteArray head = file.peek(14 + 40);
    if (head.size() < 14) Raise(QString::fromLatin1(kStreamReadError));
    if (head[0] != 'B' || head[1] != 'M') Raise(QString::fromLatin1(kBitmapNotValid));
    if (head.size() < 14 + 4) Raise(QString::fromLatin1(kStreamReadError));
    const std::uint32_t offBits = U32(head, 10);
    const std::uint32_t infoSize = U32(head, 14);
    std::int64_t width = 0, height = 0;
    std::uint32_t bitCount = 0, compression = 0;
    if (infoSize == 12) {  // the OS/2 core header
        if (head.size() < 14 + 12) Raise(QString::fromLatin1(kStreamReadError));
        width = U16(head, 18);
        height = U16(head, 20);
        bitCount = U16(head, 24);
    } else if (infoSize >= 40) {
        if (head.size() < 14 + 40) Raise(QString::fromLatin1(kStreamReadError));
        width = std::int32_t(U32(head, 18));
        height = std::int32_t(U32(head, 22));
        bitCount = U16(head, 28);
        compression = U32(head, 30);
    } else {
        Raise(QString::fromLatin1(kBitmapNotValid));
    }
    if (height < 0) height = -height;  // top-down rows
    if (width <= 0 || height == 0) Raise(QString::fromLatin1(kBitmapNotValid));
    CheckSize(width, height);
    // Uncompressed (BI_RGB) or bit-field rows have a known length: a file too short for
    // them is cut off, as a short read is.
    if (compression == 0 || compression == 3) {
        if (bitCount == 0 || bitCount > 32) Raise(QString::fromLatin1(kBitmapNotValid));
        const std::int64_t rowBytes = (width * bitCount + 31) / 32 * 4;
        if (std::int64_t(offBits) + rowBytes * height > file.size()) Raise(QString::fromLatin1(kStreamReadError));
    }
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
// (the colour under it is kept, not blended).
Picture ToPicture(const QImage& decoded) {
    const QImage argb = decoded.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull()) throw Error("Out of memory");
    Picture picture(argb.width(), argb.height());
    for (int y = 0; y < argb.height(); ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(argb.constScanLine(y));
        std::uint8_t* to = picture.ScanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            const std::uint32_t p = from[x];
            to[3 * x] = std::uint8_t(p);             // blue
            to[3 * x + 1] = std::uint8_t(p >> 8);    // green
            to[3 * x + 2] = std::uint8_t(p >> 16);   // red
        }
    }
    return picture;
}

}  // namespace

void LoadPicture(const QString& fileName, Picture& picture) {
    const Kind kind = KindOf(fileName);

    QFile file(fileName);
    if (QFileInfo(fileName).isDir() || !file.open(QIODevice::ReadOnly))
        Raise(QString::fromLatin1(kCannotOpen).arg(fileName));
    if (file.size() == 0) {
        picture = Picture();
        return;
    }
    if (kind == Kind::Bitmap) CheckBitmapHeader(file);
    if (kind == Kind::Png) CheckPngHeader(file);

    QImageReader::setAllocationLimit(kAllocationLimitMb);
    QImageReader reader(&file, QtFormat(kind));
    reader.setAutoTransform(false);
    const QSize claimed = reader.size();
    if (claimed.isValid()) CheckSize(claimed.width(), claimed.height());

    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull()) Raise(QString::fromLatin1(InvalidMessage(kind)));
    CheckSize(decoded.width(), decoded.height());
    Picture loaded = ToPicture(decoded);
    picture = std::move(loaded);
}

void SavePicture(const Picture& picture, const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1);
    const QString lower = extension.toLower();
    if (lower != u"bmp" && lower != u"png") Raise(QString::fromLatin1(kUnknownExtension).arg(extension));
    if (picture.Empty()) Raise(QString::fromLatin1(kEmptyPicture));

    QByteArray bytes;
    if (lower == u"bmp") {
        // A Windows bitmap of 24 bits a pixel, bottom-up rows padded to four bytes: the
        // picture's own row layout, so each row is written as it stands.
        const std::uint32_t imageSize = std::uint32_t(picture.Stride()) * std::uint32_t(picture.Height());
        const std::uint32_t offBits = 14 + 40;
        bytes.reserve(qsizetype(offBits) + qsizetype(imageSize));
        auto put16 = [&](std::uint16_t v) { bytes.append(char(v & 0xFF)).append(char(v >> 8)); };
        auto put32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) bytes.append(char((v >> (8 * i)) & 0xFF));
        };
        bytes.append("BM", 2);
        put32(offBits + imageSize);
        put32(0);
        put32(offBits);
        put32(40);
        put32(std::uint32_t(picture.Width()));
        put32(std::uint32_t(picture.Height()));
        put16(1);
        put16(24);
        put32(0);  // BI_RGB
        put32(imageSize);
        put32(2835);  // 72 dots per inch
        put32(2835);
        put32(0);
        put32(0);
        for (int y = picture.Height() - 1; y >= 0; --y)
            bytes.append(reinterpret_cast<const char*>(picture.ScanLine(y)), picture.Stride());
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(AsQImage(picture))) Raise(QString::fromLatin1(kStreamWriteError));
    }

    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Raise(QString::fromLatin1(kCannotCreate).arg(fileName));
    if (file.write(bytes) != bytes.size() || !file.flush()) Raise(QString::fromLatin1(kStreamWriteError));
    file.close();
    if (file.error() != QFileDevice::NoError) Raise(QString::fromLatin1(kStreamWriteError));
}

QImage AsQImage(const Picture& picture) {
    if (picture.Empty()) return QImage();
    return QImage(picture.Bits(), picture.Width(), picture.Height(), picture.Stride(), QImage::Format_BGR888);
}

}  // namespace terrella

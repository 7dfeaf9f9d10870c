// The picture loader, with small files made here.
#include "pictures/qt_picture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "numeric/error.h"
#include "pictures/picture_file.h"
#include "testsupport/test_picture.h"

namespace terrella {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ColourAt = std::function<Rgb(int x, int y)>;  // y = 0 is the top row

// Windows bitmaps store their numbers low byte first. The low 16 bits of the argument are written
// and higher ones are dropped, which lets Put32 pass v & 0xFFFF and MakeBmp pass plain ints.
void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
// Low half first, then high half: 0x12345678 goes out as 78 56 34 12.
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A Windows bitmap written byte by byte: BITMAPFILEHEADER, BITMAPINFOHEADER, an optional
// palette, then rows (bottom-up unless `topDown`) padded to four bytes.
// bits: 24 or 32 (direct colour), 8 (palette of `palette`).
Bytes MakeBmp(int width, int height, int bits, const ColourAt& colour, bool topDown = false,
              const std::vector<Rgb>& palette = {}) {
    // Rounds the bits of a row up to whole 32-bit words. Five pixels of 24 bits are 120 bits, (120
    // + 31) / 32 = 4 words, so 16 bytes for 15 bytes of colour.
    const int rowBytes = (width * bits + 31) / 32 * 4;
    const int paletteBytes = int(palette.size()) * 4;
    // The pixels follow the 14-byte file header, the 40-byte info header and the palette at four
    // bytes a colour. Without a palette that is byte 54, the position that WithGap,
    // WithPaddingBytes and WithCoreHeader count on.
    const std::uint32_t offBits = 14 + 40 + paletteBytes;
    Bytes b;
    b.push_back('B');
    b.push_back('M');
    Put32(b, offBits + rowBytes * height);
    Put32(b, 0);
    Put32(b, offBits);
    Put32(b, 40);
    Put32(b, std::uint32_t(width));
    // A negative height is how the format marks rows stored from the top down: -4 is stored as FC
    // FF FF FF.
    Put32(b, std::uint32_t(topDown ? -height : height));
    Put16(b, 1);
    Put16(b, bits);
    Put32(b, 0);
    Put32(b, rowBytes * height);
    Put32(b, 2835);
    Put32(b, 2835);
    // The number of palette colours in use. It is 0 for 24 and 32 bits, where no palette is
    // written.
    Put32(b, std::uint32_t(palette.size()));
    Put32(b, 0);
    // A palette entry is four bytes, blue first, the last one a reserved zero.
    for (const Rgb& c : palette) {
        b.push_back(c.b);
        b.push_back(c.g);
        b.push_back(c.r);
        b.push_back(0);
    }
    // Here i counts rows in file order and y rows of the picture. With height 3 and bottom-up
    // order, the first row written is y = 2.
    for (int i = 0; i < height; ++i) {
        const int y = topDown ? i : height - 1 - i;
        Bytes row;
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour(x, y);
            if (bits == 8) {
                // The search for the index has no end test, so each colour that the function gives
                // for an 8-bit bitmap must be in the palette. If a colour stood there twice, the
                // first index would be written.
                int index = 0;
                while (!(palette[index] == c)) ++index;
                row.push_back(std::uint8_t(index));
            } else {
                row.push_back(c.b);
                row.push_back(c.g);
                row.push_back(c.r);
                if (bits == 32) row.push_back(0xFF);
            }
        }
        // Fills the row up to its padded length with zeros. Rows of 32-bit pixels, and 24-bit rows
        // whose width is a multiple of four, already have that length.
        row.resize(rowBytes, 0);
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// Each channel depends on x and y in its own way, so swapped channels, mirrored rows or a shifted
// start give different pixels. Pixel (4, 2) is red 170, green 80, blue 150. Larger pictures wrap
// modulo 256: at x = 7 red is 290 - 256 = 34.
Rgb Pattern(int x, int y) {
    return {std::uint8_t(10 + 40 * x), std::uint8_t(20 + 30 * y), std::uint8_t(200 - 7 * x - 11 * y)};
}

// The colours are set in a 32-bit image and converted afterwards, so that the same pattern can be
// had in whichever format the encoder is to see. Converting to ARGB32 gives each pixel full alpha.
QImage PatternImage(int width, int height, QImage::Format format) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = Pattern(x, y);
            image.setPixel(x, y, qRgb(c.r, c.g, c.b));
        }
    return image.convertToFormat(format);
}

// Uses Qt's writers, so the PNG and icon files come from an encoder other than the one under test.
// The check is an EXPECT because a fatal ASSERT may stand only in a function that returns void;
// after a failed write the caller still gets whatever bytes there are.
Bytes Encode(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return Bytes(bytes.begin(), bytes.end());
}

// The checksum PNG puts after each chunk, worked out bit by bit without a table. It covers the
// bytes from index `from` to the end.
std::uint32_t Crc32(const Bytes& data, std::size_t from) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < data.size(); ++i) {
        crc ^= data[i];
        // 0u - (crc & 1) is a mask: all ones when the bit shifted out is 1, so that the polynomial
        // is mixed in, and zero when it is 0, so that the step is a plain shift.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A PNG that is only a signature and an IHDR claiming the given size.
Bytes PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    // The last four bytes are the chunk's length, high byte first. The 13 counts the chunk's data
    // (two sizes of four bytes and five single bytes) but not its type name.
    Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13};
    Bytes chunk = {'I', 'H', 'D', 'R'};
    // PNG numbers go high byte first, unlike Put32's: 50000 becomes 00 00 C3 50.
    for (std::uint32_t v : {width, height})
        for (int i = 3; i >= 0; --i) chunk.push_back(std::uint8_t(v >> (8 * i)));
    for (std::uint8_t v : {8, 2, 0, 0, 0}) chunk.push_back(v);  // 8-bit RGB
    // PNG's checksum covers the type name as well as the data but not the length, so the chunk is
    // built apart from the signature and length and joined to them afterwards.
    const std::uint32_t crc = Crc32(chunk, 0);
    b.insert(b.end(), chunk.begin(), chunk.end());
    for (int i = 3; i >= 0; --i) b.push_back(std::uint8_t(crc >> (8 * i)));
    return b;
}

// googletest makes a new fixture object for each test, so each test gets an empty folder of its
// own, and file names may be used again from one test to the next.
class PictureFileTest : public ::testing::Test {
protected:
    // Writes the bytes into the test's folder and returns the full path. The QFile is closed as
    // the function returns, which flushes it, so the loader that is given the path finds the whole
    // file.
    QString Write(const QString& name, const Bytes& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return path;
    }
    // Gives the path without making a file: for targets of SavePicture and for files that must be
    // missing.
    QString Path(const QString& name) const { return dir_.filePath(name); }

    // A picture that is not what any file below holds, to see that an error keeps it.
    static Picture Previous() {
        // A new picture is white, as the AsQImage test below expects. The 7, the blue of pixel (0,
        // 1), makes this one differ even from a new picture of the same size.
        Picture p(2, 3);
        p.ScanLine(1)[0] = 7;
        return p;
    }

    // The ASSERTs leave this function at the first difference but not the test that called it: a
    // caller with a loop goes on to its next case unless it looks at HasFailure.
    static void ExpectPixels(const Picture& picture, int width, int height, const ColourAt& colour) {
        ASSERT_EQ(picture.Width(), width);
        ASSERT_EQ(picture.Height(), height);
        ASSERT_EQ(picture.Stride(), Picture::StrideFor(width));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Pixels lie blue, green, red in memory, hence the reversed indices in the
                // comparison.
                const std::uint8_t* p = picture.ScanLine(y) + 3 * x;
                const Rgb want = colour(x, y);
                ASSERT_EQ((Rgb{p[2], p[1], p[0]}), want) << "pixel " << x << "," << y;
            }
    }

    // Loads a file that must be refused and returns the message, checking on the way that the
    // picture passed in was not touched.
    std::string LoadError(const QString& path) {
        Picture picture = Previous();
        try {
            LoadPicture(path, picture);
        } catch (const Error& e) {
            EXPECT_EQ(picture, Previous()) << "the previous picture must stay";
            return e.what();
        }
        // Reached when nothing was thrown. The failure is recorded, and the empty string returned
        // then fails the caller's comparison with its message too.
        ADD_FAILURE() << "no error for " << path.toStdString();
        return {};
    }

    QTemporaryDir dir_;
};

// `bytes` is a function so that the file is built inside the loop, after SCOPED_TRACE: a failure
// while encoding is then reported under the name of its case.
struct GoodCase {
    const char* name;
    std::function<Bytes()> bytes;
    int width, height;
    ColourAt colour;
};

TEST_F(PictureFileTest, LoadsEveryKindAndDepthInto24BitTopDownRows) {
    const std::vector<Rgb> palette = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {12, 34, 56}, {255, 255, 255}};
    // Steps through the palette along each row and by two entries from row to row: pixel (4, 2)
    // takes entry 8 % 5 = 3, which is 12, 34, 56. The colours all differ, so MakeBmp finds the
    // same index again.
    const ColourAt paletted = [&](int x, int y) { return palette[(x + 2 * y) % palette.size()]; };
    // The widths 4, 1, 2 and 3 of the 24-bit bitmaps need 0, 1, 2 and 3 bytes of row padding. The
    // names in capitals and mixed case check that the case of the extension does not matter.
    const std::vector<GoodCase> cases = {
        {"b24.bmp", [] { return MakeBmp(4, 3, 24, Pattern); }, 4, 3, Pattern},
        {"b24odd1.bmp", [] { return MakeBmp(1, 1, 24, Pattern); }, 1, 1, Pattern},
        {"b24odd3.bmp", [] { return MakeBmp(3, 2, 24, Pattern); }, 3, 2, Pattern},
        {"b24odd5.bmp", [] { return MakeBmp(5, 3, 24, Pattern); }, 5, 3, Pattern},
        {"b24top.bmp", [] { return MakeBmp(5, 4, 24, Pattern, true); }, 5, 4, Pattern},
        {"b32.bmp", [] { return MakeBmp(3, 3, 32, Pattern); }, 3, 3, Pattern},
        {"b32top.bmp", [] { return MakeBmp(2, 4, 32, Pattern, true); }, 2, 4, Pattern},
        {"b8.bmp", [&] { return MakeBmp(5, 3, 8, paletted, false, palette); }, 5, 3, paletted},
        {"b8top.bmp", [&] { return MakeBmp(3, 4, 8, paletted, true, palette); }, 3, 4, paletted},
        {"UPPER.BMP", [] { return MakeBmp(2, 2, 24, Pattern); }, 2, 2, Pattern},
        {"Mixed.BmP", [] { return MakeBmp(2, 2, 24, Pattern); }, 2, 2, Pattern},
        {"p.png", [] { return Encode(PatternImage(5, 3, QImage::Format_RGB888), "png"); }, 5, 3, Pattern},
        {"alpha.PNG", [] { return Encode(PatternImage(3, 2, QImage::Format_ARGB32), "png"); }, 3, 2, Pattern},
        {"i.ico", [] { return Encode(PatternImage(4, 4, QImage::Format_ARGB32), "ico"); }, 4, 4, Pattern},
        {"I.ICO", [] { return Encode(PatternImage(3, 5, QImage::Format_RGB32), "ico"); }, 3, 5, Pattern},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from a picture with other contents shows that loading replaces both the size
        // and the pixels.
        Picture picture = Previous();
        const QString path = Write(QString::fromLatin1(c.name), c.bytes());
        ASSERT_NO_THROW(LoadPicture(path, picture));
        ExpectPixels(picture, c.width, c.height, c.colour);
    }
}

// Green and blue hold the low and high byte of y, so rows stay distinct far beyond 256: row 300
// has green 44 and blue 1. A block of rows read to the wrong place therefore shows up.
Rgb RowNumber(int x, int y) { return {std::uint8_t(x), std::uint8_t(y), std::uint8_t(y >> 8)}; }

// Overwrites `size` bytes at `at`, low byte first, in its own copy. In these headers 2 is the file
// size, 10 the offset of the pixels, 14 the info header's size, 18 and 22 width and height, 26 the
// planes, 30 the compression and 46 the colours used. at() throws if the position is past the end.
Bytes Patched(Bytes b, int at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) b.at(std::size_t(at + i)) = std::uint8_t(value >> (8 * i));
    return b;
}

// The pixels moved `gap` bytes further from the headers, the offset saying so.
Bytes WithGap(Bytes b, int gap) {
    // Byte 54 is where the pixels begin in a bitmap without a palette. The size field is set after
    // the insertion, since it is taken from the new length; a gap of 10 gives the offset 64.
    b.insert(b.begin() + 54, std::size_t(gap), 0x5A);
    b = Patched(b, 2, std::uint32_t(b.size()), 4);
    return Patched(b, 10, 54 + std::uint32_t(gap), 4);
}

// Row padding that is not zero, which the picture must not take over.
Bytes WithPaddingBytes(int width, int height, bool topDown) {
    Bytes b = MakeBmp(width, height, 24, Pattern, topDown);
    const int rowBytes = (width * 24 + 31) / 32 * 4;
    // The padding sits at the same place in each stored row, so the order of the rows does not
    // matter here. At width 5 it is the one byte 15 of 16, at width 7 the bytes 21 to 23 of 24.
    for (int y = 0; y < height; ++y)
        for (int i = 3 * width; i < rowBytes; ++i) b[54 + y * rowBytes + i] = 0xA5;
    return b;
}

// 24-bit bitmaps whose rows the loader reads itself, and close relatives it leaves to Qt:
// each must give exactly the pixels Qt's own reader gives, with white row padding.
TEST_F(PictureFileTest, Plain24BitBitmapsGiveWhatQtGives) {
    const std::vector<std::pair<const char*, std::function<Bytes()>>> cases = {
        {"Padded", [] { return WithPaddingBytes(5, 3, false); }},
        {"PaddedTopDown", [] { return WithPaddingBytes(7, 4, true); }},
        {"Gap", [] { return WithGap(MakeBmp(3, 2, 24, Pattern), 10); }},
        {"GapTopDown", [] { return WithGap(MakeBmp(2, 3, 24, Pattern, true), 3); }},
        // More rows than one read call takes, each row its own colour.
        {"Tall", [] { return MakeBmp(3, 2100, 24, RowNumber); }},
        {"TallTopDown", [] { return MakeBmp(2, 2049, 24, RowNumber, true); }},
        {"ColoursUsed", [] { return Patched(MakeBmp(3, 2, 24, Pattern), 46, 2, 4); }},
        {"TwoPlanes", [] { return Patched(MakeBmp(3, 2, 24, Pattern), 26, 2, 2); }},
        {"OffsetInsideHeaders", [] { return Patched(MakeBmp(3, 2, 24, Pattern), 10, 20, 4); }},
        {"ThirtyTwoBits", [] { return MakeBmp(3, 3, 32, Pattern); }},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const QString path = Write(QString::fromLatin1(name) + QStringLiteral(".bmp"), bytes());
        QImageReader reader(path, "bmp");
        const QImage qt = reader.read().convertToFormat(QImage::Format_ARGB32);
        // Qt decides what is right for each case: where its reader refuses the file, the loader
        // must refuse it too. Converting a null image gives a null image, so the test may come
        // after the conversion.
        if (qt.isNull()) {
            EXPECT_EQ(LoadError(path), "Bitmap image is not valid");
            continue;
        }
        Picture picture = Previous();
        ASSERT_NO_THROW(LoadPicture(path, picture));
        ExpectPixels(picture, qt.width(), qt.height(), [&](int x, int y) {
            const QRgb p = qt.pixel(x, y);
            return Rgb{std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p))};
        });
        // EncodeBmp writes rows together with their padding, so bytes taken over from a loaded
        // file would find their way into a saved one. At width 3 the bytes 9 to 11 of each row are
        // checked.
        for (int y = 0; y < picture.Height(); ++y)
            for (int i = 3 * picture.Width(); i < picture.Stride(); ++i)
                ASSERT_EQ(picture.ScanLine(y)[i], 0xFF) << "padding byte " << i << " of row " << y;
    }
}

// The OS/2 core header (12 bytes, 16-bit sizes) over the rows of `b`, a bitmap of MakeBmp.
Bytes WithCoreHeader(const Bytes& b, int width, int height) {
    Bytes core(b.begin(), b.begin() + 14);
    // Three 32-bit words hold the 12 bytes: the header's own size, then width and height, then
    // planes and bits, each pair packed with the first in the low half. For 5 x 3 the second word
    // is stored as 05 00 03 00.
    for (const std::uint32_t v : {12u, std::uint32_t(width) | std::uint32_t(height) << 16, 1u | 24u << 16})
        Put32(core, v);
    core.insert(core.end(), b.begin() + 54, b.end());
    core = Patched(core, 2, std::uint32_t(core.size()), 4);
    // The pixels now begin at 26, after the 14-byte file header and the 12-byte core header.
    return Patched(core, 10, 14 + 12, 4);
}

// What the loader gives for the bytes of `name` in memory: a picture, or its message.
std::variant<Picture, std::string> DecodedBytes(const std::string& name, const Bytes& bytes) {
    // Both outcomes are turned into a value, so that the test can compare a refusal as exactly as
    // it compares a picture.
    try {
        return DecodePictureFile(name, bytes.data(), bytes.size(), kAnyPicture, StandardDecoders());
    } catch (const Error& e) {
        return std::string(e.what());
    }
}

// A bitmap whose rows are read from the file straight into the picture gives what its bytes
// give in memory, picture or message, whatever its headers say: bottom-up and top-down, rows
// padded or not, more rows than one read call takes, rows enough to be read in two halves at
// once, a gap or an offset inside the headers, other headers, a file cut off or longer,
// depths the plain reading leaves to the decoder.
TEST_F(PictureFileTest, ABitmapReadFromItsFileGivesWhatItsBytesGive) {
    // 54 bytes of headers and three rows of 16: 102 bytes. The damaged cases below are measured
    // against this; an offset of 60, for example, leaves 42 of the 48 bytes the rows need.
    const Bytes plain = MakeBmp(5, 3, 24, Pattern);
    // ReadRows splits a read from 4,194,304 bytes on. Large has 3000 x 1500 = 4,500,000 bytes of
    // rows and LargePaddedTopDownOddRows 3004 x 1401 = 4,208,604, just above the mark, with halves
    // of 700 and 701 rows. If the mark is raised, these pictures must grow with it. LongerHeader's
    // gap of 68 puts the pixels at 122 = 14 + 108, right after the header size it claims.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"BottomUp", plain},
        {"TopDown", MakeBmp(6, 4, 24, Pattern, true)},
        {"Padded1", WithPaddingBytes(1, 3, false)},
        {"Padded2TopDown", WithPaddingBytes(2, 5, true)},
        {"Unpadded", MakeBmp(4, 3, 24, Pattern)},
        {"Tall", MakeBmp(3, 2100, 24, RowNumber)},
        {"TallTopDown", MakeBmp(2, 2049, 24, RowNumber, true)},
        {"Large", MakeBmp(1000, 1500, 24, RowNumber)},  // 4.5 MB of rows
        {"LargePaddedTopDownOddRows", MakeBmp(1001, 1401, 24, RowNumber, true)},
        {"Gap", WithGap(plain, 7)},
        {"OffsetInsideHeaders", Patched(plain, 10, 20, 4)},
        {"OffsetPastTheEnd", Patched(plain, 10, 5000, 4)},
        {"OffsetLeavesRowsShort", Patched(plain, 10, 60, 4)},
        {"CoreHeader", WithCoreHeader(plain, 5, 3)},
        {"LongerHeader", Patched(WithGap(plain, 68), 14, 108, 4)},
        {"TwoPlanes", Patched(plain, 26, 2, 2)},
        {"ZeroHeight", Patched(plain, 22, 0, 4)},
        {"CutOff", Bytes(plain.begin(), plain.end() - 1)},
        {"HeadersOnly", Bytes(plain.begin(), plain.begin() + 54)},
        {"OneByteOfRows", Bytes(plain.begin(), plain.begin() + 55)},
        {"TrailingBytes",
         [&] {
             // The size field still says 102 while the file has 111 bytes.
             Bytes b = plain;
             b.insert(b.end(), 9, 0x33);
             return b;
         }()},
        {"BitFields24", Patched(plain, 30, 3, 4)},
        {"Rle8Claimed", Patched(plain, 30, 1, 4)},
        {"ThirtyTwoBits", MakeBmp(3, 3, 32, Pattern)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const QString path = Write(QString::fromLatin1(name) + QStringLiteral(".bmp"), bytes);
        // The same path goes to both ways of loading, so a message that names the file reads alike
        // in both.
        const std::variant<Picture, std::string> want = DecodedBytes(path.toStdString(), bytes);
        Picture picture = Previous();
        try {
            // Passing a std::string picks the loader without Qt, whose defaults are the same
            // decoders and the same use that DecodedBytes names.
            LoadPicture(path.toStdString(), picture);
            // The text after << is evaluated only when the check fails, and then the variant does
            // hold a message, so std::get does not throw.
            ASSERT_TRUE(std::holds_alternative<Picture>(want)) << "refused in memory: " << std::get<std::string>(want);
            EXPECT_EQ(picture, std::get<Picture>(want));
        } catch (const Error& e) {
            ASSERT_TRUE(std::holds_alternative<std::string>(want)) << "refused from the file only: " << e.what();
            // One side is a std::string, so the texts are compared and not the pointers.
            EXPECT_EQ(e.what(), std::get<std::string>(want));
            EXPECT_EQ(picture, Previous());
        }
    }
}

// A 4 x 3 RLE8 bitmap whose data end after one run on the bottom row.
Bytes ShortRleBitmap() {
    // Headers and two palette entries of four bytes each, all zero until `put` fills in the
    // fields. Unlike Put32, `put` writes in place, so the room has to be there first.
    Bytes b(54 + 8, 0);
    const auto put = [&](int at, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) b[at + i] = std::uint8_t(value >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put(10, 54 + 8, 4);  // pixels after the palette
    put(14, 40, 4);
    put(18, 4, 4);
    put(22, 3, 4);
    put(26, 1, 2);
    put(28, 8, 2);
    put(30, 1, 4);           // RLE8
    put(46, 2, 4);           // two colours
    put(54, 0x001E140A, 4);  // colour 0: red 30, green 20, blue 10 (stored blue first)
    put(58, 0x0032C864, 4);  // colour 1: red 50, green 200, blue 100
    for (const std::uint8_t code : {4, 1, 0, 1}) b.push_back(code);  // four texels of colour 1, then the end
    // Set last, once the four code bytes are in: 62 + 4 = 66.
    put(2, std::uint32_t(b.size()), 4);
    return b;
}

TEST_F(PictureFileTest, RowsAnRleBitmapNeverReachesAreItsFirstColour) {
    const QString path = Write(QStringLiteral("short-rle.bmp"), ShortRleBitmap());
    // What lies in freed memory differs from one allocation to the next, so one good result would
    // prove little about rows the decoder leaves unwritten. The load is repeated over freshly
    // dirtied memory.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // Leave freed memory full of a pattern, where a decoder's image might land.
        for (int size = 16; size < 4096; size *= 2) std::vector<std::uint8_t>(std::size_t(size), 0xAB).clear();
        Picture picture = Previous();
        ASSERT_NO_THROW(LoadPicture(path, picture));
        // The file's first row is the bottom one, y = 2, and is the one the run fills. The two
        // rows above must have colour 0.
        ExpectPixels(picture, 4, 3, [](int, int y) { return y == 2 ? Rgb{50, 200, 100} : Rgb{30, 20, 10}; });
        // ExpectPixels returns only from itself, so without this line one fault could be reported
        // up to 20 times.
        if (HasFailure()) return;
    }
}

// With no use stated, a file of no bytes is not an error for these three kinds. The same kind of
// file is refused when it is loaded as a texture or background, as a later test shows.
TEST_F(PictureFileTest, AnEmptyFileGivesAnEmptyPicture) {
    for (const char* name : {"e.bmp", "e.png", "e.ico"}) {
        Picture picture = Previous();
        LoadPicture(Write(QString::fromLatin1(name), {}), picture);
        EXPECT_TRUE(picture.Empty()) << name;
        EXPECT_EQ(picture.Width(), 0);
        EXPECT_EQ(picture.Height(), 0);
    }
}

struct BadCase {
    const char* name;  // file name to write (nullptr: not written)
    std::function<Bytes()> bytes;
    std::string message;  // "%s" stands for the path as passed
};

TEST_F(PictureFileTest, EveryErrorHasItsMessageAndKeepsThePreviousPicture) {
    // A good bitmap, written under the names with refused extensions as well, so that the name and
    // not the contents must be what causes the refusal.
    Bytes bmp = MakeBmp(4, 4, 24, Pattern);
    // The extension is quoted as it was typed, and the last one counts. Thirteen bytes of 'x' give
    // a read error but forty give an invalid image: a file shorter than the 14-byte header is
    // reported as short before its signature is judged.
    const std::vector<BadCase> cases = {
        {"x.gif", [&] { return bmp; }, "Unknown picture file extension (.gif)"},
        {"X.GiF", [&] { return bmp; }, "Unknown picture file extension (.GiF)"},
        {"x.jpeg", [&] { return bmp; }, "Unknown picture file extension (.jpeg)"},
        {"noextension", [&] { return bmp; }, "Unknown picture file extension (.)"},
        {"x.bmp.txt", [&] { return bmp; }, "Unknown picture file extension (.txt)"},
        {"m.wmf", [&] { return bmp; }, "Metafile pictures (.wmf) cannot be shown on this platform"},
        {"m.EMF", [&] { return bmp; }, "Metafile pictures (.EMF) cannot be shown on this platform"},
        {"notbm.bmp", [] { return Bytes(40, 'x'); }, "Bitmap image is not valid"},
        {"png.bmp", [] { return Encode(PatternImage(2, 2, QImage::Format_RGB888), "png"); },
         "Bitmap image is not valid"},
        {"short1.bmp", [] { return Bytes{'B'}; }, "Stream read error"},
        {"short13.bmp", [] { return Bytes{'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}; }, "Stream read error"},
        {"short13x.bmp", [] { return Bytes(13, 'x'); }, "Stream read error"},
        {"headeronly.bmp", [&] { return Bytes(bmp.begin(), bmp.begin() + 14); }, "Stream read error"},
        {"cutbody.bmp", [&] { return Bytes(bmp.begin(), bmp.end() - 5); }, "Stream read error"},
        {"zerowidth.bmp", [] { return MakeBmp(0, 3, 24, Pattern); }, "Bitmap image is not valid"},
        {"wide.bmp",
         [] {
             // 30001 is 0x7531, stored low byte first. The file still holds a single pixel, so the
             // limits must be applied to the header before missing rows are noticed.
             Bytes b = MakeBmp(1, 1, 24, Pattern);
             b[18] = 0x31;
             b[19] = 0x75;
             b[20] = 0;
             b[21] = 0;  // width 30001
             return b;
         },
         "Picture too large (30001 x 1 pixels; at most 20000 x 20000 and 200 million pixels)"},
        {"huge.bmp",
         [] {
             Bytes b = MakeBmp(1, 1, 24, Pattern);
             // Width at 18 and height at 22 both become 0x4E20 = 20000. Each side is just within
             // its limit, but the 400 million pixels are over the limit on the whole.
             for (int at : {18, 22}) {
                 b[at] = 0x20;
                 b[at + 1] = 0x4E;
                 b[at + 2] = 0;
                 b[at + 3] = 0;
             }  // 20000
             return b;
         },
         "Picture too large (20000 x 20000 pixels; at most 20000 x 20000 and 200 million pixels)"},
        {"absurd.bmp",
         [] {
             Bytes b = MakeBmp(1, 1, 24, Pattern);
             // Both sides become 0x7FFFFFFF, the largest positive 32-bit value. Their product does
             // not fit in 32 bits, so the check must not be fooled by an overflow.
             for (int at : {18, 22}) {
                 b[at] = 0xFF;
                 b[at + 1] = 0xFF;
                 b[at + 2] = 0xFF;
                 b[at + 3] = 0x7F;
             }
             return b;
         },
         "Picture too large (2147483647 x 2147483647 pixels; at most 20000 x 20000 and 200 million pixels)"},
        {"huge.png", [] { return PngHeaderOnly(50000, 40000); },
         "Picture too large (50000 x 40000 pixels; at most 20000 x 20000 and 200 million pixels)"},
        {"junk.png", [] { return Bytes(64, 'q'); }, "PNG image is not valid"},
        {"cut.png",
         [] {
             // The first half keeps the signature and a valid size, so the loader gets past the
             // header and fails on the data that are missing after it.
             Bytes b = Encode(PatternImage(40, 40, QImage::Format_RGB888), "png");
             b.resize(b.size() / 2);
             return b;
         },
         "PNG image is not valid"},
        {"junk.ico", [] { return Bytes(64, 'q'); }, "Icon image is not valid"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(QString::fromLatin1(c.name), c.bytes());
        EXPECT_EQ(LoadError(path), c.message);
    }
}

// What the render pass cannot use is refused when it is loaded, the message naming the file
// and both sizes; what it can use is taken, however large.
struct UseCase {
    const char* name;   // file name to write
    int width, height;  // 0 x 0: an empty file
    PictureUse use;
    const char* message;  // empty: taken
};

TEST_F(PictureFileTest, APictureTooSmallForItsUseIsRefusedNamingTheFileAndTheSizes) {
    // The cases stand on both sides of the limit: exactly 1024 x 768 is taken, and one pixel less
    // in either direction is refused.
    const PictureUse background = BackgroundFor(1024, 768);
    const std::vector<UseCase> cases = {
        {"view.bmp", 1024, 768, background, ""},
        {"large.png", 1100, 800, background, ""},
        {"small.png", 400, 300, background,
         "small.png: Picture too small for a background (400 x 300 pixels; at least 1024 x 768)"},
        {"narrow.bmp", 1023, 768, background,
         "narrow.bmp: Picture too small for a background (1023 x 768 pixels; at least 1024 x 768)"},
        {"short.bmp", 1024, 767, background,
         "short.bmp: Picture too small for a background (1024 x 767 pixels; at least 1024 x 768)"},
        {"empty.bmp", 0, 0, background,
         "empty.bmp: Picture too small for a background (0 x 0 pixels; at least 1024 x 768)"},
        {"texel.bmp", 1, 1, kTexture, ""},
        {"empty.png", 0, 0, kTexture, "empty.png: Picture too small for a texture (0 x 0 pixels; at least 1 x 1)"},
        {"EMPTY.BMP", 0, 0, kTexture, "EMPTY.BMP: Picture too small for a texture (0 x 0 pixels; at least 1 x 1)"},
        {"anything.png", 0, 0, kAnyPicture, ""},
    };
    for (const UseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(QString::fromLatin1(c.name));
        // SavePicture refuses an empty picture, so the 0 x 0 cases are written as files of no
        // bytes, which load as an empty picture.
        if (c.width == 0)
            Write(QString::fromLatin1(c.name), {});
        else
            SavePicture(Picture(c.width, c.height), path);
        Picture picture = Previous();
        if (*c.message == '\0') {
            ASSERT_NO_THROW(LoadPicture(path, picture, c.use));
            EXPECT_EQ(picture.Width(), c.width);
            EXPECT_EQ(picture.Height(), c.height);
            continue;
        }
        try {
            LoadPicture(path, picture, c.use);
            ADD_FAILURE() << "taken";
        } catch (const Error& e) {
            // The message begins with the bare file name although the full path was passed, unlike
            // the message for a file that cannot be opened.
            EXPECT_EQ(std::string(e.what()), c.message);
            EXPECT_EQ(picture, Previous()) << "the previous picture must stay";
        }
    }
}

TEST_F(PictureFileTest, AFileThatCannotBeOpenedIsNamedAsPassed) {
    const QString missing = Path(QStringLiteral("missing.bmp"));
    EXPECT_EQ(LoadError(missing), "Cannot open file " + missing.toStdString());
    // The path must come back letter for letter, with its "..", and not in a tidied form.
    EXPECT_EQ(LoadError(QStringLiteral("no/such/dir/../Pic.PNG")), "Cannot open file no/such/dir/../Pic.PNG");
    // A folder whose name looks like a picture cannot be opened as one.
    QDir(dir_.path()).mkdir(QStringLiteral("folder.bmp"));
    // POSIX systems let a folder be opened for reading and fail only at the read, so the loader
    // has to find this out and still report it as a failed open.
    EXPECT_EQ(LoadError(Path(QStringLiteral("folder.bmp"))),
              "Cannot open file " + Path(QStringLiteral("folder.bmp")).toStdString());
    // The extension is looked at first: an unknown kind is refused before any open.
    EXPECT_EQ(LoadError(QStringLiteral("missing.tif")), "Unknown picture file extension (.tif)");
}

TEST_F(PictureFileTest, SavesA24BitBitmapAndAPngThatLoadBackTheSame) {
    Picture picture(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const Rgb c = Pattern(x, y);
            std::uint8_t* p = picture.ScanLine(y) + 3 * x;
            p[0] = c.b, p[1] = c.g, p[2] = c.r;
        }
    // The extension also chooses the encoder when saving, whatever its case.
    for (const char* name : {"out.bmp", "OUT.PNG"}) {
        SCOPED_TRACE(name);
        const QString path = Path(QString::fromLatin1(name));
        SavePicture(picture, path);
        Picture back;
        LoadPicture(path, back);
        ExpectPixels(back, 5, 3, Pattern);
    }
    // Loading back cannot show a mistake that the writer and the reader share, so the file's own
    // bytes are checked too.
    QFile bmp(Path(QStringLiteral("out.bmp")));
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    const QByteArray bytes = bmp.readAll();
    // 54 bytes of headers and three rows of 15 bytes padded to 16 make 102.
    ASSERT_EQ(bytes.size(), 54 + 16 * 3);
    EXPECT_EQ(bytes.left(2), "BM");
    EXPECT_EQ(std::uint8_t(bytes[28]), 24);  // bits a pixel
    // The low byte of the height. A top-down file would store -3, whose low byte is 0xFD.
    EXPECT_EQ(std::uint8_t(bytes[22]), 3);   // positive height: bottom-up
}

// A PNG of any size, rows one or many, odd or even in number, reads back the same through
// Qt's reader (which checks the stream's checksums) and through the loader.
TEST_F(PictureFileTest, APngOfAnySizeReadsBackTheSameElsewhere) {
    // The encoder deflates the rows in two parts, split at height / 2. Height 1 leaves the first
    // part empty, 2 gives one row to each, 3 gives 1 and 2, and 17 gives 8 and 9.
    const std::vector<std::pair<int, int>> sizes = {{1, 1}, {2, 1}, {1, 2}, {1, 3}, {5, 3}, {4, 4}, {33, 17}, {7, 64}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        Picture picture(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Red rises by 37 from pixel to pixel and wraps: in row 0 it goes from 222 to 3,
                // and the sub filter must store (3 - 222) mod 256 = 37. Green and blue change in
                // other steps, so the channels cannot be mistaken for each other.
                const Rgb c = RowNumber(x * 37 + y, y * 11 + x);
                std::uint8_t* p = picture.ScanLine(y) + 3 * x;
                p[0] = c.b, p[1] = c.g, p[2] = c.r;
            }
        const QString path = Path(QStringLiteral("any.png"));
        SavePicture(picture, path);
        QImageReader reader(path, "png");
        const QImage qt = reader.read();
        ASSERT_FALSE(qt.isNull()) << reader.errorString().toStdString();
        ASSERT_EQ(qt.width(), width);
        ASSERT_EQ(qt.height(), height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = picture.ScanLine(y) + 3 * x;
                ASSERT_EQ(qt.pixel(x, y), qRgb(p[2], p[1], p[0])) << "pixel " << x << "," << y;
            }
        Picture back;
        LoadPicture(path, back);
        EXPECT_EQ(back, picture);
    }
}

TEST_F(PictureFileTest, SaveRefusesOtherKindsAndUnwritablePlaces) {
    Picture picture(2, 2);
    try {
        SavePicture(picture, Path(QStringLiteral("x.gif")));
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Unknown picture file extension (.gif)");
    }
    // The folder does not exist, and saving must not make it. The message has to name the path
    // that was passed.
    const QString bad = Path(QStringLiteral("nowhere/x.bmp"));
    try {
        SavePicture(picture, bad);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.what(), "Cannot create file " + bad.toStdString());
    }
}

TEST_F(PictureFileTest, AFailedSaveLeavesTheOldFileWholeAndNothingElse) {
    const QString path = Path(QStringLiteral("view.bmp"));
    const Picture old(4, 4);
    SavePicture(old, path);
    // A file-size limit below the new picture makes the write fail part-way, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    rlimit small = saved;
    // The new bitmap needs 54 + 1024 x 768 x 3 = 2,359,350 bytes, so its write is bound to hit the
    // limit. The old file of 102 bytes was written before the limit was set.
    small.rlim_cur = 4096;
    // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write returns an error that the code under test can handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The message is kept and checked later. The limit holds for the whole process, including any
    // file the test's output goes to, and must be lifted again before a check can fail.
    std::string message;
    try {
        SavePicture(Picture(1024, 768), path);
    } catch (const Error& e) {
        message = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(message, "Stream write error");
    Picture back;
    LoadPicture(path, back);
    EXPECT_TRUE(back == old);
    // Hidden files are listed too, so that a half-written file left under a dotted name would be
    // seen.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"view.bmp"});
}

// Qt refuses to decode a picture larger than its allocation limit, whatever LoadPicture
// allows: the limit set at start-up must hold the largest accepted picture at 4 bytes a pixel.
TEST(PictureAllocationLimit, HoldsTheLargestAcceptedPicture) {
    // The limit is in megabytes. 200 million pixels at 4 bytes are 800,000,000 bytes; divided by
    // 1,048,576 that is 762 after rounding down, and the 1 added gives 763, enough for the
    // remainder.
    EXPECT_GE(QImageReader::allocationLimit(), 200'000'000 * 4 / (1024 * 1024) + 1);
}

TEST(AsQImage, ShowsThePictureBytesWithoutACopy) {
    Picture picture(3, 2);
    picture.ScanLine(1)[3] = 10;  // pixel (1, 1): blue 10
    picture.ScanLine(1)[4] = 20;
    picture.ScanLine(1)[5] = 30;
    const QImage image = AsQImage(picture);
    EXPECT_EQ(image.format(), QImage::Format_BGR888);
    // The same address means that no copy was made, so the picture must outlive the image.
    // constBits() is used because bits() may detach the image and return a copy.
    EXPECT_EQ(image.constBits(), picture.Bits());
    EXPECT_EQ(image.pixel(1, 1), qRgb(30, 20, 10));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    // A picture without pixels becomes a null image.
    EXPECT_TRUE(AsQImage(Picture()).isNull());
}

}  // namespace
}  // namespace terrella

int main(int argc, char** argv) {
    // The icon reader is a plug-in, found through the application object.
    QCoreApplication app(argc, argv);
    // Must run before the tests: PictureAllocationLimit reads the limit that is set here.
    terrella::SetPictureAllocationLimit();
    ::testing::InitGoogleTest(&argc, argv);
    // The application object is local to main and so lives until the last test has ended.
    return RUN_ALL_TESTS();
}

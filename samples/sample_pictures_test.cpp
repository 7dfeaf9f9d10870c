// Checks the sample pictures as the program finds them beside itself: 24-bit bitmaps holding
// the committed PNGs, an Earth texture laid out for the render pass (column 1070 at
// longitude 0), and texel colours whose land/water class matches the land mask.
#include <gtest/gtest.h>

#include <algorithm>

#include <QFile>
#include <QImage>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

const QString kSourceDir = QStringLiteral(SAMPLES_SOURCE_DIR);
const QString kProgramDir = QStringLiteral(SAMPLES_PROGRAM_DIR);

constexpr int kTextureWidth = 2048;
constexpr int kTextureHeight = 1024;
constexpr int kLongitudeZeroColumn = 1070;

QImage LoadRgb(const QString& path) {
    QImage picture(path);
    return picture.isNull() ? picture : picture.convertToFormat(QImage::Format_RGB888);
}

// The shading's rule: water iff blue is strictly greater than red and than green.
bool IsWater(const uchar* texel) { return texel[2] > texel[0] && texel[2] > texel[1]; }

std::uint32_t LittleEndian(const QByteArray& bytes, int offset, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<uchar>(bytes[offset + i]);
    return value;
}

struct BitmapCase {
    const char* name;
    int width, height;
};

class BuiltBitmap : public testing::TestWithParam<BitmapCase> {};

TEST_P(BuiltBitmap, IsA24BitBitmapOfTheCommittedPicture) {
    const auto& c = GetParam();
    const QString bmpPath = kProgramDir + "/" + c.name + ".bmp";
    QFile file(bmpPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << bmpPath.toStdString();
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(LittleEndian(bytes, 2, 4), static_cast<std::uint32_t>(bytes.size())) << "file size field";
    EXPECT_EQ(LittleEndian(bytes, 14, 4), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(static_cast<std::int32_t>(LittleEndian(bytes, 18, 4)), c.width);
    EXPECT_EQ(std::abs(static_cast<std::int32_t>(LittleEndian(bytes, 22, 4))), c.height);
    EXPECT_EQ(LittleEndian(bytes, 28, 2), 24u) << "bits per pixel";
    EXPECT_EQ(LittleEndian(bytes, 30, 4), 0u) << "uncompressed";

    const QImage bitmap = LoadRgb(bmpPath);
    const QImage committed = LoadRgb(kSourceDir + "/" + c.name + ".png");
    ASSERT_FALSE(committed.isNull());
    ASSERT_EQ(bitmap.size(), committed.size());
    for (int row = 0; row < bitmap.height(); ++row) {
        ASSERT_EQ(0, std::memcmp(bitmap.constScanLine(row), committed.constScanLine(row), 3 * bitmap.width()))
            << "row " << row << " differs from the PNG";
    }
}

INSTANTIATE_TEST_SUITE_P(SamplePictures, BuiltBitmap,
                         testing::Values(BitmapCase{"EarthMap", kTextureWidth, kTextureHeight},
                                         BitmapCase{"Conus", 1024, 768}),
                         [](const auto& info) { return std::string(info.param.name); });

// A place whose class is certain a few texels around it; longitude east of Greenwich.
struct LandmarkCase {
    const char* name;
    double latitudeDegrees, longitudeDegrees;
    bool water;
};

class TextureLandmark : public testing::TestWithParam<LandmarkCase> {};

// The texel the render pass uses for a latitude and longitude: rows run from the north pole
// (row 0) to the south pole (row H - 1); columns start at 1070 for longitude 0 and advance
// one per 360 / (W - 1) degrees eastward, wrapping at W.
TEST_P(TextureLandmark, FallsOnTheTexelTheRenderPassReads) {
    const auto& c = GetParam();
    const QImage texture = LoadRgb(kProgramDir + "/EarthMap.bmp");
    ASSERT_EQ(texture.size(), QSize(kTextureWidth, kTextureHeight));
    const double east = std::fmod(c.longitudeDegrees + 360.0, 360.0);
    const int step = static_cast<int>(std::lround(east * (kTextureWidth - 1) / 360.0));
    const int column = (kLongitudeZeroColumn + step) % kTextureWidth;
    const int row = static_cast<int>(std::lround((90.0 - c.latitudeDegrees) * (kTextureHeight - 1) / 180.0));
    const uchar* texel = texture.constScanLine(row) + 3 * column;
    EXPECT_EQ(IsWater(texel), c.water) << "column " << column << ", row " << row << ": rgb " << int(texel[0]) << " "
                                       << int(texel[1]) << " " << int(texel[2]);
}

INSTANTIATE_TEST_SUITE_P(
    EarthMap, TextureLandmark,
    testing::Values(LandmarkCase{"GulfOfGuinea", 0, 0, true}, LandmarkCase{"Sahara", 23, 10, false},
                    LandmarkCase{"London", 51.5, -0.1, false}, LandmarkCase{"EnglishChannel", 50.2, 0, true},
                    LandmarkCase{"Madagascar", -20, 46.5, false}, LandmarkCase{"MozambiqueChannel", -20, 40.5, true},
                    LandmarkCase{"CaspianSea", 42, 50.5, true}, LandmarkCase{"AmazonBasin", -5, -60, false},
                    LandmarkCase{"IndianOcean", -20, 75, true}, LandmarkCase{"PacificAtDateline", 0, 180, true},
                    LandmarkCase{"ChukotkaWestOfDateline", 66, 178, false},
                    LandmarkCase{"ChukotkaEastOfDateline", 66, -173, false},
                    LandmarkCase{"ArcticSeaIceAtNorthPole", 90, 0, true},
                    LandmarkCase{"AntarcticIceSheet", -80, 100, false}, LandmarkCase{"SouthPole", -90, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EarthMapTexture, EveryTexelClassAgreesWithTheLandMask) {
    const QImage texture = LoadRgb(kProgramDir + "/EarthMap.bmp");
    const QImage mask = QImage(kSourceDir + "/land_mask.png").convertToFormat(QImage::Format_Grayscale8);
    ASSERT_EQ(texture.size(), QSize(kTextureWidth, kTextureHeight));
    ASSERT_EQ(mask.size(), texture.size());
    long disagreeing = 0;
    std::string first;
    for (int row = 0; row < texture.height(); ++row) {
        const uchar* texels = texture.constScanLine(row);
        const uchar* land = mask.constScanLine(row);
        for (int column = 0; column < texture.width(); ++column) {
            ASSERT_TRUE(land[column] == 0 || land[column] == 255) << "mask is not two-valued";
            if (IsWater(texels + 3 * column) == (land[column] == 255)) {
                if (disagreeing++ == 0) first = std::to_string(column) + ", " + std::to_string(row);
            }
        }
    }
    EXPECT_EQ(disagreeing, 0) << "first at column, row " << first;
}

// Under the brightest land light (a factor of 1.15) a red above 221 saturates to white and
// a green above 221 is cut: the shipped land stays below both, so no desert turns white.
TEST(EarthMapTexture, LandStaysBelowSaturationUnderTheBrightestLight) {
    const QImage texture = LoadRgb(kProgramDir + "/EarthMap.bmp");
    int brightest = 0;
    for (int row = 0; row < texture.height(); ++row) {
        const uchar* texels = texture.constScanLine(row);
        for (int column = 0; column < texture.width(); ++column) {
            const uchar* texel = texels + 3 * column;  // red, green, blue
            if (!IsWater(texel)) brightest = std::max({brightest, int(texel[0]), int(texel[1])});
        }
    }
    EXPECT_LE(brightest, 221);
    EXPECT_GT(brightest, 150) << "the land should not be dull either";
}

}  // namespace

// The row kernel against the steps of the pass, one latitude row at a time: every visible
// texel's pixel and colour, the counts and the last colour, on views that put texels on
// pixel-rounding ties, on the rim and at the eye, where the exact steps must decide.
#include "render/row_kernel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "render/render_view.h"

namespace terrella {
namespace {

struct TexelWrite {
    int longitude;
    ScreenPoint pixel;
    std::uint8_t red, green, blue;
    bool written;
    friend bool operator==(const TexelWrite&, const TexelWrite&) = default;
};

std::ostream& operator<<(std::ostream& out, const TexelWrite& t) {
    return out << "longitude " << t.longitude << " at " << t.pixel.X << "," << t.pixel.Y << ": " << int(t.red) << " "
               << int(t.green) << " " << int(t.blue) << (t.written ? "" : " (off the picture)");
}

struct Recorder {
    std::vector<TexelWrite> texels;
    int exact = 0;
    void Exact(const RowWork&, int) { ++exact; }
    void Texel(const RowWork&, int longitude, int, ScreenPoint pixel, std::uint8_t red, std::uint8_t green,
               std::uint8_t blue, bool written) {
        texels.push_back({longitude, pixel, red, green, blue, written});
    }
};

// Land, water, black and white texels, fixed by the position.
Picture MixedTexture(int width, int height) {
    Picture texture(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = texture.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            const unsigned h = unsigned(x) * 2654435761u ^ unsigned(y) * 40503u;
            const bool water = (h >> 7) % 3 == 0;
            row[3 * x] = std::uint8_t(water ? 180 + h % 70 : h % 120);                      // blue
            row[3 * x + 1] = std::uint8_t((h >> 9) % 4 == 0 ? 250 : 40 + (h >> 11) % 140);  // green
            row[3 * x + 2] = std::uint8_t((h >> 13) % 5 == 0 ? 0 : 30 + (h >> 15) % 150);   // red
        }
    }
    return texture;
}

// The steps of the pass for one latitude row: SpherePoint, Project, ScreenX and ScreenY,
// the visibility, GetTexel and the exact shading, with the view's own operations.
std::vector<TexelWrite> RowByTheSteps(const TDraw3D& view, const RowKernel& kernel, const RowWork& row,
                                      const Picture& texture, int firstColumn) {
    std::vector<TexelWrite> texels;
    int texCol = firstColumn;
    for (int j = 0; j < kernel.Longitudes(); ++j, texCol = texCol + 1 >= texture.Width() ? 0 : texCol + 1) {
        TVector p;
        SpherePoint(p, kernel.Phi(j), row.theta);
        TPoint2D q;
        view.Project(p, q);
        const ScreenPoint pixel{view.ScreenX(q.X), view.ScreenY(q.Y)};
        if (!(TDraw3D::Dot(view.Normal, p) > 0)) continue;
        const std::uint8_t* texel = texture.ScanLine(row.texRow) + 3 * texCol;
        std::uint8_t red = texel[2], green = texel[1], blue = texel[0];
        TVector toCentre, toEye;
        ShadeExact(p, view.Eye, view.Light, red, green, blue, toCentre, toEye);
        const bool written =
            pixel.X >= 0 && pixel.X < view.ViewPicture.Width() && pixel.Y >= 0 && pixel.Y < view.ViewPicture.Height();
        texels.push_back({j, pixel, red, green, blue, written});
    }
    return texels;
}

struct KernelCase {
    const char* name;
    int viewWidth, viewHeight;
    ViewParameters parameters;
    int textureWidth, textureHeight;
    bool reachesTheSteps;  // the view drives texels into a margin
};

void PrintTo(const KernelCase& c, std::ostream* out) { *out << c.name; }

class RowKernelRows : public testing::TestWithParam<KernelCase> {};

TEST_P(RowKernelRows, MatchesTheExactStepsRowByRow) {
    const KernelCase& c = GetParam();
    const Picture texture = MixedTexture(c.textureWidth, c.textureHeight);
    const Picture background(c.viewWidth, c.viewHeight);
    TDraw3D view;
    view.InitPicture(c.viewWidth, c.viewHeight);
    RenderHost host;
    RenderCounts counts;
    // A whole render leaves the view set up: the window, the projection, the light, the steps.
    RenderView(view, c.parameters, PicturesOf(texture, background), host, counts);
    const int firstColumn = texture.Width() > kFirstColumn ? kFirstColumn : kFirstColumn % texture.Width();
    const RowKernel kernel(view, texture.Width(), texture.Height(), firstColumn);
    ASSERT_TRUE(kernel.Usable());

    Picture picture(c.viewWidth, c.viewHeight);
    std::vector<std::int32_t> candidates(std::size_t(kernel.Longitudes()));
    int exact = 0;
    double theta = view.ThetaStart;
    for (int texRow = texture.Height() - 1; texRow >= 0 && theta <= view.ThetaEnd; --texRow) {
        SCOPED_TRACE("texture row " + std::to_string(texRow));
        RowWork row;
        kernel.Prepare(row, texture.Height() - 1 - texRow, texRow, theta, texture);
        Recorder recorder;
        kernel.ComputeRow<false>(row, picture.Bits(), candidates.data(), recorder);
        const std::vector<TexelWrite> expected = RowByTheSteps(view, kernel, row, texture, firstColumn);
        ASSERT_EQ(recorder.texels, expected);
        EXPECT_EQ(row.visible, std::int64_t(expected.size()));
        EXPECT_EQ(row.texelsDone, kernel.Longitudes());
        EXPECT_FALSE(row.error);
        ASSERT_EQ(row.hasColour, !expected.empty());
        if (row.hasColour) {
            EXPECT_EQ(row.red, expected.back().red);
            EXPECT_EQ(row.green, expected.back().green);
            EXPECT_EQ(row.blue, expected.back().blue);
        }
        exact += recorder.exact;
        theta = StoreDouble(Extended(theta) + view.ThetaStep);
    }
    // Rows written in sweep order give the pass's own picture.
    EXPECT_TRUE(picture == view.ViewPicture);
    if (c.reachesTheSteps) {
        EXPECT_GT(exact, 0) << "no texel came near a margin: the case tests nothing of it";
    }
}

// 1023 x 767 with X1 = −1, X2 = 1 puts the picture-plane line X = 0 on column 511.5.
constexpr double kTieY1 = -767.0 / 1023;

INSTANTIATE_TEST_SUITE_P(
    RowKernel, RowKernelRows,
    testing::Values(KernelCase{"PanelDefaults", 1024, 768, {}, 1100, 60, false},
                    KernelCase{"AnotherSide", 1024, 768, {-3, 3.5, -2.2, 200, -35, 7, 170, -20}, 1500, 90, false},
                    // Longitude 45° (column 150 of 1201) projects onto a tie between two columns.
                    KernelCase{"Ties", 1023, 767, {-1, 1, kTieY1, 45, 45, 100, 30, 20}, 1201, 81, true},
                    // From above a pole, the middle row of an odd number lies on the rim.
                    KernelCase{"Rim", 1024, 768, {-4.5, 2.5, -2.5, 10, 90, 100, 49, 13}, 1100, 101, true},
                    // The eye on the globe, at a texel: there CosEye is 0 and only the steps can say so.
                    KernelCase{"EyeOnTheGlobe", 1024, 768, {-4.5, 2.5, -2.5, 30, 20, 2, 49, 13}, 361, 181, true}),
    [](const testing::TestParamInfo<KernelCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace terrella

// The texture window: actual size by default, or the whole texture fitted into the window,
// where Ctrl+click picks the texel under the pointer.
#include "windows/texture_window.h"

#include <gtest/gtest.h>

#include <QTest>

#include <optional>
#include <utility>

#include "render/render_pass.h"
#include "testsupport/desktop_fixture.h"

namespace terrella {
namespace {

using TextureWindow = DesktopTest;

constexpr int kColumns = 240, kRows = 120;
constexpr std::uint8_t kMark = 77;  // the blue of every texel: the grid's pixels lack it

// Every texel tells where it is: red its column, green its row.
Picture AddressedTexture() {
    Picture texture(kColumns, kRows);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            std::uint8_t* p = texture.ScanLine(y) + 3 * x;
            p[0] = kMark, p[1] = std::uint8_t(y), p[2] = std::uint8_t(x);
        }
    return texture;
}

TEST_F(TextureWindow, ShowsTheTextureAtActualSizeByDefault) {
    QStringList texts;
    for (const QAction* action : FormOfTexture->ContextMenu->actions()) texts << action->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Load…"), QString(), QStringLiteral("Actual size"),
                                  QStringLiteral("Fit to window")}));
    EXPECT_TRUE(FormOfTexture->ActualSizeAction->isChecked());
    EXPECT_FALSE(FormOfTexture->FitAction->isChecked());
    EXPECT_TRUE(FormOfTexture->Image1->isVisible());
    EXPECT_FALSE(FormOfTexture->Fit->isVisible());
}

// What the fitted window shows under each pointer position is the texel Ctrl+click picks
// there; the whole texture is shown, its corners included; the render still takes the
// texture's own size; "Actual size" brings the designed view back.
TEST_F(TextureWindow, FitToWindowShowsTheWholeTextureAndCtrlClickPicksTheTexelUnderThePointer) {
    FormOfTexture->LoadPictureFile(WriteFile("addressed.bmp", AddressedTexture()));
    FormOfTexture->FitAction->trigger();
    TTextureFit& fit = *FormOfTexture->Fit;
    ASSERT_TRUE(fit.isVisible());
    EXPECT_FALSE(FormOfTexture->Image1->isVisible());
    EXPECT_EQ(FormOfTexture->Image1->size(), QSize(kColumns, kRows));
    EXPECT_EQ(fit.size(), FormOfTexture->size());

    std::optional<std::pair<int, int>> picked;
    QObject::connect(FormOfTexture, &TFormOfTexture::TexelPicked,
                     [&](int column, int row) { picked = std::make_pair(column, row); });
    const QImage shown = fit.grab().toImage();
    int clicked = 0, lowest = kRows, highest = -1, leftmost = kColumns, rightmost = -1;
    for (int y = 0; y < shown.height(); y += 7)
        for (int x = 0; x < shown.width(); x += 5) {
            const QColor colour = shown.pixelColor(x, y);
            picked.reset();
            QTest::mouseClick(&fit, Qt::LeftButton, Qt::ControlModifier, QPoint(x, y));
            if (colour.blue() != kMark) continue;  // outside the texture or on the grid
            ASSERT_TRUE(picked.has_value()) << x << "," << y;
            EXPECT_EQ(*picked, std::make_pair(colour.red(), colour.green())) << x << "," << y;
            ++clicked;
            leftmost = std::min(leftmost, colour.red()), rightmost = std::max(rightmost, colour.red());
            lowest = std::min(lowest, colour.green()), highest = std::max(highest, colour.green());
        }
    EXPECT_GT(clicked, 1000);
    EXPECT_LE(leftmost, 2);
    EXPECT_GE(rightmost, kColumns - 3);
    EXPECT_LE(lowest, 3);
    EXPECT_GE(highest, kRows - 4);
    picked.reset();
    QTest::mouseClick(&fit, Qt::LeftButton, Qt::NoModifier, fit.rect().center());
    EXPECT_FALSE(picked.has_value()) << "a plain click picks nothing";

    FormOfTexture->ActualSizeAction->trigger();
    EXPECT_TRUE(FormOfTexture->Image1->isVisible());
    EXPECT_FALSE(fit.isVisible());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
}

// The grid: a line along the equator and one along the meridian 0, where the pass puts them.
TEST_F(TextureWindow, TheFittedTextureHasAGridOfLongitudesAndLatitudes) {
    FormOfTexture->LoadPictureFile(WriteFile("addressed.bmp", AddressedTexture()));
    FormOfTexture->FitAction->trigger();
    TTextureFit& fit = *FormOfTexture->Fit;
    const QImage shown = fit.grab().toImage();
    const QRectF drawn = fit.Drawn();
    const int equator = int(drawn.top() + TextureRowOf(0, kRows) * drawn.height() / kRows);
    const int meridian = int(drawn.left() + TextureColumnOf(0, kColumns) * drawn.width() / kColumns);
    int onEquator = 0, onMeridian = 0;
    for (int x = int(drawn.left()) + 1; x < int(drawn.right()) - 1; ++x)
        onEquator += shown.pixelColor(x, equator).blue() != kMark;
    for (int y = int(drawn.top()) + 1; y < int(drawn.bottom()) - 1; ++y)
        onMeridian += shown.pixelColor(meridian, y).blue() != kMark;
    EXPECT_GT(onEquator, 0.9 * (drawn.width() - 2));
    EXPECT_GT(onMeridian, 0.9 * (drawn.height() - 2));
    // Between two lines of latitude, no line.
    const int between = int(drawn.top() + TextureRowOf(15, kRows) * drawn.height() / kRows);
    int onBetween = 0;
    for (int x = int(drawn.left()) + 1; x < int(drawn.right()) - 1; ++x)
        onBetween += shown.pixelColor(x, between).blue() != kMark;
    EXPECT_LT(onBetween, 0.2 * drawn.width());
}

}  // namespace
}  // namespace terrella

/*
 * Checks the overlay's pixels against the geometry of a globe of radius 2 in a 1024 by 768
 * picture. The views are built in a fixed order: picture, parameters from texts, window, then
 * viewpoint. The last test stops after the picture and expects no overlay.
 */
#include "view/view_overlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "view/parameters.h"

namespace terrella {
namespace {

// The angles are texts because they go through ReadParameters, like the other parameters, which
// keep their defaults.
struct OverlayCase {
    const char* name;
    const char* alfa;
    const char* beta;
};

class OverlayOfAView : public testing::TestWithParam<OverlayCase> {};

// Under the parallel projection the rim is a circle of radius 2 about the centre's pixel, and
// the globe's own points fall inside it.
TEST_P(OverlayOfAView, OutlineIsTheDiscOfRadiusTwo) {
    TDraw3D view;
    view.InitPicture(1024, 768);
    ParameterTexts texts;
    texts.AlfaView = GetParam().alfa;
    texts.BetaView = GetParam().beta;
    ReadParameters(view, texts);
    // ReadParameters has to run first, since this call and the next take their arguments from the
    // view's own fields.
    view.SetWindow(view.X1, view.X2, view.Y1, view.Y2);
    view.SetView(view.Eye, view.AlfaView, view.BetaView, view.D);
    ViewOverlay overlay;
    ASSERT_TRUE(OverlayOf(view, overlay));
    EXPECT_EQ(overlay.centre, (ScreenPoint{658, 402}));
    // An empty outline would let the loop below pass without checking a single point.
    ASSERT_FALSE(overlay.outline.empty());
    // Distances are taken from the centre before rounding, (658.29, 402.29); the tolerance of one
    // pixel allows for rim points being whole pixels.
    for (const ScreenPoint p : overlay.outline)
        EXPECT_NEAR(std::hypot(p.X - 658.29, p.Y - 402.29), 2 * view.SX, 1.0) << p.X << ", " << p.Y;
    // Each axis image reaches 3 world units at most: 1.5 radii.
    for (const ScreenPoint end : overlay.axisEnds) EXPECT_LE(std::hypot(end.X - 658, end.Y - 402), 3 * view.SX + 1);
}

INSTANTIATE_TEST_SUITE_P(ViewOverlay, OverlayOfAView,
                         testing::Values(OverlayCase{"PanelDefaults", "10", "25"},
                                         OverlayCase{"FromBehindAndBelow", "222.5", "-35"},
                                         OverlayCase{"FromAbove", "30", "90"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ViewOverlay, LookingDownTheZAxisItsImageIsTheCentre) {
    TDraw3D view;
    view.InitPicture(1024, 768);
    ParameterTexts texts;
    texts.BetaView = "90";
    ReadParameters(view, texts);
    view.SetWindow(view.X1, view.X2, view.Y1, view.Y2);
    view.SetView(view.Eye, view.AlfaView, view.BetaView, view.D);
    ViewOverlay overlay;
    ASSERT_TRUE(OverlayOf(view, overlay));
    // The z axis is seen end-on, so (0, 0, 3) must land on the origin's pixel.
    EXPECT_EQ(overlay.axisEnds[2], overlay.centre);
}

TEST(ViewOverlay, NoneBeforeAnyPassHasSetUpTheView) {
    TDraw3D view;
    view.InitPicture(1024, 768);
    ViewOverlay overlay;
    // OverlayOf refuses while SX or SY is 0 or Normal has no length, before it would divide by
    // that length.
    EXPECT_FALSE(OverlayOf(view, overlay));
}

}  // namespace
}  // namespace terrella

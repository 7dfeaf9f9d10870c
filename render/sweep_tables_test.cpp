// The angles' tables kept from one pass to the next: reused only for the same limits, bit for
// bit, and the same texture columns; never changed once made.
#include "render/sweep_tables.h"

#include <gtest/gtest.h>

#include "render/render_view.h"

namespace terrella {
namespace {

// A view set up as a render leaves it, for a texture of 360 x 180.
TDraw3D RenderedView(RenderCounts& counts) {
    TDraw3D view;
    view.InitPicture(64, 48);
    const Picture texture(360, 180), background(64, 48);
    RenderHost host;
    RenderView(view, ParameterTexts{}, PicturesOf(texture, background), host, counts);
    return view;
}

TEST(SweepTablesCache, KeepsTheTablesOnlyWhileWhatTheyComeFromStaysTheSame) {
    RenderCounts counts;
    const TDraw3D view = RenderedView(counts);
    SweepTablesCache cache;
    const auto first = cache.For(view, 360, 180, 350);
    ASSERT_TRUE(first->usable);
    EXPECT_EQ(first->longitudes, 360);
    EXPECT_EQ(first->theta.size(), std::size_t(counts.rows));  // every row of the pass
    EXPECT_EQ(cache.For(view, 360, 180, 350), first);

    TDraw3D otherStep = view;
    otherStep.ThetaStep = StoreDouble(otherStep.ThetaStep * 0.5L);
    TDraw3D negativeZero = view;
    negativeZero.PhiStart = -0.0;
    ASSERT_EQ(view.PhiStart, 0.0);
    const auto kept = *first;
    for (const auto& [changed, width, firstColumn] :
         {std::tuple{view, 361, 350}, std::tuple{view, 360, 349}, std::tuple{otherStep, 360, 350},
          std::tuple{negativeZero, 360, 350}}) {
        const auto other = cache.For(changed, width, 180, firstColumn);
        EXPECT_NE(other, first);
        EXPECT_TRUE(other->Fit(changed, width, firstColumn));
        EXPECT_FALSE(other->Fit(view, 360, 350));
    }
    // A pass that holds the first tables reads them as they were.
    EXPECT_EQ(first->phi, kept.phi);
    EXPECT_EQ(first->column, kept.column);
    EXPECT_EQ(first->cosTheta, kept.cosTheta);
    EXPECT_TRUE(first->Fit(view, 360, 350));
}

TEST(SweepTables, ALatitudeOffTheTableIsComputed) {
    RenderCounts counts;
    const TDraw3D view = RenderedView(counts);
    const auto tables = SweepTables::Compute(view, 360, 180, 350);
    ASSERT_GT(tables->theta.size(), 3u);
    const double theta = tables->theta[2];
    Extended cos = 0, sin = 0;
    tables->Latitude(2, theta, cos, sin);
    EXPECT_EQ(cos, tables->cosTheta[2]);
    EXPECT_EQ(sin, tables->sinTheta[2]);
    // Another row's Theta at this index, and an index past the table.
    for (const auto& [index, asked] :
         {std::pair{2, tables->theta[3]}, std::pair{100000, theta}, std::pair{-1, theta}}) {
        tables->Latitude(index, asked, cos, sin);
        EXPECT_EQ(cos, cosl(asked));
        EXPECT_EQ(sin, sinl(asked));
    }
}

}  // namespace
}  // namespace terrella

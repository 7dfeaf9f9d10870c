// Animations decoded by the formats' own libraries: the frames, their times and the loop.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cli/animation.h"
#include "testsupport/animation_decoding.h"

namespace terrella {
namespace {

// Frame k: a gradient shifted by k, so every frame differs from the one before everywhere.
Picture Frame(int k, int width = 40, int height = 24) {
    Picture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = picture.ScanLine(y) + 3 * x;
            p[0] = std::uint8_t(7 * x + 31 * k), p[1] = std::uint8_t(11 * y), p[2] = std::uint8_t(x * y + k);
        }
    return picture;
}

// Frame k in 60 colours: blocks of 4 x 4 pixels.
Picture FewColours(int k) {
    Picture picture(40, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x) {
            std::uint8_t* p = picture.ScanLine(y) + 3 * x;
            p[0] = std::uint8_t(x / 4 * 25 + 9 * k), p[1] = std::uint8_t(y / 4 * 40),
            p[2] = std::uint8_t((x / 4 + y / 4) * 13);
        }
    return picture;
}

// The largest difference of one channel between two pictures of one size.
int LargestDifference(const Picture& a, const Picture& b) {
    int largest = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int i = 0; i < 3 * a.Width(); ++i)
            largest = std::max(largest, std::abs(a.ScanLine(y)[i] - b.ScanLine(y)[i]));
    return largest;
}

TEST(Animation, KindByExtension) {
    EXPECT_EQ(AnimationKindOf("a/turn.webp"), AnimationKind::WebP);
    EXPECT_EQ(AnimationKindOf("turn.GIF"), AnimationKind::Gif);
    EXPECT_EQ(AnimationKindOf("turn.png"), std::nullopt);
    EXPECT_EQ(AnimationKindOf("webp"), std::nullopt);
}

TEST(Animation, LosslessWebPGivesBackEveryFrameItsTimeAndLoopsForever) {
    AnimationEncoder encoder(AnimationKind::WebP, 40, 24, 30);
    for (int k = 0; k < 4; ++k) encoder.Add(Frame(k));
    const DecodedAnimation decoded = DecodeAnimation(AnimationKind::WebP, encoder.Finish());
    ASSERT_EQ(decoded.frames.size(), 4u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(LargestDifference(decoded.frames[std::size_t(k)], Frame(k)), 0) << k;
    // 30 per second on a millisecond clock: 33, 67, 100, 133 ms, no drift.
    EXPECT_EQ(decoded.endsMs, (std::vector<int>{33, 67, 100, 133}));
    EXPECT_EQ(decoded.loops, 0);
}

TEST(Animation, GifKeepsEveryFrameToItsPaletteAndLoopsForever) {
    AnimationEncoder encoder(AnimationKind::Gif, 40, 24, 30);
    for (int k = 0; k < 3; ++k) encoder.Add(FewColours(k));
    const DecodedAnimation decoded = DecodeAnimation(AnimationKind::Gif, encoder.Finish());
    ASSERT_EQ(decoded.frames.size(), 3u);
    // Median cut on colours cut to five bits a channel: a frame of few colours comes back to
    // within the three bits dropped.
    for (int k = 0; k < 3; ++k) EXPECT_LE(LargestDifference(decoded.frames[std::size_t(k)], FewColours(k)), 7) << k;
    // Hundredths of a second: 3, 3, 4 (0.033, 0.067, 0.100 s).
    EXPECT_EQ(decoded.endsMs, (std::vector<int>{30, 70, 100}));
    EXPECT_EQ(decoded.loops, 0);
}

}  // namespace
}  // namespace terrella

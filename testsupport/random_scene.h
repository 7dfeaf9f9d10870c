#pragma once
// Random scenes for the tests that hold the product to the literal reference pass: the
// panel's texts over their whole range and beyond, textures of land, sea and the texels
// that are hard to class, noisy backgrounds, and the pixels to ask the inspector about.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "view/draw3d.h"
#include "view/parameters.h"
#include "view/picture.h"

namespace terrella {

class RandomScenes {
public:
    explicit RandomScenes(std::uint64_t seed) : random_(seed) {}

    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    double Real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
    bool Chance(double p) { return Real(0, 1) < p; }
    double LogUniform(double low, double high);

    // Every digit a double needs, so the text reads back as the very number.
    static std::string Text(double x);

    // Continents of land and sea with coasts, grey and black texels, ties between the
    // channels and bright land greens.
    Picture Texture(int width, int height);
    Picture Noise(int width, int height);
    // The panel's texts: mostly views that draw, some that fail.
    ParameterTexts Texts();

private:
    std::mt19937_64 random_;
};

// `count` pixels of the picture of `inputs` (the view state as the parameters were read):
// the globe's centre and points of its disc, where texels land, and a few anywhere. From a
// generator of their own seeded with `seed`, so that choosing them leaves a scene sequence
// as it was.
std::vector<ScreenPoint> ProbePixels(const TDraw3D& inputs, int count, std::uint64_t seed);

// Up to `count` pixels, spread over the rows, where `drawn` differs from the `background`
// it was drawn over (white beyond it): pixels texels were written to. Those in `taken` are
// left out.
std::vector<ScreenPoint> DrawnPixels(const Picture& drawn, const Picture& background, int count,
                                     const std::vector<ScreenPoint>& taken = {});

}  // namespace terrella

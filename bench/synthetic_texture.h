#pragma once
// Deterministic pictures for the benchmarks: a world of seas and continents with coasts,
// so that the water and land curves of the shading both get their share.
#include "view/picture.h"

namespace terrella::bench {

Picture SyntheticTexture(int width, int height);
// Dark noise with a few stars, the size of the view.
Picture SyntheticBackground(int width, int height);

}  // namespace terrella::bench

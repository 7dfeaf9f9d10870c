#pragma once
// Pictures made in code for the tests, a pixel read as red, green and blue, and one hash of
// a whole picture.
#include <cstdint>
#include <functional>
#include <ostream>

#include "view/picture.h"

namespace terrella {

// A pixel in reading order; the picture stores it blue, green, red.
struct Rgb {
    std::uint8_t r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

Rgb GetPixel(const Picture& picture, int x, int y);
void SetPixel(Picture& picture, int x, int y, Rgb c);

// A picture whose pixel (x, y) is colour(x, y).
Picture Filled(int width, int height, const std::function<Rgb(int x, int y)>& colour);
// A picture of one colour.
Picture Uniform(int width, int height, Rgb c);

// Texels of many kinds: land, water, black, white, bright greens; fixed by the position.
Rgb TexturePattern(int x, int y);
// A background no two neighbouring pixels of which are alike.
Rgb BackgroundPattern(int x, int y);

// The size and every byte of the rows, padding included: equal pictures hash alike.
std::uint64_t PictureHash(const Picture& picture);

}  // namespace terrella

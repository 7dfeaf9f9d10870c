/*
 * Computes repeatable benchmark pictures from pixel coordinates alone, with no random state kept
 * between calls. A hash of each pixel's position supplies the noise: it roughens the land and sea
 * colours of the texture and scatters white dots over the dark background.
 */
#include "bench/synthetic_texture.h"

#include <cmath>
#include <cstdint>

namespace terrella::bench {
namespace {

// Each step is reversible modulo 2^32, so different inputs give different results; 0 stays 0.
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

}  // namespace

Picture SyntheticTexture(int width, int height) {
    Picture texture(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = texture.ScanLine(y);
        // Samples at pixel centres: with height 4, v runs 0.125, 0.375, 0.625, 0.875.
        const double v = (y + 0.5) / height;
        for (int x = 0; x < width; ++x) {
            const double u = (x + 0.5) / width;
            // About 60 % sea, as on the Earth.
            const double land =
                std::sin(6.2832 * 3 * u + 1.3) * std::sin(3.1416 * 4 * v) + 0.45 * std::sin(6.2832 * 7 * u * v + 0.4);
            const std::uint32_t noise = Hash(std::uint32_t(y) * 65537U + std::uint32_t(x));
            const int jitter = int(noise % 40);
            std::uint8_t* px = row + 3 * x;
            // jitter is 0 to 39, so no channel can overflow its byte: land red spans 110 to 149,
            // sea red only 10 to 19.
            if (land > 0.25) {
                px[2] = std::uint8_t(110 + jitter);      // red
                px[1] = std::uint8_t(100 + jitter / 2);  // green
                px[0] = std::uint8_t(60 + jitter / 3);   // blue
            } else {
                px[2] = std::uint8_t(10 + jitter / 4);
                px[1] = std::uint8_t(40 + jitter / 2);
                px[0] = std::uint8_t(110 + jitter);
            }
        }
    }
    return texture;
}

Picture SyntheticBackground(int width, int height) {
    Picture background(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = background.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            // Without the 7, pixel (0, 0) would hash to 0 and come out white.
            const std::uint32_t noise = Hash(std::uint32_t(y) * 131071U + std::uint32_t(x) + 7U);
            // About one pixel in 997 is white; the others are greys from 0 to 23.
            const std::uint8_t level = noise % 997 == 0 ? 255 : std::uint8_t(noise % 24);
            row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = level;
        }
    }
    return background;
}

}  // namespace terrella::bench

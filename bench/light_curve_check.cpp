// Exhaustive proof that the shading's fast light curves equal the literal ones: every
// single-precision start Intensity the curves can be given (land: [−1, 1], used as |k|;
// water: [−1, 0)) goes through both, and the floats must be identical. About two billion
// floats: minutes on two cores. Run by hand after touching render/shading_fast.h:
//   cmake --build BUILD --target terrella_light_curve_check && BUILD/bin/terrella_light_curve_check
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "render/shading_fast.h"

namespace {

using terrella::Extended;

// The curves as the shading's steps state them, in long double.
float LandLiteral(float k) { return float(1.15L * powl(fabsl(Extended(k)), 1.5L)); }

float WaterLiteral(float intensity) {
    const Extended k = intensity;
    const float water_angle = float(atanl(sqrtl(1 - k * k) / k));
    const Extended water_factor = 1 + 9 * expl(-150 * (Extended(water_angle) * water_angle));
    return float(sqrtl(fabsl(k)) * water_factor);
}

struct Range {
    const char* name;
    std::uint32_t first, last;  // float bit patterns, inclusive
    bool water;
};

std::atomic<std::uint64_t> mismatches{0};

void Check(const Range& range, std::uint32_t from, std::uint32_t to) {
    for (std::uint32_t bits = from;; ++bits) {
        const float k = std::bit_cast<float>(bits);
        const float fast = range.water ? terrella::WaterIntensityFast(k) : terrella::LandIntensityFast(k);
        const float exact = range.water ? WaterLiteral(k) : LandLiteral(k);
        if (std::bit_cast<std::uint32_t>(fast) != std::bit_cast<std::uint32_t>(exact)) {
            if (mismatches.fetch_add(1) < 20)
                std::printf("%s: k = %.9g (0x%08x): fast %.9g, literal %.9g\n", range.name, double(k), bits,
                            double(fast), double(exact));
        }
        if (bits == to) break;
    }
}

}  // namespace

int main() {
    const Range ranges[] = {
        {"land", 0x00000000u, 0x3F800000u, false},  // +0 .. 1
        {"water", 0x80000001u, 0xBF800000u, true},  // −tiny .. −1
    };
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    for (const Range& range : ranges) {
        const std::uint64_t count = std::uint64_t(range.last) - range.first + 1;
        std::vector<std::thread> workers;
        for (unsigned t = 0; t < threads; ++t) {
            const std::uint32_t from = std::uint32_t(range.first + count * t / threads);
            const std::uint32_t to = std::uint32_t(range.first + count * (t + 1) / threads - 1);
            workers.emplace_back(Check, std::cref(range), from, to);
        }
        for (auto& w : workers) w.join();
        std::printf("%s: %llu floats checked, %llu mismatches so far\n", range.name, (unsigned long long)count,
                    (unsigned long long)mismatches.load());
        std::fflush(stdout);
    }
    return mismatches.load() == 0 ? 0 : 1;
}

// Writes the synthetic texture of the benchmarks as a 24-bit BMP:
//   terrella_bench_texture WIDTH HEIGHT FILE
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "bench/synthetic_texture.h"

namespace {

// Writes the lowest `bytes` bytes of value, least significant first, as BMP fields need, whatever
// the machine's own byte order: 54 in four bytes goes out as 54, 0, 0, 0.
void Put(std::FILE* f, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) std::fputc(int(value >> (8 * i)) & 0xFF, f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT FILE.bmp\n", argv[0]);
        return 2;
    }
    const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
    // atoi gives 0 for text that is not a number, so this check refuses that too.
    if (width < 1 || height < 1) {
        std::fprintf(stderr, "width and height must be positive\n");
        return 2;
    }
    const terrella::Picture texture = terrella::bench::SyntheticTexture(width, height);
    std::FILE* f = std::fopen(argv[3], "wb");
    if (!f) {
        std::perror(argv[3]);
        return 1;
    }
    const std::uint32_t stride = std::uint32_t(texture.Stride());
    const std::uint32_t size = stride * std::uint32_t(height);
    std::fputs("BM", f);
    // 14 bytes of file header and 40 of info header make 54, which is also the offset of the
    // pixels.
    Put(f, 54 + size, 4);
    Put(f, 0, 4);
    Put(f, 54, 4);
    Put(f, 40, 4);
    Put(f, std::uint32_t(width), 4);
    Put(f, std::uint32_t(height), 4);  // positive: rows stored bottom-up
    Put(f, 1, 2);
    Put(f, 24, 2);
    Put(f, 0, 4);
    Put(f, size, 4);
    Put(f, 2835, 4);
    Put(f, 2835, 4);
    Put(f, 0, 4);
    Put(f, 0, 4);
    for (int y = height - 1; y >= 0; --y) std::fwrite(texture.ScanLine(y), 1, stride, f);
    // fclose flushes what is still buffered, so a full disk can show up here.
    return std::fclose(f) == 0 ? 0 : 1;
}

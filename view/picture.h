#pragma once
// The 24-bit picture: rows top to bottom, three bytes a pixel in the order blue, green,
// red, each row padded to a multiple of four bytes (the layout of a Windows bitmap, which
// Qt's Format_BGR888 shows without a copy).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace terrella {

class Picture {
public:
    Picture() = default;
    // A new picture of the given size, every pixel white.
    Picture(int width, int height);
    // A new picture whose bytes, padding included, are left for the caller to write: a
    // loader that overwrites them all saves a pass over fresh memory (a page fault per page).
    struct Unfilled {};
    Picture(int width, int height, Unfilled);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    // Bytes from the start of one row to the start of the next.
    int Stride() const { return stride_; }

    // Row access: the first byte of row `row`, 0 being the top row. A row outside
    // 0..height-1 raises "Scan line index out of range" and touches nothing. Columns are
    // the caller's to keep within the row.
    std::uint8_t* ScanLine(int row);
    const std::uint8_t* ScanLine(int row) const;

    std::uint8_t* Bits() { return bytes_.data(); }
    const std::uint8_t* Bits() const { return bytes_.data(); }

    static int StrideFor(int width) { return (width * 3 + 3) / 4 * 4; }

    friend bool operator==(const Picture&, const Picture&) = default;

private:
    // Asks the kernel for a large buffer's pages in one call, in huge pages where it can:
    // touching fresh memory otherwise costs a page fault per 4 KB page, which on a
    // virtual machine can cost more than writing the page.
    static void PrepareFreshMemory(void* at, std::size_t bytes);

    // Leaves bytes added by resize() as they are (explicit values are still written), and
    // prepares large blocks as above.
    template <class T>
    struct NoInitAllocator : std::allocator<T> {
        template <class U>
        struct rebind {
            using other = NoInitAllocator<U>;
        };
        NoInitAllocator() = default;
        template <class U>
        NoInitAllocator(const NoInitAllocator<U>&) noexcept {}
        T* allocate(std::size_t n) {
            T* at = std::allocator<T>::allocate(n);
            PrepareFreshMemory(at, n * sizeof(T));
            return at;
        }
        template <class U>
        void construct(U* at) noexcept {
            ::new (static_cast<void*>(at)) U;
        }
        template <class U, class... Args>
        void construct(U* at, Args&&... args) {
            ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
        }
    };

    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::vector<std::uint8_t, NoInitAllocator<std::uint8_t>> bytes_;
};

inline constexpr const char* kScanLineOutOfRange = "Scan line index out of range";

}  // namespace terrella

#include "view/picture.h"

#include <sys/mman.h>
#include <unistd.h>

#include "numeric/error.h"

namespace terrella {

Picture::Picture(int width, int height)
    : width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      stride_(StrideFor(width_)),
      bytes_(std::size_t(stride_) * std::size_t(height_), 0xFF) {}

Picture::Picture(int width, int height, Unfilled)
    : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height), stride_(StrideFor(width_)) {
    bytes_.resize(std::size_t(stride_) * std::size_t(height_));
}

void Picture::PrepareFreshMemory(void* at, std::size_t bytes) {
#if defined(MADV_HUGEPAGE) && defined(MADV_POPULATE_WRITE)
    // Smaller blocks come from malloc's heap, whose pages are often there already.
    if (bytes < (std::size_t(1) << 20)) return;
    static const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(at);
    const std::uintptr_t end = begin + bytes;
    // Huge pages only fit the 2 MB-aligned middle of the block.
    const std::uintptr_t hugeFrom = (begin + kHuge - 1) & ~(kHuge - 1), hugeTo = end & ~(kHuge - 1);
    if (hugeFrom < hugeTo) ::madvise(reinterpret_cast<void*>(hugeFrom), hugeTo - hugeFrom, MADV_HUGEPAGE);
    // Contents stay as they are. A kernel without this advice refuses it: the pages then
    // come one fault at a time, as before.
    const std::uintptr_t from = begin & ~(page - 1), to = (end + page - 1) & ~(page - 1);
    ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)at, (void)bytes;
#endif
}

std::uint8_t* Picture::ScanLine(int row) {
    if (row < 0 || row >= height_) throw Error(kScanLineOutOfRange);
    return bytes_.data() + std::size_t(row) * std::size_t(stride_);
}

const std::uint8_t* Picture::ScanLine(int row) const { return const_cast<Picture*>(this)->ScanLine(row); }

}  // namespace terrella

#include "view/picture.h"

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

std::uint8_t* Picture::ScanLine(int row) {
    if (row < 0 || row >= height_) throw Error(kScanLineOutOfRange);
    return bytes_.data() + std::size_t(row) * std::size_t(stride_);
}

const std::uint8_t* Picture::ScanLine(int row) const {
    return const_cast<Picture*>(this)->ScanLine(row);
}

}  // namespace terrella

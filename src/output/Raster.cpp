#include "output/Raster.h"

#include <stdexcept>

namespace grabnook {

unsigned BitsPerPixel(RasterFormat format) {
    switch (format) {
    case RasterFormat::Indexed8: return 8;
    case RasterFormat::Rgb555:
    case RasterFormat::Rgb565: return 16;
    case RasterFormat::Bgr24: return 24;
    case RasterFormat::Bgrx32: return 32;
    }
    return 32;
}

std::size_t Raster::StrideFor(std::uint32_t width, RasterFormat format) {
    return ((std::size_t{width} * BitsPerPixel(format) + 31) / 32) * 4;
}

Raster::Raster(std::uint32_t width, std::uint32_t height, RasterFormat format)
    : width_(width), height_(height), format_(format), stride_(StrideFor(width, format)) {
    owned_.assign(stride_ * height_, 0xFF);
    bits_ = owned_.data();
}

Raster::Raster(std::uint32_t width, std::uint32_t height, RasterFormat format, std::uint8_t* bits)
    : width_(width), height_(height), format_(format), stride_(StrideFor(width, format)), bits_(bits) {}

Raster Raster::Borrow(std::uint32_t width, std::uint32_t height, RasterFormat format,
                      std::uint8_t* bits) {
    if (bits == nullptr && width != 0 && height != 0)
        throw std::invalid_argument("raster without pixels");
    return Raster(width, height, format, bits);
}

}  // namespace grabnook

// An image in memory: the one pixel type shared by the grabbers, the
// clipboard hand-over and the file writers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace grabnook {

// Pixel layouts. Device is not a layout of its own here: a grabber resolves the
// display's format into one of these before any pixel arrives.
enum class RasterFormat : std::uint8_t {
    Indexed8,  // 1 byte: index into the palette
    Rgb555,    // 16-bit little-endian word: x rrrrr ggggg bbbbb
    Rgb565,    // 16-bit little-endian word: rrrrr gggggg bbbbb
    Bgr24,     // bytes blue, green, red
    Bgrx32,    // bytes blue, green, red, unused
};

unsigned BitsPerPixel(RasterFormat format);

struct PaletteEntry {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const PaletteEntry&) const = default;
};

using Palette = std::vector<PaletteEntry>;

// Width and height in pixels, rows top to bottom, each row padded to a
// multiple of 4 bytes (the layout of a top-down device-independent bitmap, so
// a DIB section can lend its memory without a copy).
class Raster {
public:
    // A raster that owns its pixels, all bytes 0xFF (white) at the start.
    Raster(std::uint32_t width, std::uint32_t height, RasterFormat format);

    // A raster over pixels owned by someone else (a DIB section, a locked
    // surface). The memory must outlive the raster and use Raster's stride.
    static Raster Borrow(std::uint32_t width, std::uint32_t height, RasterFormat format,
                         std::uint8_t* bits);

    Raster(Raster&&) noexcept = default;
    Raster& operator=(Raster&&) noexcept = default;
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;

    std::uint32_t Width() const { return width_; }
    std::uint32_t Height() const { return height_; }
    RasterFormat Format() const { return format_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    std::size_t Stride() const { return stride_; }

    std::uint8_t* Row(std::uint32_t y) { return bits_ + y * stride_; }
    const std::uint8_t* Row(std::uint32_t y) const { return bits_ + y * stride_; }

    const Palette& Colours() const { return palette_; }
    void SetColours(Palette palette) { palette_ = std::move(palette); }

    static std::size_t StrideFor(std::uint32_t width, RasterFormat format);

private:
    Raster(std::uint32_t width, std::uint32_t height, RasterFormat format, std::uint8_t* bits);

    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    RasterFormat format_ = RasterFormat::Bgrx32;
    std::size_t stride_ = 0;
    std::vector<std::uint8_t> owned_;
    std::uint8_t* bits_ = nullptr;
    Palette palette_;
};

}  // namespace grabnook

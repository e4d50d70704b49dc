// Painted pictures and byte readers for the JPEG and JPEG 2000 writer tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "MemorySink.h"
#include "output/PixelConvert.h"
#include "output/Raster.h"

namespace grabnook::test {

struct Rgb {
    std::uint8_t red, green, blue;
};

using Painter = std::function<Rgb(std::uint32_t x, std::uint32_t y)>;

// Slow waves in all three channels, different in each: no edges anywhere.
inline Rgb Smooth(std::uint32_t x, std::uint32_t y) {
    const double fx = x, fy = y;
    return {static_cast<std::uint8_t>(128 + 90 * std::sin(fx / 9 + fy / 23)),
            static_cast<std::uint8_t>(128 + 90 * std::cos(fy / 11 - fx / 31)),
            static_cast<std::uint8_t>(128 + 80 * std::sin((fx + fy) / 15))};
}

// Reproducible noise: every sample independent.
inline Rgb Noise(std::uint32_t x, std::uint32_t y) {
    std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 13;
    return {static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h >> 16)};
}

// The fourth byte of a 32-bit pixel: a pattern of its own, so a writer that
// mixes it into the colours or drops it shows.
inline std::uint8_t FourthByte(std::uint32_t x, std::uint32_t y) { return static_cast<std::uint8_t>(x * 7 + y * 13 + 1); }

// The painted picture in the given format. Indexed8 takes the painter's red
// as the index into a palette that runs smoothly through all three channels.
inline Raster Paint(std::uint32_t width, std::uint32_t height, RasterFormat format, const Painter& painter) {
    Raster raster(width, height, format);
    if (format == RasterFormat::Indexed8) {
        Palette ramp(256);
        for (unsigned i = 0; i < 256; ++i)
            ramp[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                       static_cast<std::uint8_t>(64 + i / 2)};
        raster.SetColours(ramp);
    }
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* p = raster.Row(y);
        for (std::uint32_t x = 0; x < width; ++x) {
            const Rgb c = painter(x, y);
            switch (format) {
            case RasterFormat::Indexed8:
                *p++ = c.red;
                break;
            case RasterFormat::Rgb555:
            case RasterFormat::Rgb565: {
                const bool six = format == RasterFormat::Rgb565;
                const unsigned word = six ? (c.red >> 3) << 11 | (c.green >> 2) << 5 | c.blue >> 3
                                          : (c.red >> 3) << 10 | (c.green >> 3) << 5 | c.blue >> 3;
                *p++ = static_cast<std::uint8_t>(word);
                *p++ = static_cast<std::uint8_t>(word >> 8);
                break;
            }
            case RasterFormat::Bgr24:
            case RasterFormat::Bgrx32:
                *p++ = c.blue;
                *p++ = c.green;
                *p++ = c.red;
                if (format == RasterFormat::Bgrx32)
                    *p++ = FourthByte(x, y);
                break;
            }
        }
    }
    return raster;
}

// What the raster shows, as packed red-green-blue rows.
inline std::vector<std::uint8_t> ExpectedRgb(const Raster& raster) {
    std::vector<std::uint8_t> rgb(std::size_t{raster.Width()} * raster.Height() * 3);
    for (std::uint32_t y = 0; y < raster.Height(); ++y)
        RowToRgb24(raster, y, rgb.data() + std::size_t{y} * raster.Width() * 3);
    return rgb;
}

inline std::string FormatName(RasterFormat format) {
    switch (format) {
    case RasterFormat::Indexed8: return "Indexed8";
    case RasterFormat::Rgb555: return "Rgb555";
    case RasterFormat::Rgb565: return "Rgb565";
    case RasterFormat::Bgr24: return "Bgr24";
    case RasterFormat::Bgrx32: return "Bgrx32";
    }
    return "?";
}

constexpr RasterFormat kAllFormats[] = {RasterFormat::Indexed8, RasterFormat::Rgb555, RasterFormat::Rgb565,
                                        RasterFormat::Bgr24, RasterFormat::Bgrx32};

struct Size {
    std::uint32_t width, height;
};

// 1x1, odd widths, rows of 3 pixels (9 bytes, padded), tall and wide strips,
// and sizes that are not multiples of the 16-pixel JPEG block.
constexpr Size kSizes[] = {{1, 1}, {3, 1}, {3, 37}, {17, 9}, {1, 70}, {131, 2}, {64, 48}, {45, 33}};

inline std::string FormatAndSizeName(const ::testing::TestParamInfo<std::tuple<RasterFormat, Size>>& info) {
    const Size size = std::get<1>(info.param);
    return FormatName(std::get<0>(info.param)) + "_" + std::to_string(size.width) + "x" + std::to_string(size.height);
}

// The writer's whole output for the raster, which must come in one write.
template <class Writer>
std::vector<std::uint8_t> SaveToMemory(Writer& writer, const Raster& raster) {
    writer.Assign(raster);
    MemorySink sink;
    writer.SaveToStream(sink);
    EXPECT_EQ(sink.writes.size(), raster.Empty() ? 0u : 1u);
    return sink.bytes;
}

// Big-endian readers for the byte-level checks.
inline unsigned Be16(std::span<const std::uint8_t> b, std::size_t at) { return unsigned{b[at]} << 8 | b[at + 1]; }
inline std::uint32_t Be32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t{Be16(b, at)} << 16 | Be16(b, at + 2);
}

}  // namespace grabnook::test

// Rasters of seeded noise for the writer tests, and the colour each pixel
// must come out as, worked out pixel by pixel independently of the writers.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "output/Raster.h"

// Every byte of every row is noise, row padding included, so padding that
// leaks into a file shows. Indexed8 rasters get a palette of 200 colours, so
// some indices lie beyond it.
inline grabnook::Raster NoiseRaster(std::uint32_t width, std::uint32_t height, grabnook::RasterFormat format,
                                    std::uint32_t seed = 1) {
    grabnook::Raster raster(width, height, format);
    std::mt19937 random(seed);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::size_t i = 0; i < raster.Stride(); ++i)
            raster.Row(y)[i] = static_cast<std::uint8_t>(random());
    if (format == grabnook::RasterFormat::Indexed8) {
        grabnook::Palette palette(200);
        for (auto& colour : palette)
            colour = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                      static_cast<std::uint8_t>(random())};
        raster.SetColours(palette);
    }
    return raster;
}

// Red, green, blue of one pixel: 16-bit channels widened by bit replication,
// indices beyond the palette black.
inline std::array<std::uint8_t, 3> ExpectedRgb(const grabnook::Raster& raster, std::uint32_t x, std::uint32_t y) {
    using grabnook::RasterFormat;
    const std::uint8_t* row = raster.Row(y);
    auto widen = [](unsigned value, unsigned bits) {
        const unsigned top = value << (8 - bits);
        return static_cast<std::uint8_t>(top | (top >> bits));
    };
    switch (raster.Format()) {
    case RasterFormat::Indexed8: {
        const std::uint8_t index = row[x];
        if (index >= raster.Colours().size())
            return {0, 0, 0};
        const grabnook::PaletteEntry colour = raster.Colours()[index];
        return {colour.red, colour.green, colour.blue};
    }
    case RasterFormat::Rgb555: {
        const unsigned word = row[2 * x] + 256u * row[2 * x + 1];
        return {widen((word >> 10) & 31, 5), widen((word >> 5) & 31, 5), widen(word & 31, 5)};
    }
    case RasterFormat::Rgb565: {
        const unsigned word = row[2 * x] + 256u * row[2 * x + 1];
        return {widen(word >> 11, 5), widen((word >> 5) & 63, 6), widen(word & 31, 5)};
    }
    case RasterFormat::Bgr24: return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
    case RasterFormat::Bgrx32: return {row[4 * x + 2], row[4 * x + 1], row[4 * x]};
    }
    return {};
}

// Every pixel's ExpectedRgb, rows top first, no padding.
inline std::vector<std::uint8_t> ExpectedRgbPixels(const grabnook::Raster& raster) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(std::size_t{raster.Width()} * raster.Height() * 3);
    for (std::uint32_t y = 0; y < raster.Height(); ++y)
        for (std::uint32_t x = 0; x < raster.Width(); ++x) {
            const auto rgb = ExpectedRgb(raster, x, y);
            pixels.insert(pixels.end(), rgb.begin(), rgb.end());
        }
    return pixels;
}

inline std::string FormatName(grabnook::RasterFormat format) {
    switch (format) {
    case grabnook::RasterFormat::Indexed8: return "Indexed8";
    case grabnook::RasterFormat::Rgb555: return "Rgb555";
    case grabnook::RasterFormat::Rgb565: return "Rgb565";
    case grabnook::RasterFormat::Bgr24: return "Bgr24";
    case grabnook::RasterFormat::Bgrx32: return "Bgrx32";
    }
    return "?";
}

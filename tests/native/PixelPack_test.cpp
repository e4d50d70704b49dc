#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "output/PixelPack.h"

using grabnook::NearestColourIndex;
using grabnook::Palette;
using grabnook::Raster;
using grabnook::RasterFormat;
using grabnook::RowFromBgrx32;

namespace {

// Two pixels as blue, green, red, unused.
const std::vector<std::uint8_t> kTwoPixels = {0x12, 0x34, 0x56, 0x78, 0xFF, 0xFF, 0xFF, 0x00};

std::vector<std::uint8_t> PackedRow(RasterFormat format, std::uint32_t width,
                                    const std::vector<std::uint8_t>& bgrx, Palette palette = {}) {
    Raster raster(width, 2, format);
    raster.SetColours(std::move(palette));
    RowFromBgrx32(bgrx.data(), raster, 1);
    return {raster.Row(1), raster.Row(1) + raster.Stride()};
}

}  // namespace

TEST(RowFromBgrx32, PacksEachLayoutAndLeavesThePaddingAlone) {
    const struct {
        RasterFormat format;
        std::vector<std::uint8_t> row;  // stride bytes; padding keeps the raster's white 0xFF
    } cases[] = {
        {RasterFormat::Bgrx32, {0x12, 0x34, 0x56, 0x78, 0xFF, 0xFF, 0xFF, 0x00}},
        {RasterFormat::Bgr24, {0x12, 0x34, 0x56, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        // red 0x56>>3 = 0x0A, green 0x34>>2 = 0x0D, blue 0x12>>3 = 0x02: 0x51A2
        {RasterFormat::Rgb565, {0xA2, 0x51, 0xFF, 0xFF}},
        // red 0x0A << 10, green 0x34>>3 = 0x06 << 5, blue 0x02: 0x28C2; white keeps bit 15 clear
        {RasterFormat::Rgb555, {0xC2, 0x28, 0xFF, 0x7F}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PackedRow(c.format, 2, kTwoPixels), c.row) << static_cast<int>(c.format);
}

TEST(RowFromBgrx32, IndexedPixelsTakeTheNearestPaletteColour) {
    const Palette palette{{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {64, 64, 64}, {255, 0, 0}};
    // Runs and returns to an earlier colour, as a screen row has them.
    const std::vector<std::uint8_t> bgrx = {
        10, 10, 250, 0,  10, 10, 250, 0,  60, 60, 70, 0,  200, 200, 200, 0,
        10, 10, 250, 0,  5,  5,  5,   0,  60, 60, 70, 0,  0,   0,   255, 0,
    };
    const std::vector<std::uint8_t> expected = {2, 2, 3, 1, 2, 0, 3, 2};
    EXPECT_EQ(PackedRow(RasterFormat::Indexed8, 8, bgrx, palette), expected);
}

TEST(NearestColourIndex, FirstOfEqualsAndZeroForNoPalette) {
    const Palette palette{{100, 0, 0}, {0, 100, 0}, {0, 0, 100}};
    EXPECT_EQ(NearestColourIndex(palette, 0, 0, 0), 0);
    EXPECT_EQ(NearestColourIndex(palette, 0, 60, 0), 1);
    EXPECT_EQ(NearestColourIndex(palette, 0, 0, 255), 2);
    EXPECT_EQ(NearestColourIndex({}, 10, 20, 30), 0);
}

/*
 * Converts raster rows to 24-bit pixels in both byte orders and compares them with known colours.
 * Hand-written single pixels pin down how each format's bits become 8-bit channels. Noise rows of
 * small widths then check the position of each pixel and the end of the output.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "TestRasters.h"
#include "output/PixelConvert.h"

using grabnook::Raster;
using grabnook::RasterFormat;

namespace {

struct PixelCase {
    RasterFormat format;
    std::vector<std::uint8_t> bytes;  // one pixel as stored
    std::array<std::uint8_t, 3> rgb;
};

// The palette has two entries, so index 1 is the last valid one and index 2 the first beyond it.
// It is set for every format, though only Indexed8 pixels are indexes.
Raster OnePixel(const PixelCase& c) {
    Raster raster(1, 1, c.format);
    std::copy(c.bytes.begin(), c.bytes.end(), raster.Row(0));
    raster.SetColours({{10, 20, 30}, {40, 50, 60}});
    return raster;
}

}  // namespace

TEST(PixelConvert, EachFormatGivesItsColourInBothOrders) {
    // 16-bit pixels are stored low byte first, and a channel is widened by repeating its top bits
    // below it. For example {0x10, 0x84} is 0x8410: red 16, green 32, blue 16. Five bits give 16
    // << 3 | 16 >> 2 = 132, six bits give 32 << 2 | 32 >> 4 = 130.
    const PixelCase cases[] = {
        {RasterFormat::Indexed8, {1}, {40, 50, 60}},
        {RasterFormat::Indexed8, {2}, {0, 0, 0}},  // beyond the palette
        {RasterFormat::Rgb555, {0xFF, 0x7F}, {255, 255, 255}},
        {RasterFormat::Rgb555, {0x00, 0x80}, {0, 0, 0}},  // bit 15 is unused
        {RasterFormat::Rgb555, {0x10, 0x42}, {132, 132, 132}},  // 16 -> 10000100
        {RasterFormat::Rgb555, {0x00, 0x7C}, {255, 0, 0}},
        {RasterFormat::Rgb555, {0x1F, 0x00}, {0, 0, 255}},
        {RasterFormat::Rgb565, {0xFF, 0xFF}, {255, 255, 255}},
        {RasterFormat::Rgb565, {0x10, 0x84}, {132, 130, 132}},  // green 32 -> 10000010
        {RasterFormat::Rgb565, {0xE0, 0x07}, {0, 255, 0}},
        {RasterFormat::Rgb565, {0x00, 0xF8}, {255, 0, 0}},
        {RasterFormat::Rgb565, {0x21, 0x08}, {8, 4, 8}},  // 1 -> 00001000, green 1 -> 00000100
        {RasterFormat::Bgr24, {1, 2, 3}, {3, 2, 1}},
        {RasterFormat::Bgrx32, {1, 2, 3, 99}, {3, 2, 1}},
    };
    for (const auto& c : cases) {
        const Raster raster = OnePixel(c);
        std::array<std::uint8_t, 3> rgb{}, bgr{};
        grabnook::RowToRgb24(raster, 0, rgb.data());
        grabnook::RowToBgr24(raster, 0, bgr.data());
        // The byte is widened to int because a stream would print a uint8_t as a character.
        EXPECT_EQ(rgb, c.rgb) << FormatName(c.format) << " byte " << int{c.bytes[0]};
        EXPECT_EQ(bgr, (std::array<std::uint8_t, 3>{c.rgb[2], c.rgb[1], c.rgb[0]})) << FormatName(c.format);
    }
}

// Widths around the blocks the fast paths work in, checked pixel by pixel,
// with a guard byte after the row that must stay untouched.
TEST(PixelConvert, WholeRowsOfEveryWidthAndNothingBeyond) {
    const RasterFormat formats[] = {RasterFormat::Indexed8, RasterFormat::Rgb555, RasterFormat::Rgb565,
                                    RasterFormat::Bgr24, RasterFormat::Bgrx32};
    for (const RasterFormat format : formats) {
        for (std::uint32_t width = 1; width <= 13; ++width) {
            // Two rows, with the second one converted, so that a wrong row start gives the wrong
            // noise.
            const Raster raster = NoiseRaster(width, 2, format, width);
            // One byte more than the row needs: width 13 fills indexes 0 to 38, and index 39 must
            // still hold 0xA5 afterwards.
            std::vector<std::uint8_t> rgb(3 * width + 1, 0xA5), bgr(3 * width + 1, 0xA5);
            grabnook::RowToRgb24(raster, 1, rgb.data());
            grabnook::RowToBgr24(raster, 1, bgr.data());
            for (std::uint32_t x = 0; x < width; ++x) {
                const auto expected = ExpectedRgb(raster, x, 1);
                ASSERT_EQ((std::array{rgb[3 * x], rgb[3 * x + 1], rgb[3 * x + 2]}), expected)
                    << FormatName(format) << " width " << width << " x " << x;
                // Blue comes first in this row, so reading its bytes backwards gives the same red,
                // green, blue order as above.
                ASSERT_EQ((std::array{bgr[3 * x + 2], bgr[3 * x + 1], bgr[3 * x]}), expected)
                    << FormatName(format) << " width " << width << " x " << x;
            }
            EXPECT_EQ(rgb.back(), 0xA5) << FormatName(format) << " width " << width;
            EXPECT_EQ(bgr.back(), 0xA5) << FormatName(format) << " width " << width;
        }
    }
}

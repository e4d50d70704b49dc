#include "output/PixelPack.h"

#include <cstring>

namespace grabnook {
namespace {

void StoreWord(std::uint8_t* out, unsigned word) {
    out[0] = static_cast<std::uint8_t>(word & 0xFF);
    out[1] = static_cast<std::uint8_t>(word >> 8);
}

void PackRgb555(const std::uint8_t* in, std::uint32_t width, std::uint8_t* out) {
    for (std::uint32_t x = 0; x < width; ++x, in += 4, out += 2)
        StoreWord(out, (in[2] >> 3u) << 10 | (in[1] >> 3u) << 5 | in[0] >> 3u);
}

void PackRgb565(const std::uint8_t* in, std::uint32_t width, std::uint8_t* out) {
    for (std::uint32_t x = 0; x < width; ++x, in += 4, out += 2)
        StoreWord(out, (in[2] >> 3u) << 11 | (in[1] >> 2u) << 5 | in[0] >> 3u);
}

void PackBgr24(const std::uint8_t* in, std::uint32_t width, std::uint8_t* out) {
    for (std::uint32_t x = 0; x < width; ++x, in += 4, out += 3) std::memcpy(out, in, 3);
}

void PackIndexed8(const std::uint8_t* in, std::uint32_t width, const Palette& palette, std::uint8_t* out) {
    // Screens are mostly runs of one colour: remember the last answer.
    std::uint32_t lastColour = 0;
    std::uint8_t lastIndex = 0;
    bool known = false;
    for (std::uint32_t x = 0; x < width; ++x, in += 4) {
        const std::uint32_t colour = std::uint32_t{in[2]} << 16 | std::uint32_t{in[1]} << 8 | in[0];
        if (!known || colour != lastColour) {
            lastIndex = NearestColourIndex(palette, in[2], in[1], in[0]);
            lastColour = colour;
            known = true;
        }
        out[x] = lastIndex;
    }
}

}  // namespace

void RowFromBgrx32(const std::uint8_t* bgrx, Raster& raster, std::uint32_t y) {
    std::uint8_t* out = raster.Row(y);
    const std::uint32_t width = raster.Width();
    switch (raster.Format()) {
    case RasterFormat::Indexed8: PackIndexed8(bgrx, width, raster.Colours(), out); return;
    case RasterFormat::Rgb555: PackRgb555(bgrx, width, out); return;
    case RasterFormat::Rgb565: PackRgb565(bgrx, width, out); return;
    case RasterFormat::Bgr24: PackBgr24(bgrx, width, out); return;
    case RasterFormat::Bgrx32: std::memcpy(out, bgrx, std::size_t{width} * 4); return;
    }
}

std::uint8_t NearestColourIndex(const Palette& palette, std::uint8_t red, std::uint8_t green,
                                std::uint8_t blue) {
    std::size_t best = 0;
    int bestDistance = 0;
    for (std::size_t i = 0; i < palette.size() && i < 256; ++i) {
        const int dr = palette[i].red - red, dg = palette[i].green - green, db = palette[i].blue - blue;
        const int distance = dr * dr + dg * dg + db * db;
        if (i == 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<std::uint8_t>(best);
}

}  // namespace grabnook

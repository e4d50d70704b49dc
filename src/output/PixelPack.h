// Stores 32-bit pixels (bytes blue, green, red, unused) into a raster row of
// any layout: the Direct3D surface is 32-bit whatever the display's depth.
#pragma once

#include <cstdint>

#include "output/Raster.h"

namespace grabnook {

// Fills row y of the raster from width x 4 bytes. 16-bit layouts keep the
// high bits of each channel; Indexed8 takes the nearest palette colour; the
// unused byte is copied as it stands into Bgrx32.
void RowFromBgrx32(const std::uint8_t* bgrx, Raster& raster, std::uint32_t y);

// The index of the palette colour nearest (in squared distance) to the given
// one; the first of equals. 0 for an empty palette.
std::uint8_t NearestColourIndex(const Palette& palette, std::uint8_t red, std::uint8_t green,
                                std::uint8_t blue);

}  // namespace grabnook

// Conversions of any raster row to 24-bit pixels, shared by the writers.
// 16-bit channels are widened by bit replication; indexed pixels go through
// the palette.
#pragma once

#include <cstdint>

#include "output/Raster.h"

namespace grabnook {

// Writes row y of the raster as width x 3 bytes blue, green, red.
void RowToBgr24(const Raster& raster, std::uint32_t y, std::uint8_t* out);

// Writes row y of the raster as width x 3 bytes red, green, blue.
void RowToRgb24(const Raster& raster, std::uint32_t y, std::uint8_t* out);

}  // namespace grabnook

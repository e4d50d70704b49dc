// What a writer fuzz input chooses: the output format and a raster of any
// format, size and pixel bytes.
#pragma once

#include <cstdint>
#include <span>

#include "capture/CaptureState.h"
#include "output/Raster.h"

namespace grabnook::test {

struct WriterInput {
    ImageFormat output;
    Raster raster;
};

// The most pixels a raster gets, so one input stays within a second or so
// under the sanitizers; sides still reach 4095 pixels on thin rasters.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 17;

// Bytes 0 and 1 pick the output and raster formats; 2-3 and 4-5 (little
// endian) the width and height: below 0xE000 a small side, 0 to 64, else 0 to
// 4095 (one side in eight, so most inputs stay quick), the height then cut to
// keep within kMaxPixels; 6-7 the palette's
// length, 0 to 300 colours, read next for an Indexed8 raster. The rest are
// the pixel bytes, repeated over every row to its end, padding included; with
// none the raster keeps its white. Missing bytes count as zeros.
WriterInput ReadWriterInput(std::span<const std::uint8_t> bytes);

}  // namespace grabnook::test

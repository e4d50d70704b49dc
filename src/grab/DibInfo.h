// The BITMAPINFO that lets GDI read or write a Raster's rows in place:
// top-down, Raster's stride, and the colour table or 16-bit masks it needs.
#pragma once

#include <windows.h>

#include "output/Raster.h"

namespace grabnook {

struct DibInfo {
    BITMAPINFOHEADER header{};
    // The colour table for Indexed8, the red, green and blue masks for Rgb565.
    DWORD colours[256]{};

    const BITMAPINFO* Get() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};

DibInfo DescribeDib(std::uint32_t width, std::uint32_t height, RasterFormat format,
                    const Palette& palette);

inline DibInfo DescribeDib(const Raster& raster) {
    return DescribeDib(raster.Width(), raster.Height(), raster.Format(), raster.Colours());
}

}  // namespace grabnook

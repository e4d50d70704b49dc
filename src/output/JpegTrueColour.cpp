#include "output/JpegTrueColour.h"

#include <cstring>

#include "output/PixelConvert.h"

namespace grabnook {

Raster CopyAsTrueColour(const Raster& source) {
    const bool trueColour =
        source.Format() == RasterFormat::Bgr24 || source.Format() == RasterFormat::Bgrx32;
    Raster copy(source.Width(), source.Height(), trueColour ? source.Format() : RasterFormat::Bgr24);
    if (copy.Empty())
        return copy;
    for (std::uint32_t y = 0; y < source.Height(); ++y) {
        if (trueColour)
            std::memcpy(copy.Row(y), source.Row(y), copy.Stride());
        else
            RowToBgr24(source, y, copy.Row(y));
    }
    return copy;
}

}  // namespace grabnook

#include "output/JpegTrueColour.h"

#include "output/PixelConvert.h"

namespace grabnook {

TrueColourSource::TrueColourSource(const Raster& raster) : raster_(raster) {
    if (raster.Format() == RasterFormat::Bgr24 || raster.Format() == RasterFormat::Bgrx32 || raster.Empty())
        return;
    expanded_.emplace(raster.Width(), raster.Height(), RasterFormat::Bgr24);
    for (std::uint32_t y = 0; y < raster.Height(); ++y)
        RowToBgr24(raster, y, expanded_->Row(y));
}

}  // namespace grabnook

// JP2 writer over OpenJPEG: one tile, 5-3 reversible wavelet, no colour
// transform, one quality layer whose size follows the quality setting.
#pragma once

#include <string>

#include "output/ByteSink.h"
#include "output/Error.h"
#include "output/Raster.h"

namespace grabnook {

class EJpeg2000Error : public Error {
public:
    using Error::Error;
};

class TJpeg2000Bitmap {
public:
    bool Lossless() const { return lossless_; }
    void SetLossless(bool lossless) { lossless_ = lossless; }

    // 0..255. Higher values allow more bytes; from 115 on there is no limit,
    // as with the lossless flag.
    int Quality() const { return quality_; }
    void SetQuality(int quality);

    // Takes the raster to write. Its pixels are read only while saving, so
    // the raster must outlive every save that follows. 32-bit rasters give
    // four components, all others three.
    void Assign(const Raster& raster) { raster_ = &raster; }

    // Creates or truncates the file before encoding, so an encoding error
    // leaves it empty; the file goes out in one write.
    void SaveToFile(const std::string& path);

    // Encodes in memory and hands the whole file to the sink in one write.
    // An empty picture (or none) writes nothing.
    void SaveToStream(ByteSink& stream);

private:
    bool lossless_ = false;
    int quality_ = 80;
    const Raster* raster_ = nullptr;
};

}  // namespace grabnook

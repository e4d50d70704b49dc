// Baseline JFIF writer over libjpeg: YCbCr 4:2:0, standard tables, the
// floating-point DCT, one interleaved scan.
#pragma once

#include <cstdint>
#include <string>

#include "output/ByteSink.h"
#include "output/Error.h"
#include "output/Raster.h"

namespace grabnook {

// A fatal error of the JPEG library, named by the library's message code.
class EJPEG : public Error {
public:
    explicit EJPEG(int messageCode);
    int MessageCode() const { return messageCode_; }

private:
    int messageCode_;
};

class TJPEGImage {
public:
    int Quality() const { return quality_; }
    // Clamped to 1..100 as the library takes it.
    void SetQuality(int quality);

    // Takes the raster to write. Its pixels are read only while saving, so
    // the raster must outlive every save that follows.
    void Assign(const Raster& raster) { raster_ = &raster; }

    // Creates or truncates the file before compressing, so a compression
    // error leaves it empty; the compressed bytes go out in one write.
    void SaveToFile(const std::string& path);

    // Compresses in memory and hands the whole file to the sink in one write.
    // An empty picture (or none) writes nothing.
    void SaveToStream(ByteSink& stream);

private:
    int quality_ = 90;
    const Raster* raster_ = nullptr;
};

}  // namespace grabnook

// The PNG writer: a raster becomes signature, IHDR, PLTE (palette rasters
// only), IDAT and IEND, compressed straight into the output: row by row on
// the calling thread when the filtered rows fit in one piece, else in pieces
// on a worker thread per processor.
#pragma once

#include <cstddef>
#include <string>

#include "output/ByteSink.h"
#include "output/PngFilter.h"
#include "output/Raster.h"

namespace grabnook {

class TPNGObject {
public:
    // Filtered image data per piece, in whole rows (at least one). Each piece
    // costs about 20 bytes more in the file (its flush and a new block
    // header), so pieces are large enough for that to stay below 0.5 % even
    // for a 4K desktop that compresses 200 to 1.
    static constexpr std::size_t kPieceBytes = 1024 * 1024;

    // Takes the raster to write. Its pixels are read only while saving, so
    // the raster must outlive every save that follows.
    void Assign(const Raster& raster);

    // The filter types a row may use; {Sub} unless changed.
    void SetFilters(PngFilterSet filters) { filters_ = filters; }

    // Creates or truncates the file first (Error "Cannot create file ..."),
    // then writes the image. A raster without pixels leaves the file empty.
    void SaveToFile(const std::string& path) const;

    // Writes the whole PNG; nothing for a raster without pixels.
    void SaveToStream(ByteSink& sink) const;

private:
    void WriteImageData(ByteSink& sink) const;

    const Raster* raster_ = nullptr;
    PngFilterSet filters_ = FilterBit(PngFilter::Sub);
};

}  // namespace grabnook

// What the JPEG and JPEG 2000 writers share: a raster assigned for saving,
// compressed whole in memory and written out in one piece.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "output/ByteSink.h"
#include "output/Raster.h"

namespace grabnook {

class CompressedGraphic {
public:
    // Takes the raster to write. Its pixels are read only while saving, so
    // the raster must outlive every save that follows.
    void Assign(const Raster& raster) { raster_ = &raster; }

    // Creates or truncates the file before compressing, so a compression
    // error leaves it empty.
    void SaveToFile(const std::string& path);

    // Compresses in memory and hands the whole file to the sink in one write.
    // A raster without pixels (or none) writes nothing.
    void SaveToStream(ByteSink& stream);

protected:
    CompressedGraphic() = default;
    ~CompressedGraphic() = default;

private:
    // The whole file for a raster with pixels.
    virtual std::vector<std::uint8_t> Compress(const Raster& raster) = 0;

    const Raster* raster_ = nullptr;
};

}  // namespace grabnook

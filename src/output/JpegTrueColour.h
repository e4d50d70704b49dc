// The pixels a JPEG, JPEG 2000 or TIFF file gets: 24- and 32-bit rasters as
// they are, any other format expanded to a 24-bit copy.
#pragma once

#include <optional>

#include "output/Raster.h"

namespace grabnook {

class TrueColourSource {
public:
    // The raster must outlive this object.
    explicit TrueColourSource(const Raster& raster);

    TrueColourSource(const TrueColourSource&) = delete;
    TrueColourSource& operator=(const TrueColourSource&) = delete;

    // Bgr24 or Bgrx32.
    const Raster& Picture() const { return expanded_ ? *expanded_ : raster_; }

private:
    const Raster& raster_;
    std::optional<Raster> expanded_;
};

}  // namespace grabnook

// The picture a JPEG or JPEG 2000 writer keeps: its own copy of the raster,
// in a layout the codecs read directly.
#pragma once

#include "output/Raster.h"

namespace grabnook {

// Bgr24 and Bgrx32 rasters are copied as they are; every other format is
// expanded to Bgr24.
Raster CopyAsTrueColour(const Raster& source);

}  // namespace grabnook

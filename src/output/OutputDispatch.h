// The file step of every capture: the writer of the chosen format, with its
// settings, under the capture's base name.
#pragma once

#include <string>

#include "capture/CaptureState.h"
#include "output/Raster.h"

namespace grabnook {

// ".png", ".jpg", ".bmp", ".tif" or ".jp2".
const char* ImageFormatExtension(ImageFormat format);

// Writes baseName + extension. Every format takes every raster: TIFF gets
// other than 24- and 32-bit ones expanded to 24 bits (the grabbers make them
// Bgrx32, which passes as it is). A writer's error propagates.
void DeliverRaster(const Raster& raster, const std::string& baseName, ImageFormat format);

}  // namespace grabnook

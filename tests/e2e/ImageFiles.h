// Independent readers of the capture files: the system's own BMP loader and
// the reference libraries of the other four formats.
#pragma once

#include <string>

#include "Image.h"

namespace grabnook::e2e {

// Decodes the file by its extension (.bmp, .png, .jpg, .tif, .jp2); throws
// std::runtime_error when it cannot.
Image ReadImageFile(const std::string& path);

}  // namespace grabnook::e2e

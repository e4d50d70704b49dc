// Independent decoders: each reads a whole file back with a library of its
// own format, as a viewer would, never with the writers' code.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <openjpeg.h>

namespace grabnook::test {

struct DecodedImage {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // red, green, blue; rows top first, no padding
};

// Each gives nullopt when its library refuses the file or any part of it.
std::optional<DecodedImage> DecodePng(std::span<const std::uint8_t> file);   // libpng
std::optional<DecodedImage> DecodeJpeg(std::span<const std::uint8_t> file);  // libjpeg
std::optional<DecodedImage> DecodeBmp(std::span<const std::uint8_t> file);   // stb_image
std::optional<DecodedImage> DecodeTiff(const std::string& path);             // libtiff's RGBA reader

struct Jp2ImageRelease {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};
using Jp2Image = std::unique_ptr<opj_image_t, Jp2ImageRelease>;

// OpenJPEG's decoder over a JP2 file, every component as decoded; null when
// it refuses the file.
Jp2Image DecodeJp2(std::span<const std::uint8_t> file);

}  // namespace grabnook::test

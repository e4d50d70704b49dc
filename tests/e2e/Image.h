// Pixels as the tests compare them: 0x00RRGGBB, top row first.
#pragma once

#include <cstdint>
#include <vector>

namespace grabnook::e2e {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // The part of the given size whose top-left corner is (x, y).
    Image Crop(int x, int y, int w, int h) const;
    bool operator==(const Image&) const = default;
};

}  // namespace grabnook::e2e

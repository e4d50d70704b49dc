/*
 * Copies a rectangle out of an image row by row; it must lie inside, since At checks no bounds.
 */
#include "Image.h"

namespace grabnook::e2e {

Image Image::Crop(int x, int y, int w, int h) const {
    Image part{w, h, {}};
    part.pixels.reserve(static_cast<std::size_t>(w) * h);
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column) part.pixels.push_back(At(column, row));
    return part;
}

}  // namespace grabnook::e2e

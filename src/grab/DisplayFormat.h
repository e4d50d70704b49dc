// What the screen is at the moment of a grab: its bit depth, the raster
// layout that holds its pixels without loss, and its colours when it has 256.
#pragma once

#include <windows.h>

#include "output/Raster.h"

namespace grabnook {

// Bits per pixel times planes of the given screen device context.
int DisplayDepth(HDC screen);

// The device-independent layout that holds a screen of this depth without
// loss: 16 bits give Rgb565, depths without a layout of their own Bgrx32.
RasterFormat DisplayRasterFormat(int depth);

// The colours the screen reports: its system palette when it has one,
// otherwise the halftone palette.
Palette DisplayColours(HDC screen);

// The system's halftone palette for the screen.
Palette HalftoneColours(HDC screen);

}  // namespace grabnook

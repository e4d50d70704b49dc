// What the screen is at the moment of a grab: its bit depth, the raster
// layout that holds its pixels without loss, and its colours when it has 256.
#pragma once

#include <windows.h>

#include "output/Raster.h"

namespace grabnook {

// Bits per pixel times planes of the given screen device context.
int DisplayDepth(HDC screen);

// The device-independent layout of a GDI grab: 16-bit displays give Rgb555,
// depths without a layout of their own give Bgrx32.
RasterFormat GdiRasterFormat(int depth);

// The layout the Direct3D grabber fills from its 32-bit surface: 16-bit
// displays give Rgb565 there.
RasterFormat D3DRasterFormat(int depth);

// The colours the screen reports: its system palette when it has one,
// otherwise the halftone palette.
Palette DisplayColours(HDC screen);

// The system's halftone palette for the screen.
Palette HalftoneColours(HDC screen);

}  // namespace grabnook

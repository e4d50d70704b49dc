// The reference grab: the screen as the system composes it, read by the test
// process itself through a desktop device context.
#pragma once

#include <windows.h>

#include "Image.h"

namespace grabnook::e2e {

int ScreenWidth();
int ScreenHeight();

// The header of 32-bit pixel rows, top row first: the layout of Image.
BITMAPINFO TopDown32BitInfo(int width, int height);

// The area (screen coordinates, right and bottom exclusive) as 32-bit pixels.
Image GrabScreenArea(const RECT& area);
Image GrabScreen();

// The primary display's front buffer as any program reads it through
// Direct3D 9; throws when Direct3D 9 gives no device here.
Image ReadFrontBuffer();

}  // namespace grabnook::e2e

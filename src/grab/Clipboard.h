// The clipboard hand-over: a capture replaces the clipboard's contents with a
// screen-compatible bitmap, plus its palette for indexed pictures.
#pragma once

#include <windows.h>

#include "output/Raster.h"

namespace grabnook {

// Raises "Cannot open clipboard", leaving the clipboard as it was, when the
// clipboard is held by someone else. A raster of no pixels only empties it.
void PutOnClipboard(const Raster& raster, HWND owner);

}  // namespace grabnook

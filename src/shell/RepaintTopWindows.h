// Redrawing every top-level window of the desktop before the screen is read.
#pragma once

#include <windows.h>

namespace grabnook {

class Application;

// Invalidate, erase, children, paint now, frame: 0x585.
inline constexpr UINT RepaintFlags = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;

// From the first top-level window in the Z order to the last, of all processes
// and hidden ones included, each redrawn at once and followed by a pump.
// ourWindow is one of the program's top-level windows, where the walk starts.
void RepaintTopWindows(HWND ourWindow, Application& application);

}  // namespace grabnook

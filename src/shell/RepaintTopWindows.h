// Redrawing every top-level window of the desktop before the screen is read.
#pragma once

#include <windows.h>

namespace grabnook {

class Application;

// Invalidate, erase, children, paint now, frame: 0x585.
inline constexpr UINT RepaintFlags = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;

// How long one walk may wait for other programs' windows: each window that
// another thread owns is asked first whether its thread answers, within
// ProbeTimeoutMs and within what is left of WalkBudgetMs.
inline constexpr DWORD ProbeTimeoutMs = 200;
inline constexpr DWORD WalkBudgetMs = 500;

// From the first top-level window in the Z order to the last, of all processes
// and hidden ones included, each redrawn and followed by a pump. A window is
// painted at once (0x585) when it is visible and its thread answers; a hidden
// one, or one whose thread is hung or did not answer in time, is only
// invalidated, so a program that stopped reading messages never holds up a
// capture. ourWindow is one of the program's top-level windows, where the
// walk starts.
void RepaintTopWindows(HWND ourWindow, Application& application);

}  // namespace grabnook

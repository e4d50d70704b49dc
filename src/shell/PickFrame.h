// The red frame that marks the window under the pointer while a window is picked.
#pragma once

#include <windows.h>

namespace grabnook {

// A one-pixel red line just inside the window's outer edge, frame and caption included.
void DrawPickFrame(HWND window);
// Makes the window paint itself anew at once, which removes the frame.
void RemovePickFrame(HWND window);

}  // namespace grabnook

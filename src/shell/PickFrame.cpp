#include "shell/PickFrame.h"

#include "shell/RepaintTopWindows.h"
#include "win/Handles.h"

namespace grabnook {

void DrawPickFrame(HWND window) {
    RECT outer{};
    GetWindowRect(window, &outer);
    const LONG width = outer.right - outer.left;
    const LONG height = outer.bottom - outer.top;
    // Declared before the DC, so the DC is released first and the brush deleted after.
    const win::unique_hbrush red(CreateSolidBrush(0x0000FF));
    const win::WindowDc dc = win::WindowDc::Whole(window);
    const RECT frame{1, 1, width - 2, height - 2};
    FrameRect(dc.get(), &frame, red.get());
}

void RemovePickFrame(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RepaintFlags);
}

}  // namespace grabnook

// Windows of the test process with known content, for the program to capture.
#pragma once

#include <windows.h>

#include "Wait.h"

namespace grabnook::e2e {

// A topmost window whose client area shows four blocks (red, green, blue,
// yellow: left to right, top to bottom) above a grey ramp from black to white.
// Framed, its frame and caption are drawn by the system (Wine draws them
// itself when no window manager does); unframed, it is all client area.
class ColourWindow {
public:
    enum class Frame { None, Captioned };

    ColourWindow(const RECT& outer, Frame frame);
    ~ColourWindow();
    ColourWindow(const ColourWindow&) = delete;
    ColourWindow& operator=(const ColourWindow&) = delete;

    HWND Handle() const { return window_; }
    RECT Outer() const;
    POINT Centre() const;
    // Waits until the screen shows the window, painted and settled.
    bool WaitUntilShown(milliseconds timeout) const;

private:
    HWND window_ = nullptr;
};

}  // namespace grabnook::e2e

// Windows of the test process with known content, for the program to capture.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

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

// A topmost white window of the test process that records what reaches it:
// key messages (by key), WM_SYSCOMMAND (by command), WM_CLOSE (which it
// refuses, so it stays) and left-button presses.
class KeyWindow {
public:
    explicit KeyWindow(const RECT& outer);
    ~KeyWindow();
    KeyWindow(const KeyWindow&) = delete;
    KeyWindow& operator=(const KeyWindow&) = delete;

    HWND Handle() const { return window_; }
    POINT Centre() const;
    // Puts it in front with the keyboard focus, as Windows leaves the program
    // the user works in when another program only hooks a key.
    bool TakeFront(milliseconds timeout) const;

    void Forget() { seen_.clear(); }
    bool Received(UINT message, WPARAM wParam = 0) const;
    // Whether any key message of this key came.
    bool ReceivedKey(WPARAM key) const;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    std::vector<std::pair<UINT, WPARAM>> seen_;
};

}  // namespace grabnook::e2e

/*
 * Creates two kinds of top-level window for the tests: one that paints a known colour pattern to
 * compare with captures, and one that records the input and close messages it gets. Each registers
 * its window class on first use, is created and shown by its constructor and destroyed by its
 * destructor, which must run on the creating thread. Paint and WaitUntilShown work out the same
 * block layout separately, so a change to one needs the same change in the other. The recording
 * window's procedure fills seen_, which Received and ReceivedKey search.
 */
#include "TestWindows.h"

#include <stdexcept>

#include "Desktop.h"
#include "win/Handles.h"

namespace grabnook::e2e {
namespace {

constexpr char ClassName[] = "GrabnookE2eColours";
constexpr COLORREF BlockColours[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};

void Fill(HDC dc, const RECT& area, COLORREF colour) {
    // The brush is freed on each call, which matters because Paint calls this once per pixel
    // column.
    const win::unique_hbrush brush(CreateSolidBrush(colour));
    FillRect(dc, &area, brush.get());
}

void Paint(HWND window) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    // The upper three quarters hold the blocks and the rest the grey ramp. A client area of 400 by
    // 300 gives midX 200, rampTop 225 and midY 112. FillRect leaves out the right and bottom
    // edges, so neighbouring areas can share a coordinate.
    const LONG midX = client.right / 2, rampTop = client.bottom * 3 / 4, midY = rampTop / 2;
    const RECT blocks[4] = {{0, 0, midX, midY}, {midX, 0, client.right, midY},
                            {0, midY, midX, rampTop}, {midX, midY, client.right, rampTop}};
    for (int i = 0; i < 4; ++i) Fill(dc, blocks[i], BlockColours[i]);
    // Dividing by the last column makes the ramp end in pure white: at width 400, column 0 gives
    // 0, column 200 gives 127 and column 399 gives 255. The lower limit of 1 avoids a division by
    // zero in a window one pixel wide.
    const LONG last = client.right > 1 ? client.right - 1 : 1;
    for (LONG x = 0; x < client.right; ++x) {
        const auto grey = static_cast<BYTE>(x * 255 / last);
        Fill(dc, {x, rampTop, x + 1, client.bottom}, RGB(grey, grey, grey));
    }
    EndPaint(window, &paint);
}

LRESULT CALLBACK ColourProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        Paint(window);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterColourClass() {
    WNDCLASSA windowClass{};
    // A class name can be registered only once per module, so later windows reuse the first
    // registration. No background brush is set below, since Paint covers the whole client area.
    if (GetClassInfoA(GetModuleHandleA(nullptr), ClassName, &windowClass)) return;
    windowClass.lpfnWndProc = ColourProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = ClassName;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    if (!RegisterClassA(&windowClass)) throw std::runtime_error("cannot register the colour window class");
}

std::uint32_t Rgb(COLORREF colour) {
    // A COLORREF keeps red in its lowest byte, while the grabbed pixels are compared with red in
    // the highest: RGB(255, 0, 0) is 0x0000FF and becomes 0xFF0000.
    return std::uint32_t{GetRValue(colour)} << 16 | std::uint32_t{GetGValue(colour)} << 8 | GetBValue(colour);
}

}  // namespace

ColourWindow::ColourWindow(const RECT& outer, Frame frame) {
    RegisterColourClass();
    // A popup has no border, so its client area fills the outer rectangle; the captioned style
    // puts a frame and title bar inside that rectangle.
    const DWORD style = frame == Frame::Captioned ? WS_OVERLAPPEDWINDOW : WS_POPUP;
    window_ = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, ClassName, "Colours", style, outer.left, outer.top,
                              outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    if (!window_) throw std::runtime_error("cannot create the colour window");
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    // Sends WM_PAINT at once instead of leaving it to the next turn of a message loop.
    UpdateWindow(window_);
}

ColourWindow::~ColourWindow() {
    DestroyWindow(window_);
}

RECT ColourWindow::Outer() const {
    RECT outer{};
    GetWindowRect(window_, &outer);
    return outer;
}

POINT ColourWindow::Centre() const {
    const RECT outer = Outer();
    return {(outer.left + outer.right) / 2, (outer.top + outer.bottom) / 2};
}

bool ColourWindow::WaitUntilShown(milliseconds timeout) const {
    // The blocks at their centres, then two reads of the whole window alike.
    RECT client;
    GetClientRect(window_, &client);
    POINT corner{0, 0};
    ClientToScreen(window_, &corner);
    const RECT outer = Outer();
    // Three eighths of the height is half of the blocks' three quarters, matching midY in Paint.
    // For 400 by 300 the centres lie at x 100 and 300 and y 56 and 168.
    const LONG midX = client.right / 2, midY = client.bottom * 3 / 8;
    const POINT centres[4] = {{midX / 2, midY / 2}, {midX + midX / 2, midY / 2},
                              {midX / 2, midY + midY / 2}, {midX + midX / 2, midY + midY / 2}};
    Image previous;
    return WaitUntil(
        [&] {
            const Image screen = GrabScreenArea(outer);
            for (int i = 0; i < 4; ++i) {
                // The image starts at the window's outer corner, so the offset of the client area,
                // frame and caption included, is added to each centre.
                const LONG x = corner.x - outer.left + centres[i].x, y = corner.y - outer.top + centres[i].y;
                if (screen.At(x, y) != Rgb(BlockColours[i])) return false;
            }
            // A read with a wrong block returns earlier and is not stored, so the comparison is
            // between two reads that both had the right colours. It covers the frame as well,
            // which may still be changing when the blocks are done.
            const bool settled = screen == previous;
            previous = screen;
            return settled;
        },
        timeout);
}

namespace {

constexpr char KeyClassName[] = "GrabnookE2eKeys";

bool IsKeyMessage(UINT message) {
    // With Alt held, keys arrive as the WM_SYSKEY messages, so Alt+F4 would be missed without
    // them.
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

}  // namespace

KeyWindow::KeyWindow(const RECT& outer) {
    WNDCLASSA windowClass{};
    if (!GetClassInfoA(GetModuleHandleA(nullptr), KeyClassName, &windowClass)) {
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = KeyClassName;
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        if (!RegisterClassA(&windowClass)) throw std::runtime_error("cannot register the key window class");
    }
    // The last argument hands this object to Proc, which picks it up during the creation.
    window_ = CreateWindowExA(WS_EX_TOPMOST, KeyClassName, "Keys", WS_POPUP, outer.left, outer.top,
                              outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                              GetModuleHandleA(nullptr), this);
    if (!window_) throw std::runtime_error("cannot create the key window");
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
}

KeyWindow::~KeyWindow() {
    DestroyWindow(window_);
}

LRESULT CALLBACK KeyWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE carries the pointer given to CreateWindowExA. A message that comes before it
    // finds a null pointer below and is passed on unrecorded.
    if (message == WM_NCCREATE)
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    auto* self = reinterpret_cast<KeyWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self) {
        if (IsKeyMessage(message)) self->seen_.emplace_back(message, wParam);
        // The system uses the low four bits of this wParam itself, so they are masked off: 0xF103
        // is stored as 0xF100, which equals SC_KEYMENU.
        if (message == WM_SYSCOMMAND) self->seen_.emplace_back(message, wParam & 0xFFF0);
        // The wParam of a button message holds the keys and buttons that are down; storing 0 lets
        // a lookup match whatever was held.
        if (message == WM_CLOSE || message == WM_LBUTTONDOWN) self->seen_.emplace_back(message, 0);
    }
    // The default handling would destroy the window. Swallowing the message keeps window_ valid,
    // and the request still shows in seen_.
    if (message == WM_CLOSE) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

POINT KeyWindow::Centre() const {
    RECT outer{};
    GetWindowRect(window_, &outer);
    return {(outer.left + outer.right) / 2, (outer.top + outer.bottom) / 2};
}

bool KeyWindow::TakeFront(milliseconds timeout) const {
    SetForegroundWindow(window_);
    SetFocus(window_);
    // The system may refuse or delay the change of foreground window, so the result is polled.
    // GetFocus sees only the calling thread's focus, so this has to run on the thread that created
    // the window.
    return WaitUntil([this] { return GetForegroundWindow() == window_ && GetFocus() == window_; }, timeout);
}

bool KeyWindow::Received(UINT message, WPARAM wParam) const {
    // Searches all that is recorded, so an earlier message of the same kind matches too unless the
    // record was cleared before the step under test.
    for (const auto& seen : seen_)
        if (seen.first == message && seen.second == wParam) return true;
    return false;
}

bool KeyWindow::ReceivedKey(WPARAM key) const {
    for (const auto& [message, wParam] : seen_)
        if (IsKeyMessage(message) && wParam == key) return true;
    return false;
}

}  // namespace grabnook::e2e

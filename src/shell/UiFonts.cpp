#include "shell/UiFonts.h"

namespace grabnook {

namespace {

constexpr int PointSize = 8;

HFONT MakeFont(int height, int weight, bool underline) {
    return CreateFontA(height, 0, 0, 0, weight, FALSE, underline ? TRUE : FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       "MS Sans Serif");
}

// The character height of PointSize at the screen's resolution.
int ScreenFontHeight() {
    const win::WindowDc screen = win::WindowDc::Client(nullptr);
    return -MulDiv(PointSize, GetDeviceCaps(screen.get(), LOGPIXELSY), 72);
}

}  // namespace

UiFonts::UiFonts() {
    const int height = ScreenFontHeight();
    normal_.reset(MakeFont(height, FW_NORMAL, false));
    bold_.reset(MakeFont(height, FW_BOLD, false));
    underlined_.reset(MakeFont(height, FW_NORMAL, true));
}

}  // namespace grabnook

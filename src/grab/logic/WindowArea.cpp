#include "grab/logic/WindowArea.h"

namespace grabnook {

namespace {

bool IsEmpty(const ScreenRect& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

bool Within(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

WindowArea ChooseWindowArea(const Compositor& compositor, WindowId window, const ScreenRect& windowRect) {
    if (compositor.CompositionEnabled() != true) return {windowRect, PixelSource::WindowDc};
    // Bounds reaching out of the outer rectangle are in another coordinate
    // space (physical pixels to a caller that sees scaled ones): not this window's.
    const std::optional<ScreenRect> frame = compositor.ExtendedFrameBounds(window);
    if (frame && !IsEmpty(*frame) && Within(*frame, windowRect)) return {*frame, PixelSource::Screen};
    return {windowRect, PixelSource::Screen};
}

}  // namespace grabnook

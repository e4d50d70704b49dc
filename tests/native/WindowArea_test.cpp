#include "FakeCompositor.h"
#include "grab/logic/WindowArea.h"

#include <gtest/gtest.h>

#include <optional>

namespace grabnook::test {
namespace {

TEST(WindowArea, RectangleAndPixelSourceFollowTheCompositor) {
    // A window of Windows 10 at 100 %: invisible resize borders of 7 px at the
    // left, right and bottom edges around the visible frame.
    const ScreenRect outer{93, 50, 507, 357};
    const ScreenRect visible{100, 50, 500, 350};
    struct Case {
        const char* name;
        std::optional<bool> enabled;
        std::optional<ScreenRect> bounds;
        WindowArea expected;
    };
    const Case cases[] = {
        {"no dwmapi (2000, XP)", std::nullopt, std::nullopt, {outer, PixelSource::WindowDc}},
        {"composition off (Vista, 7 without Aero; Wine)", false, std::nullopt, {outer, PixelSource::WindowDc}},
        {"composition off, bounds answered anyway", false, visible, {outer, PixelSource::WindowDc}},
        {"composed, visible frame inside the outer rectangle", true, visible, {visible, PixelSource::Screen}},
        {"composed, no invisible borders (Vista, 7)", true, outer, {outer, PixelSource::Screen}},
        {"composed, the bounds call failing", true, std::nullopt, {outer, PixelSource::Screen}},
        {"composed, bounds reaching out of the rectangle", true, ScreenRect{140, 75, 760, 535},
         {outer, PixelSource::Screen}},
        {"composed, empty bounds", true, ScreenRect{100, 50, 100, 350}, {outer, PixelSource::Screen}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCompositor compositor;
        compositor.enabled = c.enabled;
        compositor.bounds = c.bounds;
        const WindowArea area = ChooseWindowArea(compositor, 42, outer);
        EXPECT_EQ(area.source, c.expected.source);
        EXPECT_EQ(area.rect, c.expected.rect);
    }
}

}  // namespace
}  // namespace grabnook::test

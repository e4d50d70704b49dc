// The red pick frame: a one-pixel line on columns 1 and W-3 and rows 1 and
// H-3 of the whole window, gone after the window repaints itself.
#include <gtest/gtest.h>

#include "WineSupport.h"
#include "shell/PickFrame.h"

namespace grabnook {
namespace {

constexpr std::uint32_t Red = 0xFF0000;

TEST(PickFrame, DrawnInsideTheOuterEdgeAndRemovedByRepaint) {
    const test::ColourWindow window(100, 100, 200, 150);
    ASSERT_TRUE(window.WaitUntilOnScreen());
    const RECT outer = window.Outer();
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    const int midX = outer.left + width / 2, midY = outer.top + height / 2;
    // Beside each frame line: the pixels just outside it and just inside it.
    const auto frameState = [&] {
        return std::vector<std::uint32_t>{
            test::ScreenPixel(outer.left + 1, midY), test::ScreenPixel(outer.left + width - 3, midY),
            test::ScreenPixel(midX, outer.top + 1), test::ScreenPixel(midX, outer.top + height - 3)};
    };
    const std::vector<std::uint32_t> before = frameState();
    for (const std::uint32_t pixel : before) ASSERT_NE(pixel, Red) << "pick a window without red edges";

    DrawPickFrame(window.Handle());
    // The system may show what was drawn a moment later.
    EXPECT_TRUE(test::WaitFor([&] { return frameState() == std::vector<std::uint32_t>(4, Red); }));
    EXPECT_NE(test::ScreenPixel(outer.left, midY), Red);
    EXPECT_NE(test::ScreenPixel(outer.left + 2, midY), Red);
    EXPECT_NE(test::ScreenPixel(outer.left + width - 2, midY), Red);
    EXPECT_NE(test::ScreenPixel(midX, outer.top + height - 2), Red);

    RemovePickFrame(window.Handle());
    EXPECT_TRUE(test::WaitFor([&] { return frameState() == before; }));
}

}  // namespace
}  // namespace grabnook

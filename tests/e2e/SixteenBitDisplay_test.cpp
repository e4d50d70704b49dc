// A 16-bit display keeps six bits of green: a capture shows every one of its
// 64 green levels. Runs only on a display of that depth (the test command
// starts one for it).
#include <gtest/gtest.h>

#include <set>

#include "Desktop.h"
#include "GrabnookTest.h"
#include "ImageCompare.h"
#include "ImageFiles.h"
#include "Input.h"
#include "TestWindows.h"

namespace grabnook::e2e {
namespace {

using SixteenBitDisplay = GrabnookTest;

int ScreenDepth() {
    const HDC screen = GetDC(nullptr);
    const int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    ReleaseDC(nullptr, screen);
    return depth;
}

TEST_F(SixteenBitDisplay, PngCaptureKeepsEveryGreenLevelOfTheGreyRamp) {
    ASSERT_EQ(ScreenDepth(), 16) << "this test needs a 16-bit display";
    const RECT outer{200, 150, 600, 450};
    const ColourWindow scene(outer, ColourWindow::Frame::None);
    WriteSettings({{"Destination", "1"}, {"Format", "0"}});
    StartProgram();
    ASSERT_TRUE(scene.WaitUntilShown(StepTimeout));

    PressPrintScreen(ShiftKey);
    const std::vector<std::string> names = WaitForCaptures(1);
    ASSERT_EQ(names.size(), 1u);
    const Image decoded = ReadImageFile(folder.PathOf(names.front()));

    // The ramp runs through the window's bottom quarter, black to white.
    const int rampRow = outer.top + (outer.bottom - outer.top) * 7 / 8;
    std::set<std::uint32_t> greens;
    for (int x = outer.left; x < outer.right; ++x) greens.insert(decoded.At(x, rampRow) >> 8 & 0xFF);
    EXPECT_EQ(greens.size(), 64u) << "a 5-5-5 grab keeps only 32";
    EXPECT_TRUE(SameImage(decoded, GrabScreen()));
}

}  // namespace
}  // namespace grabnook::e2e

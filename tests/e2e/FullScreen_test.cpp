// Shift+Print Screen: the whole screen into a file.
#include <gtest/gtest.h>

#include "Desktop.h"
#include "GrabnookTest.h"
#include "ImageCompare.h"
#include "ImageFiles.h"
#include "Input.h"
#include "TestWindows.h"
#include "shell/ControlIds.h"

namespace grabnook::e2e {
namespace {

using FullScreenTest = GrabnookTest;

// Colours on the screen, so that a swapped channel or a flipped row shows.
constexpr RECT SceneBounds{200, 150, 600, 450};

TEST_F(FullScreenTest, ShiftPrintScreenWritesOneBmpOfTheScreenNamedByTheClock) {
    const ColourWindow scene(SceneBounds, ColourWindow::Frame::None);
    WriteSettings({});
    const Grabnook& grabnook = StartProgram();
    // Chosen on the hidden window's controls, as a user would in the window.
    grabnook.Click(Control::ToFileRB);
    grabnook.Click(Control::BMPRB);
    ASSERT_TRUE(scene.WaitUntilShown(StepTimeout));

    const std::string before = LocalStampNow();
    PressPrintScreen(ShiftKey);
    const std::vector<std::string> names = WaitForCaptures(1);
    const std::string after = LocalStampNow();

    ASSERT_EQ(names.size(), 1u);
    const std::string& name = names.front();
    EXPECT_EQ(name.substr(15), ".bmp");
    EXPECT_LE(before, name.substr(0, 15));
    EXPECT_GE(after, name.substr(0, 15));
    const Image reference = GrabScreen();
    const std::string path = folder.PathOf(name);
    // A 32-bit display gives 32-bit rows after a 54-byte header.
    EXPECT_EQ(ReadFileBytes(path).size(), 54u + 4u * ScreenWidth() * ScreenHeight());
    EXPECT_TRUE(SameImage(ReadImageFile(path), reference));
    EXPECT_EQ(folder.FileNames(), names);
}

}  // namespace
}  // namespace grabnook::e2e

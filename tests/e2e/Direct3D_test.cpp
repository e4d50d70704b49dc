// The whole screen read from the Direct3D 9 front buffer.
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

using Direct3DTest = GrabnookTest;

TEST_F(Direct3DTest, FileEqualsTheGdiCaptureAndTheStatusBarSaysOk) {
    const ColourWindow scene({200, 150, 600, 450}, ColourWindow::Frame::None);
    WriteSettings({{"Destination", "1"}, {"Format", "2"}});
    const Grabnook& grabnook = StartProgram();
    ASSERT_TRUE(scene.WaitUntilShown(StepTimeout));
    ASSERT_EQ(grabnook.StatusText(), "");

    PressPrintScreen(ShiftKey);  // GDI, the mode at start
    ASSERT_EQ(WaitForCaptures(1).size(), 1u);
    EXPECT_EQ(grabnook.StatusText(), "") << "GDI captures leave the status bar alone";
    grabnook.Click(Control::D3DRB);
    PressPrintScreen(ShiftKey);
    const std::vector<std::string> names = WaitForCaptures(2);
    ASSERT_EQ(names.size(), 2u);
    grabnook.Sync();

    EXPECT_EQ(grabnook.StatusText(), "O.K.");
    const Image gdi = ReadImageFile(folder.PathOf(names[0]));
    const Image direct3d = ReadImageFile(folder.PathOf(names[1]));
    const Image frontBuffer = ReadFrontBuffer();
    // The front buffer as the test reads it is the capture's own reference.
    EXPECT_TRUE(SameImage(direct3d, frontBuffer));
    if (frontBuffer == GrabScreen()) {
        EXPECT_TRUE(SameImage(direct3d, gdi));
    } else {
        // Wine on a virtual display without GL compositing presents a front
        // buffer that is not the composed screen.
        RecordProperty("front_buffer", "differs from the screen here; compared with the front buffer only");
    }
}

}  // namespace
}  // namespace grabnook::e2e

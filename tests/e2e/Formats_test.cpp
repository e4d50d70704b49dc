// Shift+Print Screen in each of the five formats, decoded by the reference
// libraries and compared with the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "Desktop.h"
#include "GrabnookTest.h"
#include "ImageCompare.h"
#include "ImageFiles.h"
#include "Input.h"
#include "TestWindows.h"

namespace grabnook::e2e {
namespace {

struct FormatCase {
    const char* name;
    const char* setting;  // "Format" in the settings file
    const char* extension;
    // 0 for a lossless format: every pixel equal. Measured on this screen:
    // JPEG at quality 70 38 dB; JPEG 2000 at quality 80 came out exact.
    double minimumPsnr;
};

void PrintTo(const FormatCase& format, std::ostream* out) { *out << format.name; }

class FormatTest : public GrabnookTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatTest, ShiftPrintScreenDecodesToTheScreen) {
    const FormatCase& format = GetParam();
    const ColourWindow scene({200, 150, 600, 450}, ColourWindow::Frame::None);
    WriteSettings({{"Destination", "1"}, {"Format", format.setting}});
    StartProgram();
    ASSERT_TRUE(scene.WaitUntilShown(StepTimeout));

    PressPrintScreen(ShiftKey);
    const std::vector<std::string> names = WaitForCaptures(1);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names.front().substr(15), format.extension);
    const Image reference = GrabScreen();
    const Image decoded = ReadImageFile(folder.PathOf(names.front()));

    if (format.minimumPsnr == 0) {
        EXPECT_TRUE(SameImage(decoded, reference));
        return;
    }
    ASSERT_EQ(decoded.width, reference.width);
    ASSERT_EQ(decoded.height, reference.height);
    const double psnr = Psnr(decoded, reference);
    EXPECT_GE(psnr, format.minimumPsnr) << "largest channel difference "
                                        << LargestChannelDifference(decoded, reference);
    // Inside the red block, away from edges, the colour holds: no channel
    // swapped or lost (measured here: 2 for JPEG).
    EXPECT_LE(LargestChannelDifference(decoded.Crop(210, 160, 180, 90), reference.Crop(210, 160, 180, 90)), 12);
}

INSTANTIATE_TEST_SUITE_P(AllFive, FormatTest,
                         ::testing::Values(FormatCase{"PNG", "0", ".png", 0}, FormatCase{"JPEG", "1", ".jpg", 32},
                                           FormatCase{"BMP", "2", ".bmp", 0}, FormatCase{"TIFF", "3", ".tif", 0},
                                           FormatCase{"JPEG2000", "4", ".jp2", 35}),
                         [](const ::testing::TestParamInfo<FormatCase>& test) { return test.param.name; });

}  // namespace
}  // namespace grabnook::e2e

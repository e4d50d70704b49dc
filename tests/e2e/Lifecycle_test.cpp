// One resident instance, and its end through the tray menu.
#include <gtest/gtest.h>

#include "GrabnookTest.h"
#include "Tray.h"
#include "shell/ControlIds.h"

namespace grabnook::e2e {
namespace {

using LifecycleTest = GrabnookTest;

TEST_F(LifecycleTest, SecondStartEndsAtOnceAndLeavesTheFirstRunning) {
    WriteSettings({{"Format", "3"}});
    const Grabnook& first = StartProgram();
    const std::string settingsBefore = ReadFileBytes(SettingsFilePath());

    const Grabnook second = Grabnook::Launch();

    ASSERT_TRUE(second.WaitForExit(StepTimeout));
    EXPECT_EQ(second.ExitCode(), 0u);
    EXPECT_TRUE(first.IsRunning());
    EXPECT_EQ(TopLevelWindows(ids::MainFormClass), std::vector<HWND>{first.MainWindow()});
    EXPECT_EQ(ReadFileBytes(SettingsFilePath()), settingsBefore);
}

TEST_F(LifecycleTest, ExitFromTheTrayMenuEndsTheProcessAndSavesTheSettings) {
    WriteSettings({});
    const Grabnook& grabnook = StartProgram();

    // A real right-click on the icon in Wine's tray, and a click on Exit.
    const HWND menu = OpenTrayMenu(grabnook.ProcessId(), StepTimeout);
    ASSERT_NE(menu, nullptr);
    ClickLastMenuEntry(menu);

    ASSERT_TRUE(grabnook.WaitForExit(StepTimeout));
    EXPECT_EQ(grabnook.ExitCode(), 0u);
    EXPECT_TRUE(WaitUntil([] { return TrayIconCount() == 0; }, StepTimeout)) << "the tray icon stays";
    const Settings saved = {{"Capture Interval", "300"}, {"On Timer", "0"}, {"Directory", folder.Path()},
                            {"Source", "0"},             {"Destination", "0"}, {"Format", "0"},
                            {"Mode", "0"},               {"Sound", "0"}};
    for (const auto& [key, value] : saved) EXPECT_EQ(ReadSetting(key), value) << key;
}

}  // namespace
}  // namespace grabnook::e2e

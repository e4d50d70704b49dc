#include <gtest/gtest.h>

#include "FakeControlPanel.h"

namespace grabnook::test {
namespace {

std::vector<Control> CheckedDestinations(const FakeControlPanel& panel) {
    std::vector<Control> checked;
    for (Control control : {Control::ToClipboardRB, Control::ToFileRB})
        if (panel.IsChecked(control)) checked.push_back(control);
    return checked;
}

// Whatever the destination was, checking On Timer leaves exactly File checked
// with Clipboard unavailable; unchecking it keeps File until Clipboard is chosen.
TEST(TimerRule, TimerOnLeavesExactlyFileCheckedAndClipboardOffersItselfAgainAfterwards) {
    for (const std::vector<Control>& before :
         {std::vector<Control>{Control::ToClipboardRB}, {Control::ToFileRB}, {}}) {
        SCOPED_TRACE(before.empty() ? "none" : ControlName(before.front()));
        EventLog log;
        FakeControlPanel panel(log);
        for (Control control : before) panel.SimulateClick(control);

        panel.SimulateClick(Control::TimerCB);
        EXPECT_EQ(CheckedDestinations(panel), std::vector<Control>{Control::ToFileRB});
        EXPECT_TRUE(panel.disabled.contains(Control::ToClipboardRB));
        EXPECT_EQ(panel.menuImages[MenuEntry::ToClipboardPM], 4);
        EXPECT_EQ(panel.menuImages[MenuEntry::ToFilePM], 5);
        EXPECT_EQ(panel.menuImages[MenuEntry::OnTimerPM], 7);

        panel.SimulateClick(Control::ToClipboardRB);
        EXPECT_EQ(CheckedDestinations(panel), std::vector<Control>{Control::ToFileRB});

        panel.SimulateClick(Control::TimerCB);
        EXPECT_EQ(CheckedDestinations(panel), std::vector<Control>{Control::ToFileRB});
        EXPECT_EQ(panel.menuImages[MenuEntry::OnTimerPM], 8);
        panel.SimulateClick(Control::ToClipboardRB);
        EXPECT_EQ(CheckedDestinations(panel), std::vector<Control>{Control::ToClipboardRB});
        EXPECT_EQ(panel.menuImages[MenuEntry::ToClipboardPM], 3);
        EXPECT_EQ(panel.menuImages[MenuEntry::ToFilePM], 6);
    }
}

}  // namespace
}  // namespace grabnook::test

// The tray icon when the shell refuses it at first, as it often does at logon:
// offered again at each retry tick until taken, and counted shown only then.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <vector>

#include "WineSupport.h"
#include "shell/TrayIcon.h"

namespace grabnook {
namespace {

// The shell as the tests play it: what it was asked, and its answers.
std::vector<DWORD> asked;
std::function<bool(DWORD action)> answer;

BOOL WINAPI FakeShell(DWORD action, NOTIFYICONDATAA*) {
    asked.push_back(action);
    return answer(action) ? TRUE : FALSE;
}

TrayIcon* ownersIcon = nullptr;

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (ownersIcon && ownersIcon->HandleMessage(message, wParam)) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeOwner() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = OwnerProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "GrabnookTestTrayOwner";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, windowClass.lpszClassName, "", 0, 0, 0, 0, 0, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// The icon's owner window, handing it its messages.
struct TrayIconTest : ::testing::Test {
    TrayIconTest() {
        asked.clear();
        ownersIcon = &icon;
    }
    ~TrayIconTest() override {
        answer = [](DWORD) { return true; };
        icon.Remove();
        ownersIcon = nullptr;
        DestroyWindow(owner);
    }

    // Handles this thread's messages, timer ticks included, for a while.
    static void Pump(DWORD milliseconds) { test::WaitFor([] { return false; }, milliseconds); }

    HWND owner = MakeOwner();
    TrayIcon icon{owner, LoadIcon(nullptr, IDI_APPLICATION), &FakeShell};
};

constexpr DWORD Add = NIM_ADD, Modify = NIM_MODIFY, Delete = NIM_DELETE;
constexpr DWORD Tick = TrayIcon::RetryIntervalMs;

TEST_F(TrayIconTest, RefusedIconIsOfferedAgainUntilTheShellTakesIt) {
    int refusals = 4;  // two offers, each an add and the check whether it arrived anyway
    answer = [&](DWORD) { return refusals-- <= 0; };
    icon.Show();
    EXPECT_FALSE(icon.Shown());
    ASSERT_TRUE(test::WaitFor([&] { return icon.Shown(); }, 10 * Tick));
    EXPECT_EQ(asked, (std::vector<DWORD>{Add, Modify, Add, Modify, Add}));

    // Taken: the offers stop.
    Pump(3 * Tick);
    EXPECT_EQ(asked.size(), 5u);

    // A re-created taskbar has no icons: it is offered again.
    SendMessageA(owner, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    EXPECT_EQ(asked.back(), Add);
    EXPECT_TRUE(icon.Shown());

    icon.Remove();
    EXPECT_EQ(asked.back(), Delete);
    EXPECT_FALSE(icon.Shown());
}

TEST_F(TrayIconTest, AddThatTimedOutButArrivedCountsAsShown) {
    answer = [](DWORD action) { return action == Modify; };
    icon.Show();
    EXPECT_TRUE(icon.Shown());
    Pump(2 * Tick);
    EXPECT_EQ(asked, (std::vector<DWORD>{Add, Modify}));
}

TEST_F(TrayIconTest, IconNeverTakenIsNotDeletedAndNoLongerOfferedAfterRemove) {
    answer = [](DWORD) { return false; };
    icon.Show();
    ASSERT_TRUE(test::WaitFor([] { return asked.size() >= 4; }, 10 * Tick)) << "no second offer";
    EXPECT_FALSE(icon.Shown());

    icon.Remove();
    const std::size_t offered = asked.size();
    Pump(3 * Tick);
    EXPECT_EQ(asked.size(), offered);
    for (const DWORD action : asked) EXPECT_NE(action, Delete);
}

}  // namespace
}  // namespace grabnook

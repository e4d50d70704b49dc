#include <gtest/gtest.h>

#include <windows.h>
#include <windowsx.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "WineSupport.h"
#include "hooks/HookLogic.h"
#include "hooks/HookMessages.h"
#include "hooks/HookThread.h"

namespace grabnook::test {
namespace {

TEST(HookLogic, KeyVerdicts) {
    struct Case {
        int code;
        DWORD key;
        DWORD flags;
        KeyVerdict verdict;
    };
    const Case cases[] = {
        {HC_ACTION, VK_SNAPSHOT, 0, KeyVerdict::Report},
        {HC_ACTION, VK_SNAPSHOT, LLKHF_INJECTED | LLKHF_EXTENDED, KeyVerdict::Report},
        {HC_ACTION, VK_SNAPSHOT, LLKHF_UP, KeyVerdict::Drop},
        {3, VK_SNAPSHOT, 0, KeyVerdict::Drop},
        {-1, VK_SNAPSHOT, 0, KeyVerdict::Drop},
        {HC_ACTION, 'A', 0, KeyVerdict::PassOn},
        {HC_ACTION, VK_SHIFT, LLKHF_UP, KeyVerdict::PassOn},
        {-1, VK_CONTROL, 0, KeyVerdict::PassOn},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JudgeKey(c.code, c.key, c.flags), c.verdict) << c.code << " " << c.key << " " << c.flags;
}

TEST(HookLogic, ModifierMaskTakesTheHighBitOnly) {
    const SHORT down = static_cast<SHORT>(0x8000), toggled = 1, up = 0;
    EXPECT_EQ(ModifierMask(up, up, up), 0u);
    EXPECT_EQ(ModifierMask(down, up, up), 1u);
    EXPECT_EQ(ModifierMask(up, down, up), 2u);
    EXPECT_EQ(ModifierMask(up, up, down), 4u);
    EXPECT_EQ(ModifierMask(down, down, down), 7u);
    EXPECT_EQ(ModifierMask(toggled, toggled, toggled), 0u);
    EXPECT_EQ(ModifierMask(static_cast<SHORT>(0x8001), up, static_cast<SHORT>(0xFF80)), 5u);
}

TEST(HookLogic, OnlyLeftClicksAreSwallowedAndOnlyWhileBlocked) {
    for (const WPARAM message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_NCLBUTTONDOWN, WM_NCLBUTTONUP}) {
        EXPECT_TRUE(SwallowsClick(true, message)) << message;
        EXPECT_FALSE(SwallowsClick(false, message)) << message;
    }
    for (const WPARAM message : {WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MOUSEWHEEL, WM_LBUTTONDBLCLK})
        EXPECT_FALSE(SwallowsClick(true, message)) << message;
}

// What the hook thread posts to the main window, and what reaches a window
// under the pointer.
std::vector<WPARAM> snapKeys;
std::vector<WPARAM> hookedMouse;
std::vector<POINT> hookedPoints;
std::vector<UINT> windowClicks;

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SNAPKEY) snapKeys.push_back(wParam);
    if (message == WM_HOOKMOUSE) {
        hookedMouse.push_back(wParam);
        hookedPoints.push_back({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ClickProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_RBUTTONUP)
        windowClicks.push_back(message);
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeWindow(const char* name, WNDPROC procedure, DWORD style, HWND parent, int x, int y, int w, int h) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = name;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassA(&windowClass);
    return CreateWindowExA(WS_EX_TOPMOST, name, name, style, x, y, w, h, parent, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
}

void SendKeys(std::initializer_list<std::pair<WORD, bool>> keys) {
    std::vector<INPUT> inputs;
    for (const auto& [key, up] : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void SendMouse(int x, int y, std::initializer_list<DWORD> buttons) {
    std::vector<INPUT> inputs;
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    move.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs.push_back(move);
    for (const DWORD button : buttons) {
        INPUT click{};
        click.type = INPUT_MOUSE;
        click.mi.dwFlags = button;
        inputs.push_back(click);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Signalled when the hook thread's message loop takes a WM_CLICKBLOCK.
HANDLE clickBlockTaken = nullptr;

LRESULT CALLBACK ObserveLoop(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && message->message == WM_CLICKBLOCK) SetEvent(clickBlockTaken);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

struct HookThreadTest : ::testing::Test {
    HWND main = MakeWindow("GrabnookTestMain", MainProc, 0, HWND_MESSAGE, 0, 0, 0, 0);
    std::optional<HookThread> thread;

    void SetUp() override {
        snapKeys.clear();
        hookedMouse.clear();
        windowClicks.clear();
        thread.emplace(main);
        // The hooks are in once a mouse event comes back as WM_HOOKMOUSE.
        int step = 0;
        ASSERT_TRUE(WaitFor([&] {
            SendMouse(10 + step++ % 2, 10, {});
            return !hookedMouse.empty();
        }));
    }
    void TearDown() override {
        thread.reset();
        DestroyWindow(main);
    }
};

TEST_F(HookThreadTest, PrintScreenKeyDownsPostTheirModifiers) {
    const WORD snap = VK_SNAPSHOT;
    SendKeys({{snap, false}, {snap, true}});
    SendKeys({{VK_SHIFT, false}, {snap, false}, {snap, true}, {VK_SHIFT, true}});
    SendKeys({{VK_MENU, false}, {snap, false}, {snap, true}, {VK_MENU, true}});
    SendKeys({{VK_CONTROL, false}, {snap, false}, {snap, true}, {VK_CONTROL, true}});
    SendKeys({{VK_CONTROL, false}, {VK_SHIFT, false}, {snap, false}, {snap, true}, {VK_SHIFT, true},
              {VK_CONTROL, true}});
    // Other keys post nothing; a last plain Print Screen closes the sequence.
    SendKeys({{'A', false}, {'A', true}, {VK_SHIFT, false}, {'B', false}, {'B', true}, {VK_SHIFT, true}});
    SendKeys({{snap, false}, {snap, true}});

    const std::vector<WPARAM> expected{0, 1, 2, 4, 5, 0};
    EXPECT_TRUE(WaitFor([&] { return snapKeys.size() >= expected.size(); }));
    EXPECT_EQ(snapKeys, expected);
}

TEST_F(HookThreadTest, LeftClicksAreSwallowedOnlyWhileBlocked) {
    const HWND target = MakeWindow("GrabnookTestClicks", ClickProc, WS_POPUP | WS_VISIBLE, nullptr, 300, 200, 200, 150);
    ASSERT_TRUE(WaitFor([&] { return ScreenPixel(400, 275) == 0xFFFFFF; }));
    clickBlockTaken = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    const HHOOK observer = SetWindowsHookExA(WH_GETMESSAGE, ObserveLoop, nullptr, thread->ThreadId());
    ASSERT_NE(observer, nullptr);

    struct Step {
        const char* name;
        std::function<void()> command;
        bool swallowed;
    };
    const Step steps[] = {
        {"block", [&] { thread->PostClickBlock(true); }, true},
        {"unblock", [&] { thread->PostClickBlock(false); }, false},
        {"block with 2", [&] { PostThreadMessageA(thread->ThreadId(), WM_CLICKBLOCK, 2, 0); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.command();
        ASSERT_EQ(WaitForSingleObject(clickBlockTaken, 5000), WAIT_OBJECT_0);
        windowClicks.clear();
        hookedMouse.clear();
        hookedPoints.clear();

        // The right-button release that follows shows when the left click would have arrived.
        SendMouse(400, 275, {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP});
        ASSERT_TRUE(WaitFor([&] { return !windowClicks.empty() && windowClicks.back() == WM_RBUTTONUP; }));
        ASSERT_TRUE(WaitFor([&] { return !hookedMouse.empty() && hookedMouse.back() == WM_RBUTTONUP; }));

        const std::vector<UINT> passed = step.swallowed ? std::vector<UINT>{WM_RBUTTONUP}
                                                        : std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONUP};
        EXPECT_EQ(windowClicks, passed);
        // The main window hears every button event, swallowed or not.
        // Each report carries the event's own point.
        for (std::size_t i = 0; i < hookedMouse.size(); ++i) {
            if (hookedMouse[i] == WM_MOUSEMOVE) continue;
            EXPECT_TRUE(hookedPoints[i].x == 400 && hookedPoints[i].y == 275)
                << hookedMouse[i] << " at " << hookedPoints[i].x << "," << hookedPoints[i].y;
        }
        std::erase(hookedMouse, WPARAM{WM_MOUSEMOVE});
        EXPECT_EQ(hookedMouse, (std::vector<WPARAM>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP}));
    }
    UnhookWindowsHookEx(observer);
    CloseHandle(clickBlockTaken);
    DestroyWindow(target);
}

}  // namespace
}  // namespace grabnook::test

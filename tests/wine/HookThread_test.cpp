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

constexpr unsigned Shift = kShiftBit, Alt = kAltBit, Ctrl = kCtrlBit;

KeyEvent Key(DWORD key, bool up, unsigned modifiers = 0, bool selection = false,
             std::optional<DWORD> snipping = std::nullopt) {
    KeyEvent event;
    event.virtualKey = key;
    event.flags = up ? LLKHF_UP : 0;
    event.modifiers = modifiers;
    event.selectionRuns = selection;
    event.snippingSetting = snipping;
    return event;
}

// The system's own capture tool on Print Screen: setting missing, off or on,
// key-down and key-up, with the modifiers. Every key-down is reported; the key
// is taken from the system only while the setting is on and only with the
// modifiers that start an action of ours.
TEST(HookLogic, PrintScreenVerdicts) {
    const std::optional<DWORD> missing, off = 0, on = 1;
    struct Case {
        std::optional<DWORD> setting;
        unsigned modifiers;
        bool windowsKey;
        KeyAction action;  // the key-down's and the key-up's
        bool masked;
    };
    const Case cases[] = {
        {missing, 0, false, KeyAction::Let, false},       {off, 0, false, KeyAction::Let, false},
        {missing, Alt, false, KeyAction::Let, false},     {off, Ctrl, false, KeyAction::Let, false},
        {on, 0, false, KeyAction::Swallow, false},        {DWORD{2}, 0, false, KeyAction::Swallow, false},
        {on, Shift, false, KeyAction::Swallow, false},    {on, Ctrl, false, KeyAction::Swallow, false},
        {on, Alt, false, KeyAction::Swallow, true},       {on, Ctrl | Shift, false, KeyAction::Let, false},
        {on, Alt | Ctrl, false, KeyAction::Let, false},   {on, 0, true, KeyAction::Let, false},
        {on, Shift, true, KeyAction::Let, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.setting.value_or(99)) + " mask " + std::to_string(c.modifiers) +
                     (c.windowsKey ? " with Windows key" : ""));
        for (const bool selection : {false, true}) {
            KeyFilter filter;
            KeyEvent down = Key(VK_SNAPSHOT, false, c.modifiers, selection, c.setting);
            down.flags |= LLKHF_EXTENDED;
            down.windowsKeyDown = c.windowsKey;
            const KeyDecision pressed = filter.Judge(down);
            EXPECT_EQ(pressed.action, c.action);
            EXPECT_TRUE(pressed.reportSnapKey);
            EXPECT_FALSE(pressed.endSelection);
            EXPECT_EQ(pressed.maskModifierRelease, c.masked);

            KeyEvent up = down;
            up.flags |= LLKHF_UP;
            const KeyDecision released = filter.Judge(up);
            EXPECT_EQ(released.action, c.action);
            EXPECT_FALSE(released.reportSnapKey);
            EXPECT_FALSE(released.maskModifierRelease);
        }
    }
}

// Escape and Alt+F4 are taken, and end the selection, only while one runs;
// every other key passes as before. The key-up follows its key-down.
TEST(HookLogic, KeysThatEndASelection) {
    struct Case {
        const char* name;
        KeyEvent down;
        KeyAction action;
        bool masked;
    };
    KeyEvent altFlagOnly = Key(VK_F4, false, 0, true);
    altFlagOnly.flags = LLKHF_ALTDOWN;
    KeyEvent windowsEscape = Key(VK_ESCAPE, false, 0, true);
    windowsEscape.windowsKeyDown = true;
    KeyEvent hookError = Key(VK_ESCAPE, false, 0, true);
    hookError.code = -1;
    const Case cases[] = {
        {"Escape", Key(VK_ESCAPE, false, 0, true), KeyAction::Swallow, false},
        {"Shift+Escape", Key(VK_ESCAPE, false, Shift, true), KeyAction::Swallow, false},
        {"Windows+Escape", windowsEscape, KeyAction::Swallow, true},
        {"Alt+F4", Key(VK_F4, false, Alt, true), KeyAction::Swallow, true},
        {"Alt+F4 seen in the flags", altFlagOnly, KeyAction::Swallow, true},
        {"Escape, no selection", Key(VK_ESCAPE, false), KeyAction::PassOn, false},
        {"Alt+F4, no selection", Key(VK_F4, false, Alt), KeyAction::PassOn, false},
        {"F4 alone", Key(VK_F4, false, 0, true), KeyAction::PassOn, false},
        {"Ctrl+F4", Key(VK_F4, false, Ctrl, true), KeyAction::PassOn, false},
        {"Enter", Key(VK_RETURN, false, 0, true), KeyAction::PassOn, false},
        {"Alt+A", Key('A', false, Alt, true), KeyAction::PassOn, false},
        {"Escape with a negative code", hookError, KeyAction::PassOn, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyFilter filter;
        const KeyDecision pressed = filter.Judge(c.down);
        EXPECT_EQ(pressed.action, c.action);
        EXPECT_EQ(pressed.endSelection, c.action == KeyAction::Swallow);
        EXPECT_EQ(pressed.maskModifierRelease, c.masked);
        EXPECT_FALSE(pressed.reportSnapKey);
        // The selection has ended by the time the key comes up.
        KeyEvent up = c.down;
        up.flags |= LLKHF_UP;
        up.selectionRuns = false;
        const KeyDecision released = filter.Judge(up);
        EXPECT_EQ(released.action, c.action);
        EXPECT_FALSE(released.endSelection);
    }
}

// A key whose key-down was taken keeps being taken, repeats included, until
// its release, whatever changed meanwhile; the next press is judged afresh.
TEST(HookLogic, TakenKeysStayTakenUntilReleased) {
    KeyFilter filter;
    EXPECT_TRUE(filter.Judge(Key(VK_F4, false, Alt, true)).endSelection);
    const KeyDecision repeat = filter.Judge(Key(VK_F4, false, 0, false));  // Alt let go, selection over
    EXPECT_EQ(repeat.action, KeyAction::Swallow);
    EXPECT_FALSE(repeat.endSelection);
    EXPECT_EQ(filter.Judge(Key(VK_F4, true)).action, KeyAction::Swallow);
    EXPECT_EQ(filter.Judge(Key(VK_F4, false, Alt)).action, KeyAction::PassOn);
    EXPECT_EQ(filter.Judge(Key(VK_F4, true, Alt)).action, KeyAction::PassOn);

    // Print Screen held while the setting is switched off.
    EXPECT_EQ(filter.Judge(Key(VK_SNAPSHOT, false, 0, false, 1)).action, KeyAction::Swallow);
    const KeyDecision held = filter.Judge(Key(VK_SNAPSHOT, false, 0, false, 0));
    EXPECT_EQ(held.action, KeyAction::Swallow);
    EXPECT_TRUE(held.reportSnapKey);
    EXPECT_EQ(filter.Judge(Key(VK_SNAPSHOT, true, 0, false, 0)).action, KeyAction::Swallow);
    EXPECT_EQ(filter.Judge(Key(VK_SNAPSHOT, false, 0, false, 0)).action, KeyAction::Let);
    EXPECT_EQ(filter.Judge(Key(VK_SNAPSHOT, true, 0, false, 0)).action, KeyAction::Let);

    // Print Screen with a hook error is neither reported nor handed on.
    KeyEvent error = Key(VK_SNAPSHOT, false, 0, false, 1);
    error.code = -1;
    const KeyDecision failed = filter.Judge(error);
    EXPECT_EQ(failed.action, KeyAction::Let);
    EXPECT_FALSE(failed.reportSnapKey);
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
int endSelections = 0;

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SNAPKEY) snapKeys.push_back(wParam);
    if (message == WM_ENDSELECTION) ++endSelections;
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
        endSelections = 0;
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

// The keys that reach a window in front: (message, key) of each key message,
// and the close and menu commands the keys would set off.
std::vector<std::pair<UINT, WPARAM>> windowKeys;

LRESULT CALLBACK KeyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_CLOSE: windowKeys.emplace_back(message, wParam); break;
    case WM_SYSCOMMAND:
        windowKeys.emplace_back(message, wParam & 0xFFF0);
        break;
    default: break;
    }
    if (message == WM_CLOSE) return 0;  // the window stays to be asked again
    return DefWindowProcA(window, message, wParam, lParam);
}

bool Reached(WPARAM key) {
    for (const auto& [message, wParam] : windowKeys)
        if (message != WM_SYSCOMMAND && wParam == key) return true;
    return false;
}

bool Received(UINT message, WPARAM wParam) {
    for (const auto& seen : windowKeys)
        if (seen == std::pair{message, wParam}) return true;
    return false;
}

// One key after the others shows that they have all been delivered.
void SendKeysAndWait(std::initializer_list<std::pair<WORD, bool>> keys) {
    windowKeys.clear();
    // One injection per key, as a hand types them: what the hook injects
    // after a key then comes before the next one.
    for (const auto& key : keys) SendKeys({key});
    SendKeys({{'Z', false}, {'Z', true}});
    ASSERT_TRUE(WaitFor([] { return Received(WM_KEYUP, 'Z'); })) << "the closing key never arrived";
}

// Sets the system's Print Screen setting for the test, and removes it after.
class SnippingSetting {
public:
    SnippingSetting() {
        RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Keyboard", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key_,
                        nullptr);
    }
    ~SnippingSetting() {
        RegDeleteValueA(key_, Name);
        RegCloseKey(key_);
    }
    void Set(DWORD value) {
        ASSERT_EQ(RegSetValueExA(key_, Name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value),
                  ERROR_SUCCESS);
    }

private:
    static constexpr char Name[] = "PrintScreenKeyForSnippingEnabled";
    HKEY key_ = nullptr;
};

struct KeyWindowTest : HookThreadTest {
    HWND target = nullptr;

    void SetUp() override {
        HookThreadTest::SetUp();
        target = MakeWindow("GrabnookTestKeys", KeyProc, WS_POPUP | WS_VISIBLE, nullptr, 300, 200, 200, 150);
        SetForegroundWindow(target);
        SetFocus(target);
        ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == target && GetFocus() == target; }));
    }
    void TearDown() override {
        DestroyWindow(target);
        HookThreadTest::TearDown();
    }

    void SelectionRuns(bool runs) {
        clickBlockTaken = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        const HHOOK observer = SetWindowsHookExA(WH_GETMESSAGE, ObserveLoop, nullptr, thread->ThreadId());
        thread->PostClickBlock(runs);
        EXPECT_EQ(WaitForSingleObject(clickBlockTaken, 5000), WAIT_OBJECT_0);
        UnhookWindowsHookEx(observer);
        CloseHandle(clickBlockTaken);
    }
};

TEST_F(KeyWindowTest, EscapeAndAltF4EndASelectionAndNeverReachTheWindowInFront) {
    const WORD escape = VK_ESCAPE, f4 = VK_F4, alt = VK_MENU;
    // No selection: both keys are the window's, and Alt+F4 asks it to close.
    SendKeysAndWait({{escape, false}, {escape, true}, {alt, false}, {f4, false}, {f4, true}, {alt, true}});
    EXPECT_TRUE(Received(WM_KEYDOWN, VK_ESCAPE));
    EXPECT_TRUE(Received(WM_SYSKEYDOWN, VK_F4));
    EXPECT_TRUE(Received(WM_CLOSE, 0));
    EXPECT_EQ(endSelections, 0);

    SelectionRuns(true);
    SendKeysAndWait({{escape, false}, {escape, true}});
    EXPECT_FALSE(Reached(VK_ESCAPE));
    EXPECT_TRUE(WaitFor([] { return endSelections == 1; }));
    SendKeysAndWait({{alt, false}, {f4, false}, {f4, true}, {alt, true}});
    EXPECT_FALSE(Reached(VK_F4));
    EXPECT_FALSE(Received(WM_CLOSE, 0));
    // Alt went by with a key between its press and release: no menu opened.
    EXPECT_TRUE(Received(WM_SYSKEYUP, VK_MENU) || Received(WM_KEYUP, VK_MENU));
    EXPECT_FALSE(Received(WM_SYSCOMMAND, SC_KEYMENU));
    EXPECT_TRUE(WaitFor([] { return endSelections == 2; }));
    // Other keys pass during a selection.
    SendKeysAndWait({{VK_RETURN, false}, {VK_RETURN, true}, {f4, false}, {f4, true}});
    EXPECT_TRUE(Received(WM_KEYDOWN, VK_RETURN));
    EXPECT_TRUE(Received(WM_KEYDOWN, VK_F4));

    SelectionRuns(false);
    SendKeysAndWait({{escape, false}, {escape, true}});
    EXPECT_TRUE(Received(WM_KEYDOWN, VK_ESCAPE));
    EXPECT_EQ(endSelections, 2);
}

// The setting is read at each press: switched on and off again without a
// restart, the key is taken from the window in front and given back.
TEST_F(KeyWindowTest, PrintScreenIsTakenWhileTheSystemToolWantsIt) {
    const WORD snap = VK_SNAPSHOT;
    SnippingSetting setting;
    const struct {
        DWORD value;
        bool reaches;
    } rounds[] = {{0, true}, {1, false}, {0, true}};
    std::size_t reported = 0;
    for (const auto& round : rounds) {
        SCOPED_TRACE("setting " + std::to_string(round.value));
        setting.Set(round.value);
        SendKeysAndWait({{snap, false}, {snap, true}});
        EXPECT_EQ(Reached(VK_SNAPSHOT), round.reaches);
        ++reported;
        EXPECT_TRUE(WaitFor([&] { return snapKeys.size() == reported; })) << "not reported";
    }
}

}  // namespace
}  // namespace grabnook::test

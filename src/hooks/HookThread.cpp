#include "hooks/HookThread.h"

#include "hooks/HookLogic.h"
#include "hooks/HookMessages.h"
#include "win/SystemError.h"

namespace grabnook {
namespace {

// Set before the thread starts, read by the hook procedures at each event.
HWND MainWindow = nullptr;
// Touched by the hook thread only: its loop writes it, its hook procedures read it.
bool BlockClicks = false;
// Signalled by the hook thread's loop once it has taken a WM_CLICKBLOCK.
HANDLE ClickBlockTaken = nullptr;
KeyFilter Keys;

// A key that no keyboard layout produces: a stand-in "other key" between a
// modifier's press and its release.
constexpr WORD UnassignedKey = 0xE8;

bool IsDown(int virtualKey) { return (static_cast<unsigned short>(GetKeyState(virtualKey)) & 0x8000u) != 0; }

// Windows 11 opens its own capture tool on Print Screen while this is 1. Read
// at each Print Screen event: the Settings app does not always announce a
// change, and the key is rare enough for a registry read.
std::optional<DWORD> ReadSnippingSetting() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Keyboard", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::nullopt;
    const win::unique_hkey keyOwner(key);
    DWORD type = 0, data = 0, size = sizeof data;
    if (RegQueryValueExA(key, "PrintScreenKeyForSnippingEnabled", nullptr, &type, reinterpret_cast<BYTE*>(&data),
                         &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof data)
        return std::nullopt;
    return data;
}

// Injected after the swallowed key: the foreground program then sees another
// key between Alt's press and release and opens no menu (nor the system the
// Start menu for a Windows key). The hook passes the stand-in on.
void MaskModifierRelease() {
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = UnassignedKey;
    }
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
}

LRESULT CALLBACK KbdHookProc(int code, WPARAM wParam, LPARAM lParam) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    KeyEvent event;
    event.code = code;
    event.virtualKey = key->vkCode;
    event.flags = key->flags;
    event.modifiers =
        static_cast<unsigned>(ModifierMask(GetKeyState(VK_SHIFT), GetKeyState(VK_MENU), GetKeyState(VK_CONTROL)));
    event.windowsKeyDown = IsDown(VK_LWIN) || IsDown(VK_RWIN);
    event.selectionRuns = BlockClicks;
    if (key->vkCode == VK_SNAPSHOT && code == HC_ACTION) event.snippingSetting = ReadSnippingSetting();

    const KeyDecision decision = Keys.Judge(event);
    if (decision.reportSnapKey) PostMessageA(MainWindow, WM_SNAPKEY, event.modifiers, 0);
    if (decision.endSelection) PostMessageA(MainWindow, WM_ENDSELECTION, 0, 0);
    if (decision.maskModifierRelease) MaskModifierRelease();
    switch (decision.action) {
    case KeyAction::PassOn: return CallNextHookEx(nullptr, code, wParam, lParam);
    case KeyAction::Let: return 0;
    case KeyAction::Swallow: return 1;
    }
    return 0;
}

LRESULT CALLBACK MouseHookProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code < 0) return CallNextHookEx(nullptr, code, wParam, lParam);
    // Swallowed clicks reach the main window too: it drives the selection with them.
    const POINT point = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam)->pt;
    PostMessageA(MainWindow, WM_HOOKMOUSE, wParam, MAKELPARAM(point.x, point.y));
    if (SwallowsClick(BlockClicks, wParam)) return 1;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

HookThread::HookThread(HWND mainWindow) : clickBlockTaken_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {
    if (!clickBlockTaken_) throw win::ResourceError(GetLastError());
    MainWindow = mainWindow;
    ClickBlockTaken = clickBlockTaken_.get();
    thread_.reset(CreateThread(nullptr, 0, &HookThread::Execute, nullptr, CREATE_SUSPENDED, &threadId_));
    if (!thread_) throw win::ResourceError(GetLastError());
    ResumeThread(thread_.get());
}

HookThread::~HookThread() {
    PostToThread(WM_QUIT, 0);
    WaitForSingleObject(thread_.get(), INFINITE);
}

void HookThread::PostClickBlock(bool block) {
    // A signal left over from a wait that gave up must not count for this post.
    WaitForSingleObject(clickBlockTaken_.get(), 0);
    PostToThread(WM_CLICKBLOCK, block ? 1 : 0);
    // Once a selection is on the screen, its keys and clicks are the hook's:
    // the thread takes the message before the selection goes on. A hook
    // thread that does not take it in time holds up nothing.
    WaitForSingleObject(clickBlockTaken_.get(), ClickBlockWaitMs);
}

void HookThread::PostToThread(UINT message, WPARAM wParam) const {
    // Refused until the thread has its message queue.
    while (!PostThreadMessageA(threadId_, message, wParam, 0)) {
        if (WaitForSingleObject(thread_.get(), 0) == WAIT_OBJECT_0) return;
        Sleep(100);
    }
}

DWORD WINAPI HookThread::Execute(void*) {
    BlockClicks = false;
    Keys = KeyFilter{};
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    win::unique_hhook kbdHook(SetWindowsHookExA(WH_KEYBOARD_LL, KbdHookProc, instance, 0));
    win::unique_hhook mouseHook(SetWindowsHookExA(WH_MOUSE_LL, MouseHookProc, instance, 0));
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_CLICKBLOCK) {
            BlockClicks = message.wParam != 0;
            SetEvent(ClickBlockTaken);
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    kbdHook.reset();
    mouseHook.reset();
    return 0;
}

}  // namespace grabnook

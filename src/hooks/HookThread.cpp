#include "hooks/HookThread.h"

#include "hooks/HookLogic.h"
#include "hooks/HookMessages.h"
#include "win/SystemError.h"

namespace grabnook {
namespace {

// Set before the thread starts, read by the hook procedures at each event.
HWND MainWindow = nullptr;
// Touched by the hook thread only: its loop writes it, its mouse hook reads it.
bool BlockClicks = false;

LRESULT CALLBACK KbdHookProc(int code, WPARAM wParam, LPARAM lParam) {
    const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    switch (JudgeKey(code, event->vkCode, event->flags)) {
    case KeyVerdict::PassOn: return CallNextHookEx(nullptr, code, wParam, lParam);
    case KeyVerdict::Report:
        PostMessageA(MainWindow, WM_SNAPKEY,
                     ModifierMask(GetKeyState(VK_SHIFT), GetKeyState(VK_MENU), GetKeyState(VK_CONTROL)), 0);
        return 0;
    case KeyVerdict::Drop: return 0;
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

HookThread::HookThread(HWND mainWindow) {
    MainWindow = mainWindow;
    thread_.reset(CreateThread(nullptr, 0, &HookThread::Execute, nullptr, CREATE_SUSPENDED, &threadId_));
    if (!thread_) throw win::ResourceError(GetLastError());
    ResumeThread(thread_.get());
}

HookThread::~HookThread() {
    PostToThread(WM_QUIT, 0);
    WaitForSingleObject(thread_.get(), INFINITE);
}

void HookThread::PostClickBlock(bool block) {
    PostToThread(WM_CLICKBLOCK, block ? 1 : 0);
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
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    win::unique_hhook kbdHook(SetWindowsHookExA(WH_KEYBOARD_LL, KbdHookProc, instance, 0));
    win::unique_hhook mouseHook(SetWindowsHookExA(WH_MOUSE_LL, MouseHookProc, instance, 0));
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_CLICKBLOCK) BlockClicks = message.wParam != 0;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    kbdHook.reset();
    mouseHook.reset();
    return 0;
}

}  // namespace grabnook

#include "shell/RepaintTopWindows.h"

#include <algorithm>
#include <vector>

#include "shell/Application.h"
#include "win/ProcAddress.h"

namespace grabnook {

namespace {

using IsHungAppWindowFunction = BOOL(WINAPI*)(HWND);

// Documented as possibly missing from later systems, so looked up.
IsHungAppWindowFunction LookUpIsHungAppWindow() {
    return win::ProcAddress<IsHungAppWindowFunction>(GetModuleHandleA("user32.dll"), "IsHungAppWindow");
}

// Which windows one walk may wait for.
class PaintWaits {
public:
    PaintWaits() : start_(GetTickCount()), isHung_(LookUpIsHungAppWindow()) {}

    bool MayWaitFor(HWND window) {
        if (!IsWindowVisible(window)) return false;
        const DWORD thread = GetWindowThreadProcessId(window, nullptr);
        if (thread == GetCurrentThreadId()) return true;
        if (std::find(silent_.begin(), silent_.end(), thread) != silent_.end()) return false;
        const DWORD spent = GetTickCount() - start_;
        if (spent >= WalkBudgetMs) return false;
        // SMTO_ABORTIFHUNG returns at once for a thread the system already
        // counts as hung; the timeout covers one that stopped only now.
        DWORD_PTR ignored = 0;
        const bool answers =
            !(isHung_ && isHung_(window)) &&
            SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                                std::min(ProbeTimeoutMs, WalkBudgetMs - spent), &ignored) != 0;
        if (!answers) silent_.push_back(thread);
        return answers;
    }

private:
    DWORD start_;
    IsHungAppWindowFunction isHung_;
    // Threads that did not answer: their other windows are not asked again.
    std::vector<DWORD> silent_;
};

}  // namespace

void RepaintTopWindows(HWND ourWindow, Application& application) {
    PaintWaits waits;
    for (HWND window = GetWindow(ourWindow, GW_HWNDFIRST); window; window = GetWindow(window, GW_HWNDNEXT)) {
        RedrawWindow(window, nullptr, nullptr, waits.MayWaitFor(window) ? RepaintFlags : RepaintFlags & ~RDW_UPDATENOW);
        application.ProcessMessages();
    }
}

}  // namespace grabnook

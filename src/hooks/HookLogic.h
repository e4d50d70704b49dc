// The decisions of the two hook procedures, apart from the calls that feed
// them, so they can be checked without installing a hook.
#pragma once

#include <windows.h>

namespace grabnook {

enum class KeyVerdict {
    PassOn,  // not Print Screen: hand to the next hook
    Report,  // key-down of Print Screen: post WM_SNAPKEY, return 0
    Drop,    // any other Print Screen event: return 0, post nothing
};

KeyVerdict JudgeKey(int code, DWORD virtualKey, DWORD flags);

// The ModifierMask from GetKeyState's results for Shift, Alt and Ctrl.
WPARAM ModifierMask(SHORT shiftState, SHORT altState, SHORT ctrlState);

// Whether the mouse hook swallows the event: left-button presses and releases,
// client or frame, while clicks are blocked.
bool SwallowsClick(bool blockClicks, WPARAM mouseMessage);

}  // namespace grabnook

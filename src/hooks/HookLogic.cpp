#include "hooks/HookLogic.h"

#include "hooks/HookMessages.h"

namespace grabnook {
namespace {

bool IsDown(SHORT keyState) { return (static_cast<unsigned short>(keyState) & 0x8000u) != 0; }

}  // namespace

KeyVerdict JudgeKey(int code, DWORD virtualKey, DWORD flags) {
    if (virtualKey != VK_SNAPSHOT) return KeyVerdict::PassOn;
    if (code != HC_ACTION || (flags & LLKHF_UP) != 0) return KeyVerdict::Drop;
    return KeyVerdict::Report;
}

WPARAM ModifierMask(SHORT shiftState, SHORT altState, SHORT ctrlState) {
    return (IsDown(shiftState) ? kShiftBit : 0) | (IsDown(altState) ? kAltBit : 0) |
           (IsDown(ctrlState) ? kCtrlBit : 0);
}

bool SwallowsClick(bool blockClicks, WPARAM mouseMessage) {
    if (!blockClicks) return false;
    switch (mouseMessage) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP: return true;
    default: return false;
    }
}

}  // namespace grabnook

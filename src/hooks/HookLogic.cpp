#include "hooks/HookLogic.h"

#include "hooks/HookMessages.h"

namespace grabnook {
namespace {

bool IsDown(SHORT keyState) { return (static_cast<unsigned short>(keyState) & 0x8000u) != 0; }

// The masks with which Print Screen starts an action of ours; with any other
// combination the key keeps the system's meaning.
bool StartsAnAction(unsigned modifiers) {
    return modifiers == 0 || modifiers == kShiftBit || modifiers == kAltBit || modifiers == kCtrlBit;
}

}  // namespace

bool KeyFilter::Held(DWORD virtualKey) const {
    switch (virtualKey) {
    case VK_SNAPSHOT: return snapshotHeld_;
    case VK_ESCAPE: return escapeHeld_;
    case VK_F4: return f4Held_;
    default: return false;
    }
}

void KeyFilter::SetHeld(DWORD virtualKey, bool held) {
    switch (virtualKey) {
    case VK_SNAPSHOT: snapshotHeld_ = held; break;
    case VK_ESCAPE: escapeHeld_ = held; break;
    case VK_F4: f4Held_ = held; break;
    default: break;
    }
}

KeyDecision KeyFilter::Judge(const KeyEvent& event) {
    const DWORD key = event.virtualKey;
    const bool snapshot = key == VK_SNAPSHOT;
    // Print Screen never goes to the next hook.
    const KeyAction unswallowed = snapshot ? KeyAction::Let : KeyAction::PassOn;
    if (event.code != HC_ACTION) return {unswallowed};

    const bool up = (event.flags & LLKHF_UP) != 0;
    if (up) {
        if (!Held(key)) return {unswallowed};
        SetHeld(key, false);
        return {KeyAction::Swallow};
    }

    const bool altDown = (event.modifiers & kAltBit) != 0 || (event.flags & LLKHF_ALTDOWN) != 0;
    KeyDecision decision{unswallowed};
    if (snapshot) {
        // Every key-down is reported, repeats included, as before.
        decision.reportSnapKey = true;
        if (Held(key) || (SystemToolTakesPrintScreen(event.snippingSetting) && StartsAnAction(event.modifiers) &&
                          !event.windowsKeyDown))
            decision.action = KeyAction::Swallow;
    } else if (key == VK_ESCAPE || (key == VK_F4 && altDown)) {
        // Repeats of a key that ended the selection stay with us.
        if (Held(key)) return {KeyAction::Swallow};
        if (!event.selectionRuns) return {unswallowed};
        decision.endSelection = true;
        decision.action = KeyAction::Swallow;
    } else if (Held(key)) {
        // F4 repeating after Alt was let go.
        return {KeyAction::Swallow};
    }
    if (decision.action == KeyAction::Swallow) {
        SetHeld(key, true);
        decision.maskModifierRelease = altDown || event.windowsKeyDown;
    }
    return decision;
}

bool SystemToolTakesPrintScreen(const std::optional<DWORD>& snippingSetting) {
    return snippingSetting.value_or(0) != 0;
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

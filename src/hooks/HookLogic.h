// The decisions of the two hook procedures, apart from the calls that feed
// them, so they can be checked without installing a hook.
#pragma once

#include <windows.h>

#include <optional>

namespace grabnook {

// One keyboard event with the state it is judged in.
struct KeyEvent {
    int code = HC_ACTION;
    DWORD virtualKey = 0;
    DWORD flags = 0;  // KBDLLHOOKSTRUCT's: LLKHF_UP, LLKHF_ALTDOWN, ...
    // The ModifierMask at the event.
    unsigned modifiers = 0;
    bool windowsKeyDown = false;
    // A selection runs (the hook thread blocks clicks exactly then).
    bool selectionRuns = false;
    // PrintScreenKeyForSnippingEnabled as the registry holds it; nullopt when
    // the value is missing or not a number. Read for Print Screen events only.
    std::optional<DWORD> snippingSetting;
};

enum class KeyAction {
    PassOn,   // hand to the next hook
    Let,      // return 0 without the next hook: the system still goes on with the key
    Swallow,  // return 1: no later hook and no program sees the key
};

struct KeyDecision {
    KeyAction action = KeyAction::PassOn;
    bool reportSnapKey = false;  // post WM_SNAPKEY with the ModifierMask
    bool endSelection = false;   // post WM_ENDSELECTION
    // A key was swallowed while Alt or a Windows key is held: released with no
    // other key seen in between, they would open the foreground program's
    // menu or the Start menu.
    bool maskModifierRelease = false;
};

// The keyboard hook's verdicts. It remembers the keys whose key-down it
// swallowed, so their repeats and their release are swallowed as well, even
// when the reason (a selection, the setting) is gone by then.
class KeyFilter {
public:
    KeyDecision Judge(const KeyEvent& event);

private:
    bool Held(DWORD virtualKey) const;
    void SetHeld(DWORD virtualKey, bool held);

    bool snapshotHeld_ = false;
    bool escapeHeld_ = false;
    bool f4Held_ = false;
};

// Whether the system opens its own capture tool on Print Screen.
bool SystemToolTakesPrintScreen(const std::optional<DWORD>& snippingSetting);

// The ModifierMask from GetKeyState's results for Shift, Alt and Ctrl.
WPARAM ModifierMask(SHORT shiftState, SHORT altState, SHORT ctrlState);

// Whether the mouse hook swallows the event: left-button presses and releases,
// client or frame, while clicks are blocked.
bool SwallowsClick(bool blockClicks, WPARAM mouseMessage);

}  // namespace grabnook

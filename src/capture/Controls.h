// The main window's choice controls as the portable logic sees them: the
// dispatcher reads them, the settings file fills and reads them.
#pragma once

namespace grabnook {

enum class Control {
    FullscreenRB, RectangleRB, WindowRB,  // Source
    GDIRB, D3DRB,                         // Mode
    ToClipboardRB, ToFileRB,              // Destination
    TimerCB,                              // On Timer
    PNGRB, JPEGRB, BMPRB, TIFFRB, JP2RB,  // Format
    AutorunCB, SoundCB,
};

class ControlPanel {
public:
    virtual ~ControlPanel() = default;
    virtual bool IsChecked(Control control) const = 0;
    // Sets the checked state directly, without a click and its handlers.
    virtual void SetChecked(Control control, bool checked) = 0;
    // A left-button press and release delivered synchronously, so the control
    // and its click handler react as to the user's click.
    virtual void SimulateClick(Control control) = 0;
    // A disabled control ignores clicks, the user's and simulated ones.
    virtual void SetEnabled(Control control, bool enabled) = 0;
    // The repeat interval's up-down position; setting it keeps it in range.
    virtual int IntervalPosition() const = 0;
    virtual void SetIntervalPosition(int milliseconds) = 0;
    // Processes every message waiting in the main thread's queue.
    virtual void PumpMessages() = 0;
};

}  // namespace grabnook

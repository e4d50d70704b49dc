// The system DPI of the Wine prefix, the value LogPixels under
// HKCU\Control Panel\Desktop: a program started after a change sees the new
// DPI, one already running keeps the old.
#pragma once

#include <windows.h>

#include <optional>

namespace grabnook::e2e {

// Sets the DPI for the programs started while it lives, then puts back what
// was there before.
class SystemDpi {
public:
    explicit SystemDpi(DWORD dpi);
    ~SystemDpi();
    SystemDpi(const SystemDpi&) = delete;
    SystemDpi& operator=(const SystemDpi&) = delete;

private:
    std::optional<DWORD> before_;
};

}  // namespace grabnook::e2e

#include "shell/DpiAwareness.h"

#include <windows.h>

namespace grabnook {

namespace {

using SetProcessDpiAwareFunction = BOOL(WINAPI*)();

}  // namespace

// Made here rather than in the manifest: the manifest element for it uses a
// namespace that Windows XP before SP3 rejects, refusing to start the program.
void DeclareDpiAwareness() {
    // user32 comes with the program; the entry point only from Windows Vista on.
    const HMODULE user32 = GetModuleHandleA("user32.dll");
    const FARPROC entry = user32 ? GetProcAddress(user32, "SetProcessDPIAware") : nullptr;
    if (!entry) return;
    reinterpret_cast<SetProcessDpiAwareFunction>(reinterpret_cast<void (*)()>(entry))();
}

}  // namespace grabnook

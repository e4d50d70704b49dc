// Entry points looked up while the program runs, for what older systems or
// optional runtimes lack.
#pragma once

#include <windows.h>

namespace grabnook::win {

// Function `name` of `module` as a `Function`; null when the module or the
// function is missing.
template <typename Function>
Function ProcAddress(HMODULE module, const char* name) {
    const FARPROC entry = module ? GetProcAddress(module, name) : nullptr;
    // Through the plain function pointer type, which converts to any other
    // function pointer type without a cast warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(entry));
}

}  // namespace grabnook::win

// Texts of the system for its failures, and the program's errors built on them.
#pragma once

#include <windows.h>

#include <string>

namespace grabnook::win {

// The system's message for an error code, without the trailing line break;
// empty when the system has none.
std::string SystemMessage(DWORD code);

}  // namespace grabnook::win

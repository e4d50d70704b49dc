// Built into the core library: file output needs the system's texts as well,
// and the Win32 library links the core, so both reach this one definition.
#include "win/SystemError.h"

namespace grabnook::win {

std::string SystemMessage(DWORD code) {
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message(text ? text : "", length);
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message;
}

}  // namespace grabnook::win

namespace grabnook {

// What the C runtime's ENOMEM maps to.
std::string OutOfMemoryText() { return win::SystemMessage(ERROR_NOT_ENOUGH_MEMORY); }

}  // namespace grabnook

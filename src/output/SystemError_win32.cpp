// Built into the core library: file output needs the system's texts as well,
// and the Win32 library links the core, so both reach this one definition.
#include "win/SystemError.h"

#include "win/WideText.h"

namespace grabnook::win {

std::string SystemMessage(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message(text ? text : L"", length);
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    return Utf8(message);
}

}  // namespace grabnook::win

namespace grabnook {

// What the C runtime's ENOMEM maps to.
std::string OutOfMemoryText() { return win::SystemMessage(ERROR_NOT_ENOUGH_MEMORY); }

}  // namespace grabnook

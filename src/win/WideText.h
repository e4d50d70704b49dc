// The program's UTF-8 text as the W functions of the system take it, and back.
#pragma once

#include <string>
#include <string_view>

#include "text/Unicode.h"

namespace grabnook::win {

inline std::wstring Wide(std::string_view utf8) {
    const std::u16string text = Utf8ToUtf16(utf8);
    return std::wstring(text.begin(), text.end());
}

inline std::string Utf8(std::wstring_view wide) {
    return Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

}  // namespace grabnook::win

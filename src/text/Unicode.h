// UTF-8 is the program's own form of text; the system's is UTF-16. Every name
// the system holds (files, folders, registry values, the environment) crosses
// over here, so nothing outside the ANSI code page is lost on the way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace grabnook {

// An unpaired surrogate, which Windows allows in names, keeps a three-byte
// form of its own, so the name converts back to the same UTF-16.
std::string Utf16ToUtf8(std::u16string_view text);

// The inverse of Utf16ToUtf8. A byte that begins no well-formed sequence
// becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// The first `characters` characters (code points) of a UTF-8 text, never
// splitting one.
std::string_view Utf8Prefix(std::string_view text, std::size_t characters);

}  // namespace grabnook

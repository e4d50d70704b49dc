// The text of a private-profile (INI) file read as the system's profile
// functions read it, for harnesses that start from the file's bytes.
#pragma once

#include <cstddef>
#include <string_view>

#include "IniKeys.h"

namespace grabnook::test {

// The keys of `section` (matched without regard to case) as
// GetPrivateProfileString returns them into a buffer of `capacity` bytes:
// lines end at CR or LF and the text at its first NUL; blanks around keys,
// values and section names are dropped; lines beginning with ';' are
// comments; a line without '=' names no value; one pair of matching single
// or double quotation marks around a value is discarded; a value is cut to
// capacity - 1 bytes; the first of two equal keys wins, in the first section
// of that name.
IniKeys ReadProfileSection(std::string_view text, std::string_view section, std::size_t capacity);

}  // namespace grabnook::test

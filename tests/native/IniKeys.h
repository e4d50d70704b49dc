// The keys of one settings-file section, matched without regard to letter
// case as the system's profile functions match them.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

namespace grabnook::test {

struct IniKeyLess {
    bool operator()(std::string_view a, std::string_view b) const {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [&](char x, char y) { return lower(x) < lower(y); });
    }
};

using IniKeys = std::map<std::string, std::string, IniKeyLess>;

}  // namespace grabnook::test

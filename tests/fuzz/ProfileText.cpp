#include "ProfileText.h"

#include <algorithm>

namespace grabnook::test {
namespace {

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool SameName(std::string_view a, std::string_view b) { return !IniKeyLess{}(a, b) && !IniKeyLess{}(b, a); }

std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

IniKeys ReadProfileSection(std::string_view text, std::string_view section, std::size_t capacity) {
    text = text.substr(0, text.find('\0'));
    IniKeys keys;
    enum class Place { Before, Inside, After } place = Place::Before;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\r'), text.find('\n'));
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            if (place == Place::Inside) place = Place::After;
            const std::string_view name = Trim(line.substr(1, line.find(']') - 1));
            if (place == Place::Before && SameName(name, section)) place = Place::Inside;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (place != Place::Inside || equals == std::string_view::npos) continue;
        const std::string_view value = Unquoted(Trim(line.substr(equals + 1)));
        keys.emplace(std::string(Trim(line.substr(0, equals))),
                     std::string(value.substr(0, capacity - 1)));
    }
    return keys;
}

}  // namespace grabnook::test

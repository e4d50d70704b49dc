#include "shell/FileVersion.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "shell/ModulePath.h"

namespace grabnook {

namespace {

struct Translation {
    WORD language;
    WORD codePage;
};

// "\StringFileInfo\" needs the block name as eight uppercase hex digits:
// language then code page, high byte first.
std::string BlockName(const Translation& translation) {
    char name[9];
    std::snprintf(name, sizeof name, "%04X%04X", translation.language, translation.codePage);
    return name;
}

}  // namespace

std::string ReadFileVersion() {
    return ReadFileVersion(ExecutablePath());
}

std::string ReadFileVersion(const std::string& path) {
    DWORD unused = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &unused);
    if (size == 0) return {};
    std::vector<char> resource(size);
    if (!GetFileVersionInfoA(path.c_str(), 0, size, resource.data())) return {};

    void* found = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(resource.data(), "\\VarFileInfo\\Translation", &found, &length) ||
        length < sizeof(Translation))
        return {};
    const std::string query =
        "\\StringFileInfo\\" + BlockName(*static_cast<const Translation*>(found)) + "\\FileVersion";
    if (!VerQueryValueA(resource.data(), query.c_str(), &found, &length) || length == 0) return {};
    return static_cast<const char*>(found);
}

}  // namespace grabnook

#include "shell/ModulePath.h"

#include <windows.h>

#include <vector>

namespace grabnook {

std::string ExecutablePath() {
    // Grows the buffer until the whole path fits (long paths exceed MAX_PATH).
    for (std::size_t capacity = MAX_PATH;; capacity *= 2) {
        std::vector<char> path(capacity);
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(capacity));
        if (length < capacity) return std::string(path.data(), length);
    }
}

}  // namespace grabnook

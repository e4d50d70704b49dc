#include "output/OutputFile.h"

#include <windows.h>

#include "win/SystemError.h"

namespace grabnook {
namespace {

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

std::string FullPath(const std::string& path) {
    const DWORD size = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::string full(size, '\0');
    const DWORD length = GetFullPathNameA(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size)
        return path;
    full.resize(length);
    return full;
}

}  // namespace

OutputFile::OutputFile(const std::string& path) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        throw CannotCreate(FullPath(path), win::SystemMessage(code));
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
}

void OutputFile::Write(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const DWORD piece = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(AsHandle(handle_), bytes.data(), piece, &written, nullptr))
            throw Error(win::SystemMessage(GetLastError()));
        // A file that takes nothing has run out of room.
        if (written == 0)
            throw Error(win::SystemMessage(ERROR_HANDLE_DISK_FULL));
        bytes = bytes.subspan(written);
    }
}

void OutputFile::Close() noexcept {
    if (handle_ != kNoFile)
        CloseHandle(AsHandle(handle_));
    handle_ = kNoFile;
}

}  // namespace grabnook

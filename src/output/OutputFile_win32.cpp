#include "output/OutputFile.h"

#include <windows.h>

#include "win/SystemError.h"
#include "win/WideText.h"

namespace grabnook {
namespace {

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

std::wstring FullPath(const std::wstring& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size)
        return path;
    full.resize(length);
    return full;
}

}  // namespace

OutputFile::OutputFile(const std::string& path) {
    const std::wstring wide = win::Wide(path);
    const std::wstring full = FullPath(wide);
    // Windows takes no path of MAX_PATH characters or more, with an error that
    // does not say why (Wine takes it): the same clear refusal everywhere.
    if (full.size() >= MAX_PATH)
        throw CannotCreate(win::Utf8(full), win::SystemMessage(ERROR_FILENAME_EXCED_RANGE));
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        throw CannotCreate(win::Utf8(full), win::SystemMessage(code));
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

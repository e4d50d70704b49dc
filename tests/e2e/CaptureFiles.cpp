#include "CaptureFiles.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "WideText.h"
#include "win/Handles.h"

namespace grabnook::e2e {
namespace {

std::string TempFolder() {
    wchar_t buffer[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    std::wstring path(buffer, length);
    if (!path.empty() && path.back() == L'\\') path.pop_back();
    return Utf8(path);
}

}  // namespace

TestFolder::TestFolder() : TestFolder(TempFolder(), "grabnook-e2e-") {}

TestFolder::TestFolder(const std::string& parent, const std::string& stem) {
    static int counter = 0;
    const std::string base = parent + "\\" + stem + std::to_string(GetCurrentProcessId()) + "-";
    do {
        path_ = base + std::to_string(++counter);
    } while (!CreateDirectoryW(Wide(path_).c_str(), nullptr) && GetLastError() == ERROR_ALREADY_EXISTS);
    if (GetFileAttributesW(Wide(path_).c_str()) == INVALID_FILE_ATTRIBUTES)
        throw std::runtime_error("cannot create the test folder " + path_);
}

TestFolder::~TestFolder() {
    for (const std::string& name : FileNames()) DeleteFileW(Wide(PathOf(name)).c_str());
    RemoveDirectoryW(Wide(path_).c_str());
}

std::vector<std::string> TestFolder::FileNames() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(Wide(path_ + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(Utf8(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> TestFolder::CaptureNames() const {
    std::vector<std::string> names = FileNames();
    std::erase_if(names, [](const std::string& name) { return !IsCaptureName(name); });
    return names;
}

bool IsCaptureName(const std::string& name) {
    static const std::array<std::string, 5> extensions = {".png", ".jpg", ".bmp", ".tif", ".jp2"};
    if (name.size() != 19) return false;
    if (!std::all_of(name.begin(), name.begin() + 15, [](unsigned char c) { return std::isdigit(c) != 0; }))
        return false;
    return std::find(extensions.begin(), extensions.end(), name.substr(15)) != extensions.end();
}

std::string LocalStampNow() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%02u%02u%02u%02u%02u%02u%03u", now.wYear % 100u, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
    return stamp;
}

bool IsClosedFile(const std::string& path) {
    // Opening with no sharing fails while another handle to the file is open.
    const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

std::string ReadFileBytes(const std::string& path) {
    const win::unique_file file(
        CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    std::string bytes;
    if (!file) return bytes;
    char piece[65536];
    DWORD read = 0;
    while (ReadFile(file.get(), piece, sizeof piece, &read, nullptr) && read > 0) bytes.append(piece, read);
    return bytes;
}

}  // namespace grabnook::e2e

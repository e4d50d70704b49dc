#include "CaptureFiles.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace grabnook::e2e {
namespace {

std::string TempFolder() {
    char buffer[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(sizeof buffer, buffer);
    std::string path(buffer, length);
    if (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

}  // namespace

TestFolder::TestFolder() {
    static int counter = 0;
    const std::string base = TempFolder() + "\\grabnook-e2e-" + std::to_string(GetCurrentProcessId()) + "-";
    do {
        path_ = base + std::to_string(++counter);
    } while (!CreateDirectoryA(path_.c_str(), nullptr) && GetLastError() == ERROR_ALREADY_EXISTS);
    if (GetFileAttributesA(path_.c_str()) == INVALID_FILE_ATTRIBUTES)
        throw std::runtime_error("cannot create the test folder " + path_);
}

TestFolder::~TestFolder() {
    for (const std::string& name : FileNames()) DeleteFileA(PathOf(name).c_str());
    RemoveDirectoryA(path_.c_str());
}

std::vector<std::string> TestFolder::FileNames() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA((path_ + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
    } while (FindNextFileA(search, &found));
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
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace grabnook::e2e

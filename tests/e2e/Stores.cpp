#include "Stores.h"

#include <windows.h>

#include <stdexcept>

#include "win/Handles.h"

namespace grabnook::e2e {
namespace {

constexpr char Section[] = "Settings";
constexpr char RunKeyPath[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char RunValueName[] = "Grabnook";
constexpr char KeyboardKeyPath[] = "Control Panel\\Keyboard";
constexpr char SnippingValueName[] = "PrintScreenKeyForSnippingEnabled";

std::string Environment(const char* name) {
    char buffer[MAX_PATH + 1] = {};
    const DWORD length = GetEnvironmentVariableA(name, buffer, sizeof buffer);
    return length < sizeof buffer ? std::string(buffer, length) : std::string();
}

// A key of the current user's, created when missing.
win::unique_hkey OpenUserKey(const char* path, REGSAM access) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, access, nullptr, &key, nullptr) != ERROR_SUCCESS)
        throw std::runtime_error(std::string("cannot open HKCU\\") + path);
    return win::unique_hkey(key);
}

win::unique_hkey OpenRunKey(REGSAM access) {
    return OpenUserKey(RunKeyPath, access);
}

}  // namespace

std::string SettingsFilePath() {
    return Environment("APPDATA") + "\\Grabnook.ini";
}

void WriteSetting(const std::string& key, const std::string& value) {
    const std::string path = SettingsFilePath();
    if (!WritePrivateProfileStringA(Section, key.c_str(), value.c_str(), path.c_str()))
        throw std::runtime_error("cannot write " + key + " to " + path);
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());  // flushes the cache
}

void WriteSettingsFile(const Settings& settings) {
    RemoveSettingsFile();
    for (const auto& [key, value] : settings) WriteSetting(key, value);
}

std::optional<std::string> ReadSetting(const std::string& key) {
    constexpr char Missing[] = "\x01missing";
    char buffer[2048] = {};
    GetPrivateProfileStringA(Section, key.c_str(), Missing, buffer, sizeof buffer, SettingsFilePath().c_str());
    if (std::string(buffer) == Missing) return std::nullopt;
    return std::string(buffer);
}

void RemoveSettingsFile() {
    const std::string path = SettingsFilePath();
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveDirectoryA(path.c_str());
    else
        DeleteFileA(path.c_str());
}

std::optional<std::string> ReadRunValue() {
    const win::unique_hkey key = OpenRunKey(KEY_QUERY_VALUE);
    DWORD type = 0;
    char buffer[2048] = {};
    DWORD size = sizeof buffer - 1;
    if (RegQueryValueExA(key.get(), RunValueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return std::string(buffer);
}

void WriteRunValue(const std::string& data) {
    const win::unique_hkey key = OpenRunKey(KEY_SET_VALUE);
    RegSetValueExA(key.get(), RunValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>(data.size() + 1));
}

void DeleteRunValue() {
    const win::unique_hkey key = OpenRunKey(KEY_SET_VALUE);
    RegDeleteValueA(key.get(), RunValueName);
}

SnippingSetting::~SnippingSetting() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, KeyboardKeyPath, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    const win::unique_hkey owner(key);
    RegDeleteValueA(key, SnippingValueName);
}

void SnippingSetting::Set(unsigned long value) {
    const DWORD data = value;
    const win::unique_hkey key = OpenUserKey(KeyboardKeyPath, KEY_SET_VALUE);
    if (RegSetValueExA(key.get(), SnippingValueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                       sizeof data) != ERROR_SUCCESS)
        throw std::runtime_error("cannot set the Print Screen setting");
}

}  // namespace grabnook::e2e

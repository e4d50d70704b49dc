#include "shell/SettingsStores.h"

#include <vector>

#include "win/SystemError.h"

namespace grabnook {

namespace {

constexpr char Section[] = "Settings";
constexpr char RunKeyPath[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char RunValueName[] = "Grabnook";
// A value read from a file never holds a line break, so it never equals this
// (which ends in a non-blank, since trailing blanks of the default are cut).
constexpr char MissingKey[] = "\n*";
constexpr DWORD ReadCapacity = 2048;

[[noreturn]] void ThrowRegistryError(const char* what, LONG code) {
    throw Error(std::string(what) + " the registry value Grabnook: " + win::SystemMessage(static_cast<DWORD>(code)));
}

}  // namespace

ProfileSettingsFile::~ProfileSettingsFile() {
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path_.c_str());
}

std::optional<std::string> ProfileSettingsFile::Read(const std::string& key) const {
    std::vector<char> text(ReadCapacity);
    const DWORD length =
        GetPrivateProfileStringA(Section, key.c_str(), MissingKey, text.data(), ReadCapacity, path_.c_str());
    std::string value(text.data(), length);
    if (value == MissingKey) return std::nullopt;
    return value;
}

void ProfileSettingsFile::Write(const std::string& key, const std::string& text) {
    if (!WritePrivateProfileStringA(Section, key.c_str(), text.c_str(), path_.c_str()))
        throw Error("Unable to write to " + path_);
}

std::unique_ptr<RegistryRunKey> RegistryRunKey::Open(bool createIfMissing) {
    HKEY key = nullptr;
    const REGSAM access = KEY_QUERY_VALUE | KEY_SET_VALUE;
    const LONG result =
        createIfMissing
            ? RegCreateKeyExA(HKEY_CURRENT_USER, RunKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                              &key, nullptr)
            : RegOpenKeyExA(HKEY_CURRENT_USER, RunKeyPath, 0, access, &key);
    if (result != ERROR_SUCCESS) return nullptr;
    return std::unique_ptr<RegistryRunKey>(new RegistryRunKey(key));
}

RunValue RegistryRunKey::ReadValue() const {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key_.get(), RunValueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
    if (type != REG_SZ && type != REG_EXPAND_SZ) return {RunValue::Kind::NotText, {}};
    std::vector<char> data(size + 1, '\0');
    if (RegQueryValueExA(key_.get(), RunValueName, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
        ERROR_SUCCESS)
        return {};
    // The stored text may or may not carry its terminating zero.
    return {RunValue::Kind::Text, std::string(data.data())};
}

void RegistryRunKey::WriteValue(const std::string& text) {
    const LONG result = RegSetValueExA(key_.get(), RunValueName, 0, REG_SZ,
                                       reinterpret_cast<const BYTE*>(text.c_str()),
                                       static_cast<DWORD>(text.size() + 1));
    if (result != ERROR_SUCCESS) ThrowRegistryError("Unable to write", result);
}

void RegistryRunKey::DeleteValue() {
    const LONG result = RegDeleteValueA(key_.get(), RunValueName);
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) ThrowRegistryError("Unable to delete", result);
}

std::string ReadEnvironmentVariable(const std::string& name) {
    const DWORD size = GetEnvironmentVariableA(name.c_str(), nullptr, 0);
    if (size == 0) return {};
    std::vector<char> value(size);
    const DWORD length = GetEnvironmentVariableA(name.c_str(), value.data(), size);
    return std::string(value.data(), length < size ? length : 0);
}

}  // namespace grabnook

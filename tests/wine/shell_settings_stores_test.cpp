// The Win32 stores of the settings: the private-profile file, the Run key and
// the environment, read back through the system's own calls.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "WineSupport.h"
#include "output/Error.h"
#include "shell/SettingsStores.h"

namespace grabnook {
namespace {

constexpr char RunPath[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::string ReadBack(const std::string& path, const char* key) {
    char text[256] = {};
    GetPrivateProfileStringA("Settings", key, "<none>", text, sizeof text, path.c_str());
    return text;
}

TEST(ProfileSettingsFile, WritesToTheSettingsSectionAndReadsBack) {
    const test::TempDir dir;
    const std::string path = dir.Path() + "\\Grabnook.ini";
    {
        ProfileSettingsFile file(path);
        file.Write("Capture Interval", "300");
        file.Write("Directory", "");
        EXPECT_EQ(file.Read("Capture Interval"), "300");
        EXPECT_EQ(file.Read("Directory"), "") << "an empty value is present, not missing";
        EXPECT_EQ(file.Read("Source"), std::nullopt);
    }
    EXPECT_EQ(ReadBack(path, "Capture Interval"), "300");
    EXPECT_EQ(ReadBack(path, "Directory"), "");
}

TEST(ProfileSettingsFile, MissingFileReadsAsMissingKeys) {
    const test::TempDir dir;
    const ProfileSettingsFile file(dir.Path() + "\\absent.ini");
    EXPECT_EQ(file.Read("Sound"), std::nullopt);
}

TEST(ProfileSettingsFile, ReadsAtMost2047Characters) {
    const test::TempDir dir;
    const std::string path = dir.Path() + "\\long.ini";
    WritePrivateProfileStringA("Settings", "Directory", std::string(3000, 'd').c_str(), path.c_str());
    EXPECT_EQ(ProfileSettingsFile(path).Read("Directory"), std::string(2047, 'd'));
}

TEST(ProfileSettingsFile, FailedWriteNamesTheFile) {
    const test::TempDir dir;
    const std::string path = dir.Path() + "\\no such folder\\Grabnook.ini";
    ProfileSettingsFile file(path);
    try {
        file.Write("Sound", "1");
        FAIL() << "the write into a missing folder succeeded";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
    }
}

// Keeps whatever the prefix had under the value and puts it back.
class RunKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegCreateKeyExA(HKEY_CURRENT_USER, RunPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr);
        DWORD size = 0;
        hadValue_ = RegQueryValueExA(key_, "Grabnook", nullptr, &type_, nullptr, &size) == ERROR_SUCCESS;
        saved_.resize(size);
        if (hadValue_) RegQueryValueExA(key_, "Grabnook", nullptr, &type_, saved_.data(), &size);
        RegDeleteValueA(key_, "Grabnook");
    }
    void TearDown() override {
        RegDeleteValueA(key_, "Grabnook");
        if (hadValue_)
            RegSetValueExA(key_, "Grabnook", 0, type_, saved_.data(), static_cast<DWORD>(saved_.size()));
        RegCloseKey(key_);
    }

    HKEY key_ = nullptr;
    bool hadValue_ = false;
    DWORD type_ = 0;
    std::vector<BYTE> saved_;
};

TEST_F(RunKeyTest, StringValueRoundTripAndDelete) {
    const auto run = RegistryRunKey::Open(false);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->ReadValue().kind, RunValue::Kind::Missing);

    run->WriteValue("\"C:\\grabnook.exe\"");
    char stored[64] = {};
    DWORD size = sizeof stored, type = 0;
    ASSERT_EQ(RegQueryValueExA(key_, "Grabnook", nullptr, &type, reinterpret_cast<BYTE*>(stored), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_STREQ(stored, "\"C:\\grabnook.exe\"");
    const RunValue value = run->ReadValue();
    EXPECT_EQ(value.kind, RunValue::Kind::Text);
    EXPECT_EQ(value.text, "\"C:\\grabnook.exe\"");

    run->DeleteValue();
    EXPECT_EQ(run->ReadValue().kind, RunValue::Kind::Missing);
}

TEST_F(RunKeyTest, TextWithoutTerminatorAndNonTextValues) {
    const auto run = RegistryRunKey::Open(false);
    ASSERT_NE(run, nullptr);
    const char unterminated[] = {'"', 'a', '"'};
    RegSetValueExA(key_, "Grabnook", 0, REG_SZ, reinterpret_cast<const BYTE*>(unterminated), sizeof unterminated);
    EXPECT_EQ(run->ReadValue().text, "\"a\"");

    const DWORD number = 1;
    RegSetValueExA(key_, "Grabnook", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    EXPECT_EQ(run->ReadValue().kind, RunValue::Kind::NotText);
}

TEST(Environment, ReadsSetAndUnsetVariables) {
    SetEnvironmentVariableA("GRABNOOK_TEST_VALUE", "C:\\some folder");
    EXPECT_EQ(ReadEnvironmentVariable("GRABNOOK_TEST_VALUE"), "C:\\some folder");
    SetEnvironmentVariableA("GRABNOOK_TEST_VALUE", nullptr);
    EXPECT_EQ(ReadEnvironmentVariable("GRABNOOK_TEST_VALUE"), "");
}

}  // namespace
}  // namespace grabnook

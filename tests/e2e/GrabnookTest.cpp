#include "GrabnookTest.h"

#include <windows.h>

#include "Tray.h"
#include "WideText.h"

namespace grabnook::e2e {
namespace {

// The program keeps its settings file in %APPDATA%. The run points that at a
// folder of its own, which the started program inherits, so the tests never
// touch the prefix's real settings.
class OwnAppData : public ::testing::Environment {
public:
    void SetUp() override {
        folder_.emplace();
        SetEnvironmentVariableW(L"APPDATA", Wide(folder_->Path()).c_str());
    }
    void TearDown() override {
        RemoveSettingsFile();
        folder_.reset();
    }

private:
    std::optional<TestFolder> folder_;
};

[[maybe_unused]] ::testing::Environment* const ownAppData = ::testing::AddGlobalTestEnvironment(new OwnAppData);

}  // namespace

void GrabnookTest::SetUp() {
    KillEveryGrabnook();
    RemoveSettingsFile();
    // Wine drops the icons of ended processes a moment later.
    ASSERT_TRUE(WaitUntil([] { return TrayIconCount() == 0; }, StepTimeout)) << "a tray icon stays";
}

void GrabnookTest::TearDown() {
    if (program) program->Kill();
    KillEveryGrabnook();
    RemoveSettingsFile();
}

void GrabnookTest::WriteSettings(const Settings& extra) {
    Settings settings{{"Directory", folder.Path()}, {"Sound", "0"}};
    settings.insert(settings.end(), extra.begin(), extra.end());
    WriteSettingsFile(settings);
}

Grabnook& GrabnookTest::StartProgram(const std::string& path) {
    program.emplace(Grabnook::Start(path));
    return *program;
}

std::vector<std::string> GrabnookTest::WaitForCaptures(const TestFolder& in, std::size_t count, milliseconds timeout) {
    std::vector<std::string> names;
    WaitUntil(
        [&] {
            names = in.CaptureNames();
            if (names.size() < count) return false;
            for (const std::string& name : names)
                if (!IsClosedFile(in.PathOf(name))) return false;
            return true;
        },
        timeout);
    return names;
}

}  // namespace grabnook::e2e

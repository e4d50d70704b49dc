// The fixture of every end-to-end test: no grabnook.exe running before or
// after, a settings file exactly as the test writes it, and a fresh folder
// for the captures.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "CaptureFiles.h"
#include "Program.h"
#include "Stores.h"

namespace grabnook::e2e {

// Generous bounds for one step of the program under a loaded machine.
inline constexpr milliseconds StepTimeout{20000};

class GrabnookTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The settings file: captures into the test folder, no sound, then extra.
    void WriteSettings(const Settings& extra);
    // Starts the program (this build's, or the one at path) and waits until it
    // watches Print Screen.
    Grabnook& StartProgram(const std::string& path = ProgramPath());
    // Waits until the folder holds count captures; returns their names.
    std::vector<std::string> WaitForCaptures(std::size_t count, milliseconds timeout = StepTimeout) {
        return WaitForCaptures(folder, count, timeout);
    }
    static std::vector<std::string> WaitForCaptures(const TestFolder& in, std::size_t count,
                                                    milliseconds timeout = StepTimeout);

    TestFolder folder;
    std::optional<Grabnook> program;
};

}  // namespace grabnook::e2e

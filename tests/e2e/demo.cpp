// The demonstration of scripts/run.sh on a virtual display:
//   demo start <folder>   starts Grabnook with File and PNG chosen and the
//                         given capture folder, presses Shift+Print Screen
//                         once and prints the path of the capture;
//   demo exit             ends the running Grabnook through its menu's Exit.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "CaptureFiles.h"
#include "Input.h"
#include "Program.h"
#include "Stores.h"

namespace grabnook::e2e {
namespace {

constexpr milliseconds Timeout{60000};

std::vector<std::string> PngsIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA((folder + "\\*.png").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (IsCaptureName(found.cFileName)) names.emplace_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

int Start(const std::string& folder) {
    WriteSetting("Directory", folder);
    WriteSetting("Destination", "1");
    WriteSetting("Format", "0");
    const std::vector<std::string> before = PngsIn(folder);
    const Grabnook program = Grabnook::Start();
    PressPrintScreen(ShiftKey);
    std::string capture;
    const bool written = WaitUntil(
        [&] {
            for (const std::string& name : PngsIn(folder)) {
                const std::string path = folder + "\\" + name;
                if (std::find(before.begin(), before.end(), name) == before.end() && IsClosedFile(path))
                    capture = path;
            }
            return !capture.empty();
        },
        Timeout);
    if (!written) {
        std::fprintf(stderr, "demo: no capture appeared in %s\n", folder.c_str());
        return 1;
    }
    std::printf("%s\n", capture.c_str());
    return 0;
}

int Exit() {
    const std::optional<Grabnook> program = Grabnook::Attach();
    if (!program) {
        std::fprintf(stderr, "demo: Grabnook is not running\n");
        return 1;
    }
    if (!program->ExitByMenuCommand(Timeout)) {
        std::fprintf(stderr, "demo: Grabnook did not end\n");
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace grabnook::e2e

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "start" && argc == 3) return grabnook::e2e::Start(argv[2]);
        if (command == "exit" && argc == 2) return grabnook::e2e::Exit();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "demo: %s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: demo start <folder> | demo exit\n");
    return 2;
}

#include "PeakMemory.h"

#include <malloc.h>

#include <fstream>
#include <string>

namespace grabnook::bench {

namespace {

// A "Vm...:  1234 kB" line of /proc/self/status, in bytes.
long long StatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stoll(line.substr(field.size() + 1)) * 1024;
    return 0;
}

}  // namespace

std::optional<long long> PeakResidentGrowth(const std::function<void()>& work) {
    // Hand freed heap back first, or earlier runs' memory hides this one's.
    malloc_trim(0);
    std::ofstream reset("/proc/self/clear_refs");
    if (!(reset << "5" << std::flush))
        return std::nullopt;
    const long long before = StatusBytes("VmRSS");
    work();
    return StatusBytes("VmHWM") - before;
}

}  // namespace grabnook::bench

// How much the resident set grows while a piece of work runs.
#pragma once

#include <functional>
#include <optional>

namespace grabnook::bench {

// The high-water mark of the resident set during `work`, less the resident
// set before it, in bytes. Empty where the kernel cannot reset the mark.
std::optional<long long> PeakResidentGrowth(const std::function<void()>& work);

}  // namespace grabnook::bench

// Threads as they start: every thread that starts in this process while a
// ThreadBirths lives is seen at its first step, before its own code runs,
// with the priority it starts at; and, if asked, held there (no processor
// time at all) until the object goes.
#pragma once

#include <vector>

namespace grabnook::test {

class ThreadBirths {
public:
    enum class Mode { Watch, Hold };

    explicit ThreadBirths(Mode mode);
    // Lets held threads go on and waits until each has ended.
    ~ThreadBirths();
    ThreadBirths(const ThreadBirths&) = delete;
    ThreadBirths& operator=(const ThreadBirths&) = delete;

    // The priority each thread started at, in the order they started.
    std::vector<int> Priorities() const;
};

}  // namespace grabnook::test

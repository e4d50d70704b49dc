// The few threading pieces the writers need, with a Win32 body and a POSIX
// body: the 32-bit program's thread model has no std::thread or std::mutex,
// and Windows 2000 has no condition variables, so everything waits on
// counting semaphores.
#pragma once

#include <functional>
#include <memory>

namespace grabnook {

// How many threads the machine runs at once; at least 1.
unsigned ProcessorCount();

class Semaphore {
public:
    // Starts at zero. Raises Error when the system has no semaphore to give.
    Semaphore();
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Waits until the count is above zero and takes one.
    void Acquire();
    void Release(unsigned count = 1);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Threads that each run body(index), index from 0 up, and are joined when
// the object goes. The body must not throw, and whoever owns
// the object must let every body return before it goes.
class WorkerThreads {
public:
    using Body = std::function<void(unsigned index)>;

    // Starts up to `count` threads; fewer when the system refuses more.
    // Raises Error, in the system's words, when it refuses the first.
    WorkerThreads(unsigned count, Body body);
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

private:
    struct State;
    Body body_;
    std::unique_ptr<State> state_;
};

}  // namespace grabnook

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

// While an object of this type lives, every thread that the thread which made
// it starts through the C runtime's _beginthreadex, its own or a library's
// (OpenJPEG's pool), starts at the lowest priority there is. One at a time.
class StartThreadsIdle {
public:
    StartThreadsIdle();
    ~StartThreadsIdle();
    StartThreadsIdle(const StartThreadsIdle&) = delete;
    StartThreadsIdle& operator=(const StartThreadsIdle&) = delete;
};

// Threads that each run body(index), index from 0 up, at the lowest priority
// there is: they take only processor time that no other program wants, so
// whoever starts them must get by without them. Nobody waits for them: each
// runs its own copy of the body, and keeps what the body holds, until the
// body returns, which may be long after this object has gone.
class HelperThreads {
public:
    using Body = std::function<void(unsigned index)>;

    // Starts up to `count` threads; fewer, or none, when the system refuses
    // a thread or the memory to hand it.
    HelperThreads(unsigned count, const Body& body);
    ~HelperThreads();
    HelperThreads(const HelperThreads&) = delete;
    HelperThreads& operator=(const HelperThreads&) = delete;

    unsigned Count() const;

    // Helper `index` runs at the calling thread's priority until taken back:
    // for a helper that thread is about to wait on.
    void Lend(unsigned index) const;
    void TakeBack(unsigned index) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace grabnook

#include "output/WorkerThreads.h"

#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace grabnook {

unsigned ProcessorCount() {
    const unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? count : 1;
}

// Not std::counting_semaphore: the release of this compiler's library skips
// the wake-up while the count is above zero, so waiting threads sleep on and
// the work runs on one of them.
struct Semaphore::State {
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t count = 0;
};

Semaphore::Semaphore() : state_(std::make_unique<State>()) {}
Semaphore::~Semaphore() = default;

void Semaphore::Acquire() {
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [this] { return state_->count > 0; });
    --state_->count;
}

void Semaphore::Release(unsigned count) {
    {
        const std::lock_guard lock(state_->mutex);
        state_->count += count;
    }
    state_->changed.notify_all();
}

// Helpers at the same priority as everything else: the portable build
// leaves priorities alone (see StartThreadsIdle_posix.cpp).
struct HelperThreads::State {
    unsigned count = 0;
};

HelperThreads::HelperThreads(unsigned count, const Body& body) : state_(std::make_unique<State>()) {
    for (unsigned index = 0; index < count; ++index) {
        try {
            std::thread([body, index] { body(index); }).detach();
        } catch (const std::system_error&) {
            break;
        } catch (const std::bad_alloc&) {
            break;
        }
        ++state_->count;
    }
}

HelperThreads::~HelperThreads() = default;

unsigned HelperThreads::Count() const { return state_->count; }

void HelperThreads::Lend(unsigned) const {}
void HelperThreads::TakeBack(unsigned) const {}

}  // namespace grabnook

#include "output/WorkerThreads.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "output/Error.h"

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

struct WorkerThreads::State {
    std::vector<std::thread> threads;
};

WorkerThreads::WorkerThreads(unsigned count, Body body)
    : body_(std::move(body)), state_(std::make_unique<State>()) {
    state_->threads.reserve(count);
    for (unsigned index = 0; index < count; ++index) {
        try {
            state_->threads.emplace_back([this, index] { body_(index); });
        } catch (const std::system_error& refused) {
            if (index == 0)
                throw Error(refused.code().message());
            break;
        }
    }
}

WorkerThreads::~WorkerThreads() {
    for (std::thread& thread : state_->threads)
        thread.join();
}

}  // namespace grabnook

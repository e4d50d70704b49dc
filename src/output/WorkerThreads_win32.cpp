#include "output/WorkerThreads.h"

#include <windows.h>
#include <process.h>

#include <climits>
#include <new>
#include <vector>

#include "win/Handles.h"
#include "win/SystemError.h"

namespace grabnook {

unsigned ProcessorCount() {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1;
}

struct Semaphore::State {
    win::unique_handle handle;
};

Semaphore::Semaphore() : state_(std::make_unique<State>()) {
    state_->handle.reset(CreateSemaphoreA(nullptr, 0, LONG_MAX, nullptr));
    if (!state_->handle)
        throw Error(win::SystemMessage(GetLastError()));
}

Semaphore::~Semaphore() = default;

void Semaphore::Acquire() { WaitForSingleObject(state_->handle.get(), INFINITE); }

void Semaphore::Release(unsigned count) {
    ReleaseSemaphore(state_->handle.get(), static_cast<LONG>(count), nullptr);
}

namespace {

// What one thread is handed, and owns from then on: its body and its index.
struct Start {
    HelperThreads::Body body;
    unsigned index;
};

// _beginthreadex rather than CreateThread: the C runtime sets itself up for
// the thread.
unsigned __stdcall RunBody(void* context) {
    const std::unique_ptr<Start> start(static_cast<Start*>(context));
    start->body(start->index);
    return 0;
}

}  // namespace

struct HelperThreads::State {
    std::vector<win::unique_handle> threads;
};

HelperThreads::HelperThreads(unsigned count, const Body& body) : state_(std::make_unique<State>()) {
    const StartThreadsIdle idle;
    state_->threads.reserve(count);
    for (unsigned index = 0; index < count; ++index) {
        std::unique_ptr<Start> start;
        try {
            start = std::make_unique<Start>(Start{body, index});
        } catch (const std::bad_alloc&) {
            break;
        }
        const std::uintptr_t thread = _beginthreadex(nullptr, 0, RunBody, start.get(), 0, nullptr);
        if (thread == 0)
            break;
        start.release();
        state_->threads.emplace_back(reinterpret_cast<HANDLE>(thread));
    }
}

HelperThreads::~HelperThreads() = default;

unsigned HelperThreads::Count() const { return static_cast<unsigned>(state_->threads.size()); }

void HelperThreads::Lend(unsigned index) const {
    SetThreadPriority(state_->threads[index].get(), GetThreadPriority(GetCurrentThread()));
}

void HelperThreads::TakeBack(unsigned index) const {
    SetThreadPriority(state_->threads[index].get(), THREAD_PRIORITY_IDLE);
}

}  // namespace grabnook

#include "output/WorkerThreads.h"

#include <windows.h>
#include <process.h>

#include <climits>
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

// What one thread is handed: the body and its index.
struct Start {
    const WorkerThreads::Body* body;
    unsigned index;
};

// _beginthreadex rather than CreateThread: the C runtime sets itself up for
// the thread.
unsigned __stdcall RunBody(void* context) {
    const Start& start = *static_cast<const Start*>(context);
    (*start.body)(start.index);
    return 0;
}

}  // namespace

struct WorkerThreads::State {
    std::vector<Start> starts;  // sized once: the threads hold pointers into it
    std::vector<win::unique_handle> threads;
};

WorkerThreads::WorkerThreads(unsigned count, Body body)
    : body_(std::move(body)), state_(std::make_unique<State>()) {
    state_->starts.reserve(count);
    state_->threads.reserve(count);
    for (unsigned index = 0; index < count; ++index) {
        state_->starts.push_back({&body_, index});
        const std::uintptr_t thread = _beginthreadex(nullptr, 0, RunBody, &state_->starts.back(), 0, nullptr);
        if (thread == 0) {
            if (index == 0)
                throw Error(win::SystemMessage(GetLastError()));
            break;
        }
        state_->threads.emplace_back(reinterpret_cast<HANDLE>(thread));
    }
}

WorkerThreads::~WorkerThreads() {
    for (const win::unique_handle& thread : state_->threads)
        WaitForSingleObject(thread.get(), INFINITE);
}

}  // namespace grabnook

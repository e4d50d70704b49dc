#include "ThreadBirths.h"

#include <windows.h>

#include <algorithm>
#include <atomic>

namespace grabnook::test {
namespace {

struct Births {
    CRITICAL_SECTION lock;
    std::vector<DWORD> started;
    std::vector<int> priorities;
    std::size_t ended = 0;
    Births() { InitializeCriticalSection(&lock); }
};

Births& TheBirths() {
    static Births births;
    return births;
}

std::atomic<bool> watching{false};
// Set while threads are to be held; a manual-reset event, set to let them go.
std::atomic<HANDLE> release{nullptr};

void NTAPI OnThread(PVOID, DWORD reason, PVOID) {
    if (!watching || (reason != DLL_THREAD_ATTACH && reason != DLL_THREAD_DETACH))
        return;
    Births& births = TheBirths();
    EnterCriticalSection(&births.lock);
    const DWORD self = GetCurrentThreadId();
    if (reason == DLL_THREAD_ATTACH) {
        births.started.push_back(self);
        births.priorities.push_back(GetThreadPriority(GetCurrentThread()));
    } else if (std::find(births.started.begin(), births.started.end(), self) != births.started.end()) {
        ++births.ended;
    }
    LeaveCriticalSection(&births.lock);
    if (const HANDLE held = release; reason == DLL_THREAD_ATTACH && held != nullptr)
        WaitForSingleObject(held, INFINITE);
}

}  // namespace

// The loader calls the callbacks of this section for every thread that starts
// or ends, before the thread's own start routine and after it returns.
extern "C" __attribute__((section(".CRT$XLF"), used)) const PIMAGE_TLS_CALLBACK threadBirthsCallback = OnThread;

ThreadBirths::ThreadBirths(Mode mode) {
    Births& births = TheBirths();
    births.started.clear();
    births.priorities.clear();
    births.ended = 0;
    if (mode == Mode::Hold)
        release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    watching = true;
}

ThreadBirths::~ThreadBirths() {
    if (const HANDLE held = release.exchange(nullptr)) {
        SetEvent(held);
        // Every thread that started must end before the event goes.
        Births& births = TheBirths();
        for (int wait = 0; wait < 1000; ++wait) {
            EnterCriticalSection(&births.lock);
            const bool allEnded = births.ended == births.started.size();
            LeaveCriticalSection(&births.lock);
            if (allEnded)
                break;
            Sleep(10);
        }
        CloseHandle(held);
    }
    watching = false;
}

std::vector<int> ThreadBirths::Priorities() const {
    Births& births = TheBirths();
    EnterCriticalSection(&births.lock);
    std::vector<int> priorities = births.priorities;
    LeaveCriticalSection(&births.lock);
    return priorities;
}

}  // namespace grabnook::test

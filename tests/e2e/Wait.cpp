/*
 * Polls on the calling thread: each round dispatches that thread's pending messages, then naps for
 * up to 10 ms, so its own windows keep answering during the wait.
 */
#include "Wait.h"

#include <windows.h>

namespace grabnook::e2e {
namespace {

using Clock = std::chrono::steady_clock;

void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Sleeps at most 10 ms, waking early for messages (sent ones included).
void Nap() {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        PumpMessages();
        // Tested before the deadline, so even a zero timeout checks the condition once.
        if (condition()) return true;
        if (Clock::now() > deadline) return false;
        Nap();
    }
}

void Observe(milliseconds span) {
    const Clock::time_point end = Clock::now() + span;
    while (Clock::now() < end) {
        PumpMessages();
        Nap();
    }
}

}  // namespace grabnook::e2e

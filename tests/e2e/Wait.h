// Waiting for a condition of another process with a deadline, never a fixed
// sleep. The test thread's messages are pumped meanwhile: the program repaints
// every top-level window before it reads the screen, and that waits for the
// test's own windows to paint.
#pragma once

#include <chrono>
#include <functional>

namespace grabnook::e2e {

using std::chrono::milliseconds;

// True as soon as condition holds; false when timeout passed first.
bool WaitUntil(const std::function<bool()>& condition, milliseconds timeout);

// Pumps for the whole span: the window in which something must NOT happen.
void Observe(milliseconds span);

}  // namespace grabnook::e2e

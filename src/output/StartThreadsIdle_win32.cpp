// Threads a library starts cannot be told their priority, so the program
// stands in for the C runtime's _beginthreadex: its import is defined here,
// and every module of the program linked with it calls through this one.
#include <windows.h>

#include <atomic>
#include <cstdint>

#include "output/WorkerThreads.h"
#include "win/ProcAddress.h"

namespace grabnook {
namespace {

using ThreadStart = unsigned(__stdcall*)(void*);
using BeginThread = std::uintptr_t(__cdecl*)(void*, unsigned, ThreadStart, void*, unsigned, unsigned*);

const auto runtimeBeginThread = win::ProcAddress<BeginThread>(GetModuleHandleA("msvcrt.dll"), "_beginthreadex");

// The thread whose new threads start idle; 0 for none.
std::atomic<DWORD> idleStarter{0};

std::uintptr_t __cdecl BeginThreadAtItsPriority(void* security, unsigned stackSize, ThreadStart start, void* argument,
                                                unsigned flags, unsigned* threadId) {
    if (idleStarter != GetCurrentThreadId())
        return runtimeBeginThread(security, stackSize, start, argument, flags, threadId);
    // Suspended until lowered, so it never runs above the idle priority.
    const std::uintptr_t thread =
        runtimeBeginThread(security, stackSize, start, argument, flags | CREATE_SUSPENDED, threadId);
    if (thread != 0) {
        const auto handle = reinterpret_cast<HANDLE>(thread);
        SetThreadPriority(handle, THREAD_PRIORITY_IDLE);
        if ((flags & CREATE_SUSPENDED) == 0)
            ResumeThread(handle);
    }
    return thread;
}

}  // namespace

StartThreadsIdle::StartThreadsIdle() { idleStarter = GetCurrentThreadId(); }
StartThreadsIdle::~StartThreadsIdle() { idleStarter = 0; }

}  // namespace grabnook

// The import's own name: one more underscore on i686, where C names get one.
#if defined(__i386__)
#define GRABNOOK_BEGINTHREAD_IMPORT "__imp___beginthreadex"
#else
#define GRABNOOK_BEGINTHREAD_IMPORT "__imp__beginthreadex"
#endif
extern "C" {
extern const grabnook::BeginThread beginThreadImport __asm__(GRABNOOK_BEGINTHREAD_IMPORT);
__attribute__((used)) const grabnook::BeginThread beginThreadImport = grabnook::BeginThreadAtItsPriority;
}

#include "shell/OsVersion.h"

#include <windows.h>

#include "win/Handles.h"

namespace grabnook {

namespace {

using GetVersionExFunction = BOOL(WINAPI*)(OSVERSIONINFOEXA*);

}  // namespace

OsVersion QueryOsVersion() {
    OSVERSIONINFOEXA record{};
    record.dwOSVersionInfoSize = sizeof record;
    static_assert(sizeof record == 156);
    const win::unique_hmodule kernel(LoadLibraryA("kernel32.dll"));
    const FARPROC entry = kernel ? GetProcAddress(kernel.get(), "GetVersionExA") : nullptr;
    if (!entry) return {};
    const auto getVersionEx = reinterpret_cast<GetVersionExFunction>(reinterpret_cast<void (*)()>(entry));
    if (!getVersionEx(&record)) return {};
    return {record.dwPlatformId, record.dwMajorVersion, record.dwMinorVersion, record.wProductType};
}

}  // namespace grabnook

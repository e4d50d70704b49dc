#include "shell/OsVersion.h"

#include <windows.h>

#include "win/Handles.h"
#include "win/ProcAddress.h"

namespace grabnook {

namespace {

using GetVersionExFunction = BOOL(WINAPI*)(OSVERSIONINFOEXA*);

}  // namespace

OsVersion QueryOsVersion() {
    OSVERSIONINFOEXA record{};
    record.dwOSVersionInfoSize = sizeof record;
    static_assert(sizeof record == 156);
    const win::unique_hmodule kernel(LoadLibraryA("kernel32.dll"));
    const auto getVersionEx = win::ProcAddress<GetVersionExFunction>(kernel.get(), "GetVersionExA");
    if (!getVersionEx || !getVersionEx(&record)) return {};
    return {record.dwPlatformId, record.dwMajorVersion, record.dwMinorVersion, record.wProductType,
            record.dwBuildNumber};
}

}  // namespace grabnook

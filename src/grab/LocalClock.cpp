#include "grab/LocalClock.h"

#include <windows.h>

namespace grabnook {

LocalTime LocalClock() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

}  // namespace grabnook

#include "output/CaptureName.h"

#include <cstdio>

namespace grabnook {

std::string CaptureBaseName(const std::string& saveDirectory, const LocalTime& now) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%02u%02u%02u%02u%02u%02u%03u", now.year % 100, now.month, now.day,
                  now.hour, now.minute, now.second, now.millisecond);
    if (saveDirectory.empty())
        return stamp;
    return saveDirectory + "\\" + stamp;
}

}  // namespace grabnook

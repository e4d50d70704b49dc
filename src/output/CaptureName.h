// The name of a capture's file: the save directory and a time stamp.
#pragma once

#include <string>

namespace grabnook {

// A moment of the local clock, as the system reports it.
struct LocalTime {
    unsigned year = 0;
    unsigned month = 0;
    unsigned day = 0;
    unsigned hour = 0;
    unsigned minute = 0;
    unsigned second = 0;
    unsigned millisecond = 0;
};

// The path of a capture's file without extension: "yymmddhhnnsszzz" after
// saveDirectory and one backslash (even when the directory ends with one), or
// the stamp alone when saveDirectory is empty.
std::string CaptureBaseName(const std::string& saveDirectory, const LocalTime& now);

}  // namespace grabnook

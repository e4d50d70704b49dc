#include <gtest/gtest.h>

#include "output/CaptureName.h"

using grabnook::CaptureBaseName;
using grabnook::LocalTime;

TEST(CaptureBaseName, StampAfterDirectoryAndOneBackslash) {
    const LocalTime now{2024, 12, 13, 15, 9, 5, 42};
    const struct {
        const char* directory;
        const char* name;
    } cases[] = {
        {"D:\\Shots", "D:\\Shots\\241213150905042"},
        {"", "241213150905042"},
        {"D:\\", "D:\\\\241213150905042"},
        {"C:\\Pictures\\", "C:\\Pictures\\\\241213150905042"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaptureBaseName(c.directory, now), c.name) << c.directory;
}

TEST(CaptureBaseName, EveryFieldPaddedToItsWidth) {
    EXPECT_EQ(CaptureBaseName("", LocalTime{2001, 2, 3, 4, 5, 6, 7}), "010203040506007");
    EXPECT_EQ(CaptureBaseName("", LocalTime{2099, 11, 30, 23, 59, 58, 999}), "991130235958999");
    EXPECT_EQ(CaptureBaseName("", LocalTime{2100, 1, 1, 0, 0, 0, 0}), "000101000000000");
}

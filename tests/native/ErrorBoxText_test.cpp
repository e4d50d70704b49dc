#include <gtest/gtest.h>

#include "output/Error.h"

TEST(ErrorBoxText, AddsAStopOnlyAfterCharactersThatSortAfterIt) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Cannot open clipboard", "Cannot open clipboard."},
        {"Access is denied.", "Access is denied."},
        {"Disk full!", "Disk full!"},    // '!' sorts before '.'
        {"(code 5)", "(code 5)"},        // ')' sorts before '.'
        {"code 5", "code 5."},           // digits sort after it
        {"path a/", "path a/."},         // '/' sorts right after '.'
        {"dir a-", "dir a-"},            // '-' sorts right before '.'
        {"caf\xE9", "caf\xE9."},         // bytes above 127 sort after '.'
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grabnook::ErrorBoxText(c.message), c.shown) << c.message;
}

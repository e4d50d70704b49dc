/*
 * Exercises OutputFile on real paths: the text of its errors, truncation when it is created,
 * writing on after a move, and a device that refuses the data.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "TempDir.h"
#include "output/OutputFile.h"

using grabnook::OutputFile;

namespace {

// Success gives "no error", so a file created by mistake shows up as a plain text mismatch.
std::string CreateError(const std::string& path) {
    try {
        OutputFile file(path);
    } catch (const grabnook::Error& error) {
        return error.what();
    }
    return "no error";
}

}  // namespace

TEST(OutputFile, MissingDirectoryNamesTheAbsolutePathAndTheSystemReason) {
    TempDir dir;
    const std::string reason = std::strerror(ENOENT);
    const std::string absolute = dir.File("missing/shot.png");

    EXPECT_EQ(CreateError(absolute), "Cannot create file \"" + absolute + "\". " + reason);

    // From inside the temporary directory the relative name means the same file, and the message
    // must still give the full path.
    const CurrentDirectory inside(dir.Path());
    EXPECT_EQ(CreateError("missing/shot.png"), "Cannot create file \"" + absolute + "\". " + reason);
}

TEST(OutputFile, ReplacesAnExistingFileAndWritesEveryPiece) {
    TempDir dir;
    const std::string path = dir.File("out.bin");
    {
        // A thousand old bytes against three new ones: any left over would show in the last
        // comparison.
        OutputFile file(path);
        file.Write(std::vector<std::uint8_t>(1000, 7));
    }
    {
        OutputFile file(path);
        EXPECT_TRUE(ReadFileBytes(path).empty()) << "truncated at creation";
        file.Write(std::vector<std::uint8_t>{1, 2});
        // The byte 3 must land after 1 and 2, so the moved-to object carries on at the same place
        // in the file.
        OutputFile moved = std::move(file);
        moved.Write(std::vector<std::uint8_t>{3});
    }
    EXPECT_EQ(ReadFileBytes(path), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(OutputFile, FailedWriteRaisesTheSystemText) {
    // On Linux /dev/full opens normally and fails writes with ENOSPC, so the error comes from
    // Write and not from the constructor.
    OutputFile full("/dev/full");
    try {
        full.Write(std::vector<std::uint8_t>(10, 0));
        FAIL() << "no error";
    } catch (const grabnook::Error& error) {
        EXPECT_STREQ(error.what(), std::strerror(ENOSPC));
    }
}

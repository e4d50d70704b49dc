// The folder the program writes into, and the files it writes there: named by
// the local clock, 15 digits ("yymmddhhnnsszzz") and an extension.
#pragma once

#include <string>
#include <vector>

namespace grabnook::e2e {

// A fresh, empty folder, removed with its files. Paths are UTF-8 here.
class TestFolder {
public:
    // Under the temporary folder.
    TestFolder();
    // parent\<stem><process>-<count>.
    TestFolder(const std::string& parent, const std::string& stem);
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::string& Path() const { return path_; }
    // Every file name in it, sorted.
    std::vector<std::string> FileNames() const;
    // The names that look like captures, sorted (and so in time order).
    std::vector<std::string> CaptureNames() const;
    std::string PathOf(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

// Whether name is 15 digits, a dot and one of the five extensions.
bool IsCaptureName(const std::string& name);

// The local time now, written the way the program stamps its files; such
// stamps sort as the times they stand for.
std::string LocalStampNow();

// Whether the writer has closed the file: nobody else holds it open.
bool IsClosedFile(const std::string& path);

// Reads a file whole; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);

}  // namespace grabnook::e2e

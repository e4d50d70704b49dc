#include "output/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace grabnook {
namespace {

std::string AbsolutePath(const std::string& path) {
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
    return failed ? path : absolute.string();
}

}  // namespace

OutputFile::OutputFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int code = errno;
        throw CannotCreate(AbsolutePath(path), std::strerror(code));
    }
    handle_ = fd;
}

void OutputFile::Write(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(static_cast<int>(handle_), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            throw Error(std::strerror(errno));
        // A regular file that takes nothing has run out of room.
        if (written == 0)
            throw Error(std::strerror(ENOSPC));
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
}

void OutputFile::Close() noexcept {
    if (handle_ != kNoFile)
        ::close(static_cast<int>(handle_));
    handle_ = kNoFile;
}

}  // namespace grabnook

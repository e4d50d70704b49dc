// Where an encoder puts its bytes: a file, or memory in tests.
#pragma once

#include <cstdint>
#include <span>

namespace grabnook {

class ByteSink {
public:
    // Takes all the bytes or raises grabnook::Error.
    virtual void Write(std::span<const std::uint8_t> bytes) = 0;

protected:
    ~ByteSink() = default;
};

}  // namespace grabnook

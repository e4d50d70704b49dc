// A byte sink that keeps everything in memory and remembers each write.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "output/ByteSink.h"

class MemorySink final : public grabnook::ByteSink {
public:
    void Write(std::span<const std::uint8_t> piece) override {
        bytes.insert(bytes.end(), piece.begin(), piece.end());
        writes.push_back(piece.size());
    }

    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> writes;  // the size of each write, in order
};

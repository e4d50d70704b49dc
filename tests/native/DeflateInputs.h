// Seeded bytes of the kinds deflate meets: text-like words, whose matches
// reach back across any boundary, and noise, which has none.
#pragma once

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Words drawn from a small vocabulary, with a stray byte now and then.
inline std::vector<std::uint8_t> Words(std::size_t size, std::uint32_t seed) {
    static const char* const kWords[] = {"grab ", "screen ", "window ", "pixel ", "row ", "piece ", "deflate "};
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes;
    while (bytes.size() < size) {
        const char* word = kWords[random() % std::size(kWords)];
        bytes.insert(bytes.end(), word, word + std::char_traits<char>::length(word));
        if (random() % 5 == 0)
            bytes.push_back(static_cast<std::uint8_t>(random()));
    }
    bytes.resize(size);
    return bytes;
}

inline std::vector<std::uint8_t> Noise(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return bytes;
}

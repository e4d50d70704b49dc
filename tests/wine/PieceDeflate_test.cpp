// The threads and semaphores the program itself runs on: the Win32 body of
// the worker threads behind the multi-threaded deflate.
#include <gtest/gtest.h>
#include <zlib.h>

#include <stdexcept>
#include <vector>

#include "output/PieceDeflate.h"
#include "output/WorkerThreads.h"

namespace grabnook::test {
namespace {

constexpr DeflateSettings kSettings{7, 15, 8, Z_DEFAULT_STRATEGY};

struct Bytes final : ByteSink {
    std::vector<std::uint8_t> bytes;
    void Write(std::span<const std::uint8_t> piece) override { bytes.insert(bytes.end(), piece.begin(), piece.end()); }
};

// Piece i: 100 000 bytes of a pattern that repeats across pieces.
void Piece(std::size_t index, std::vector<std::uint8_t>& bytes) {
    for (std::size_t i = 0; i < 100000; ++i)
        bytes.push_back(static_cast<std::uint8_t>((index * 100000 + i) * 2654435761u >> (i % 7 + 20)));
}

std::vector<std::uint8_t> Deflate(std::size_t pieces, unsigned threads) {
    Bytes out;
    DeflateInPieces(kSettings, pieces, Piece, threads, out);
    return out.bytes;
}

TEST(DeflateInPiecesOnWin32Threads, SameStreamOnAnyNumberOfThreadsAndErrorsEndThemAll) {
    EXPECT_GE(ProcessorCount(), 1u);

    const std::size_t pieces = 20;
    const std::vector<std::uint8_t> stream = Deflate(pieces, 1);
    std::vector<std::uint8_t> expected;
    for (std::size_t i = 0; i < pieces; ++i)
        Piece(i, expected);
    std::vector<std::uint8_t> inflated(expected.size() + 1);
    uLongf length = static_cast<uLongf>(inflated.size());
    ASSERT_EQ(uncompress(inflated.data(), &length, stream.data(), static_cast<uLong>(stream.size())), Z_OK);
    inflated.resize(length);
    EXPECT_TRUE(inflated == expected);
    for (const unsigned threads : {2u, 7u})
        EXPECT_TRUE(Deflate(pieces, threads) == stream) << threads << " threads";

    // A failing source must not leave a worker waiting: the call returns.
    Bytes out;
    EXPECT_THROW(DeflateInPieces(
                     kSettings, pieces,
                     [](std::size_t index, std::vector<std::uint8_t>& bytes) {
                         if (index == 11)
                             throw std::runtime_error("source failed");
                         Piece(index, bytes);
                     },
                     4, out),
                 std::runtime_error);
}

}  // namespace
}  // namespace grabnook::test

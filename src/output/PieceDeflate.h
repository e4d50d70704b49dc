// One zlib stream deflated in pieces on several threads. Each piece is primed
// with the last window of bytes before it and ends on a byte boundary (the
// last one finishes the stream), so the pieces join, in order, into a single
// stream that any inflater reads in one go. The bytes depend on the pieces
// alone, never on the number of threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "output/ByteSink.h"

namespace grabnook {

// deflateInit2's arguments, method deflate; windowBits as for a zlib stream (8..15).
struct DeflateSettings {
    int level;
    int windowBits;
    int memoryLevel;
    int strategy;
};

// Appends to `bytes` the stream's bytes just before piece `index` (at least
// `window` of them, or all when fewer come before it) and then the piece's
// own bytes; returns how many it put before the piece. Called on the calling
// thread and the helpers, for several pieces at once.
using PieceSource =
    std::function<std::size_t(std::size_t index, std::size_t window, std::vector<std::uint8_t>& bytes)>;

// Writes one zlib stream of the bytes of all pieces (at least one) to `out`:
// the header, the deflated pieces and the Adler-32 of the whole. Uses at most
// `threads` threads, the calling one among them; the others are helpers at
// the lowest priority (HelperThreads), and the calling thread does every piece
// they have not taken, so the stream never waits on a helper that gets no
// processor time. The memory held stays two pieces per thread, however many
// pieces there are. An error of the source reaches the caller.
void DeflateInPieces(const DeflateSettings& settings, std::size_t pieces, const PieceSource& source,
                     unsigned threads, ByteSink& out);

}  // namespace grabnook

// One zlib stream deflated in pieces on several threads by libdeflate. Each
// piece's matches may reach into the window of bytes before it, and each
// ends as a sync flush does, on a byte boundary (the last one finishes the
// stream), so the pieces join, in order, into a single stream that any
// inflater reads in one go. The bytes depend on the pieces alone, never on
// the number of threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "output/ByteSink.h"

namespace grabnook {

// How far back deflate's matches reach.
constexpr std::size_t kDeflateWindowBytes = 32 * 1024;

// Appends to `bytes` the stream's bytes just before piece `index` (at least
// kDeflateWindowBytes of them, or all when fewer come before it) and then the
// piece's own bytes; returns how many it put before the piece. Called on the
// calling thread and the helpers, for several pieces at once.
using PieceSource = std::function<std::size_t(std::size_t index, std::vector<std::uint8_t>& bytes)>;

// Writes one zlib stream of the bytes of all pieces (at least one) to `out`,
// deflated at libdeflate's `level` (1..12): the header 78 DA, the deflated
// pieces and the Adler-32 of the whole. Uses at most
// `threads` threads, the calling one among them; the others are helpers at
// the lowest priority (HelperThreads), and the calling thread does every piece
// they have not taken, so the stream never waits on a helper that gets no
// processor time. The memory held stays two pieces per thread, however many
// pieces there are. An error of the source reaches the caller; a compressor
// that cannot be had raises std::bad_alloc.
void DeflateInPieces(int level, std::size_t pieces, const PieceSource& source, unsigned threads, ByteSink& out);

}  // namespace grabnook

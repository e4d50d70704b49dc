#include "output/PieceDeflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <span>

#include "output/WorkerThreads.h"

namespace grabnook {
namespace {

// Pieces in flight per thread: one being worked on and one done or waiting,
// so the threads keep busy while the oldest piece is written out.
constexpr std::size_t kPiecesPerThread = 2;

// A piece's first room for its output; it grows as deflate needs more.
constexpr std::size_t kFirstOutputBytes = 64 * 1024;

// The two header bytes with the level flags zlib itself would write.
std::array<std::uint8_t, 2> ZlibHeader(const DeflateSettings& settings) {
    const int level = settings.level == Z_DEFAULT_COMPRESSION ? 6 : settings.level;
    const unsigned levelFlags = settings.strategy >= Z_HUFFMAN_ONLY || level < 2 ? 0
                                : level < 6                                      ? 1
                                : level == 6                                     ? 2
                                                                                 : 3;
    unsigned header = (Z_DEFLATED | static_cast<unsigned>(settings.windowBits - 8) << 4) << 8 | levelFlags << 6;
    header += 31 - header % 31;
    return {static_cast<std::uint8_t>(header >> 8), static_cast<std::uint8_t>(header)};
}

// One piece on its way: filled and deflated by whoever takes it, written out
// by the caller's thread.
struct Piece {
    std::vector<std::uint8_t> input;  // bytes from before the piece, then the piece
    std::size_t windowBytes = 0;      // how many of them come before the piece
    bool last = false;
    std::vector<std::uint8_t> output;
    uLong adler = 0;
    std::exception_ptr error;
    // Set, and then released, by a helper once the piece is done.
    std::atomic<bool> done{false};
    Semaphore deflated;
    // The caller's own: done and nothing left to wait for.
    bool collected = false;

    std::span<const std::uint8_t> Data() const { return std::span(input).subspan(windowBytes); }
};

// A raw deflate stream (no header, no trailer), reset for each piece.
class RawDeflater {
public:
    explicit RawDeflater(const DeflateSettings& settings) : windowBits_(settings.windowBits) {
        // With valid arguments only a lack of memory can fail.
        if (deflateInit2(&stream_, settings.level, Z_DEFLATED, -settings.windowBits, settings.memoryLevel,
                         settings.strategy) != Z_OK)
            throw std::bad_alloc();
    }
    ~RawDeflater() { deflateEnd(&stream_); }
    RawDeflater(const RawDeflater&) = delete;
    RawDeflater& operator=(const RawDeflater&) = delete;

    void Deflate(Piece& piece) {
        deflateReset(&stream_);
        // Only the last window of the bytes before the piece can be reached.
        const std::size_t window = std::min(piece.windowBytes, std::size_t{1} << windowBits_);
        if (window > 0)
            deflateSetDictionary(&stream_, piece.input.data() + piece.windowBytes - window, static_cast<uInt>(window));
        const std::span<const std::uint8_t> data = piece.Data();
        piece.adler = adler32(adler32(0, nullptr, 0), data.data(), static_cast<uInt>(data.size()));

        // Room grows with the output, up to the bound plus the empty stored
        // block of the sync flush: a picture that compresses well touches
        // little memory.
        const std::size_t bound = deflateBound(&stream_, static_cast<uLong>(data.size())) + 16;
        piece.output.resize(std::min(bound, kFirstOutputBytes));
        stream_.next_in = const_cast<Bytef*>(data.data());
        stream_.avail_in = static_cast<uInt>(data.size());
        stream_.next_out = piece.output.data();
        stream_.avail_out = static_cast<uInt>(piece.output.size());
        const int flush = piece.last ? Z_FINISH : Z_SYNC_FLUSH;
        while (deflate(&stream_, flush) == Z_OK && stream_.avail_out == 0) {
            const std::size_t used = piece.output.size();
            piece.output.resize(used < bound ? std::min(2 * used, bound) : 2 * used);
            stream_.next_out = piece.output.data() + used;
            stream_.avail_out = static_cast<uInt>(piece.output.size() - used);
        }
        piece.output.resize(piece.output.size() - stream_.avail_out);
    }

private:
    const int windowBits_;
    z_stream stream_{};
};

// The caller's thread takes pieces in order and writes them out in order;
// helper threads take pieces ahead of it while slots are free. A piece no
// helper has taken by the time the caller needs it, the caller does itself,
// so helpers that never get the processor hold nothing up. For a piece a
// helper is on, the caller lends it its own priority while it waits.
//
// Nobody waits for the helpers to end: they share this object, and may first
// run after the caller has gone. Only taking a piece lets a helper reach the
// source, and the caller does not leave while a taken piece is unfinished.
class Pipeline {
public:
    Pipeline(const DeflateSettings& settings, std::size_t pieces, const PieceSource& source, unsigned threads)
        : settings_(settings), pieces_(pieces), source_(source), slots_(kPiecesPerThread * threads),
          taking_(threads - 1), lent_(threads - 1) {
        for (std::atomic<std::size_t>& piece : taking_)
            piece = kNoPiece;
        for (unsigned i = 0; i < threads; ++i)
            deflaters_.push_back(std::make_unique<RawDeflater>(settings));
    }

    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    void Run(ByteSink& out, const HelperThreads& helpers) {
        struct Leaving {
            Pipeline& pipeline;
            const HelperThreads& helpers;
            ~Leaving() { pipeline.Leave(helpers); }
        } leaving{*this, helpers};

        out.Write(ZlibHeader(settings_));
        ready_.Release(helpers.Count());
        uLong adler = adler32(0, nullptr, 0);
        for (std::size_t index = 0; index < pieces_; ++index) {
            Piece& piece = Collect(index, helpers);
            if (piece.error)
                std::rethrow_exception(piece.error);
            out.Write(piece.output);
            adler = adler32_combine(adler, piece.adler, static_cast<z_off_t>(piece.Data().size()));
            // The slot is free for the piece that comes round to it next.
            piece.collected = false;
            piece.done = false;
            ++written_;
            ready_.Release(1);
        }
        const std::uint8_t trailer[] = {static_cast<std::uint8_t>(adler >> 24), static_cast<std::uint8_t>(adler >> 16),
                                        static_cast<std::uint8_t>(adler >> 8), static_cast<std::uint8_t>(adler)};
        out.Write(trailer);
    }

    // The body of helper `helper`.
    void Help(unsigned helper) noexcept {
        for (;;) {
            ready_.Acquire();
            std::size_t index = 0;
            while (Take(taking_[helper], index)) {
                Piece& piece = Slot(index);
                Fill(index, *deflaters_[helper + 1], piece);
                taking_[helper] = kNoPiece;
                piece.done = true;
                piece.deflated.Release();
            }
            taking_[helper] = kNoPiece;
            // Every piece is taken, or the caller has gone.
            if (next_ >= pieces_)
                return;
        }
    }

private:
    static constexpr std::size_t kNoPiece = SIZE_MAX;

    Piece& Slot(std::size_t index) { return slots_[index % slots_.size()]; }

    // Takes the first piece nobody has taken, if its slot is free. `taker`
    // shows the piece while it is being taken and worked on.
    bool Take(std::atomic<std::size_t>& taker, std::size_t& index) {
        std::size_t next = next_;
        for (;;) {
            if (next >= pieces_ || next >= written_ + slots_.size())
                return false;
            taker = next;
            if (next_.compare_exchange_weak(next, next + 1)) {
                index = next;
                return true;
            }
        }
    }

    // Fills and deflates a piece; an error is kept for the caller's thread.
    void Fill(std::size_t index, RawDeflater& deflater, Piece& piece) noexcept {
        piece.error = nullptr;
        try {
            piece.input.clear();
            piece.windowBytes = source_(index, std::size_t{1} << settings_.windowBits, piece.input);
            piece.last = index + 1 == pieces_;
            deflater.Deflate(piece);
        } catch (...) {
            piece.error = std::current_exception();
        }
    }

    // Piece `index` done, by the caller's thread if nobody took it, or by
    // the helper that did. Until the helper is done the caller works ahead,
    // while slots are free.
    Piece& Collect(std::size_t index, const HelperThreads& helpers) {
        Piece& piece = Slot(index);
        std::atomic<std::size_t> callerTaking{kNoPiece};
        std::size_t taken = 0;
        while (!piece.collected && !piece.done && Take(callerTaking, taken)) {
            Piece& ahead = Slot(taken);
            Fill(taken, *deflaters_[0], ahead);
            ahead.collected = true;
        }
        if (!piece.collected)
            WaitFor(index, helpers);
        return piece;
    }

    // Waits for a piece a helper has taken, lending its own priority to the
    // helper on it (and to any that was about to take it and found it gone).
    void WaitFor(std::size_t index, const HelperThreads& helpers) noexcept {
        for (unsigned helper = 0; helper < helpers.Count(); ++helper) {
            lent_[helper] = taking_[helper] == index;
            if (lent_[helper])
                helpers.Lend(helper);
        }
        Piece& piece = Slot(index);
        piece.deflated.Acquire();
        piece.collected = true;
        for (unsigned helper = 0; helper < helpers.Count(); ++helper)
            if (lent_[helper])
                helpers.TakeBack(helper);
    }

    // No piece can be taken from here on; every piece a helper took is
    // waited for, since it reads from the source; the helpers are let go.
    void Leave(const HelperThreads& helpers) noexcept {
        const std::size_t taken = next_.exchange(pieces_);
        for (std::size_t index = written_; index < taken; ++index)
            if (!Slot(index).collected)
                WaitFor(index, helpers);
        ready_.Release(helpers.Count());
    }

    const DeflateSettings settings_;
    const std::size_t pieces_;
    const PieceSource& source_;  // used only while the caller is in Run
    std::vector<Piece> slots_;
    // The caller's deflater first, then one per helper.
    std::vector<std::unique_ptr<RawDeflater>> deflaters_;
    // One count per slot freed, and at the start and the end one per helper.
    Semaphore ready_;
    std::atomic<std::size_t> next_{0};     // the first piece nobody has taken
    std::atomic<std::size_t> written_{0};  // pieces written out: their slots are free again
    // Per helper: the piece it is taking or working on.
    std::vector<std::atomic<std::size_t>> taking_;
    // The caller's: the helpers it lent its priority to while it waits.
    std::vector<bool> lent_;
};

}  // namespace

void DeflateInPieces(const DeflateSettings& settings, std::size_t pieces, const PieceSource& source,
                     unsigned threads, ByteSink& out) {
    const auto used = static_cast<unsigned>(std::clamp<std::size_t>(pieces, 1, std::max(threads, 1u)));
    const auto pipeline = std::make_shared<Pipeline>(settings, pieces, source, used);
    const HelperThreads helpers(used - 1, [pipeline](unsigned helper) { pipeline->Help(helper); });
    pipeline->Run(out, helpers);
}

}  // namespace grabnook

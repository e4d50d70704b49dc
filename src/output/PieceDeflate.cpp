#include "output/PieceDeflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <memory>
#include <new>
#include <span>

#include "output/WorkerThreads.h"

namespace grabnook {
namespace {

// Pieces in flight per worker: one being worked on and one done or waiting,
// so the workers keep busy while the oldest piece is written out.
constexpr std::size_t kPiecesPerWorker = 2;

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

// One piece on its way: filled and deflated by a worker, written out by the
// caller's thread.
struct Piece {
    std::vector<std::uint8_t> input;  // bytes from before the piece, then the piece
    std::size_t windowBytes = 0;      // how many of them come before the piece
    bool last = false;
    std::vector<std::uint8_t> output;
    uLong adler = 0;
    std::exception_ptr error;
    Semaphore deflated;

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

// The workers fill and deflate the pieces, taking them in order; the caller's
// thread writes each out in order and then lets its slot take a later piece.
class Pipeline {
public:
    Pipeline(const DeflateSettings& settings, std::size_t pieces, const PieceSource& source, unsigned threads)
        : settings_(settings), pieces_(pieces), source_(source), slots_(kPiecesPerWorker * threads),
          deflaters_(Deflaters(settings, threads)), workers_(threads, [this](unsigned worker) { Work(worker); }) {}

    // Lets every worker end, skipping the pieces not yet taken; the workers
    // are joined before anything they use goes.
    ~Pipeline() {
        abandoned_ = true;
        ready_.Release(static_cast<unsigned>(pieces_ - released_ + deflaters_.size()));
    }

    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    void Run(ByteSink& out) {
        out.Write(ZlibHeader(settings_));
        Release(std::min(pieces_, slots_.size()));
        uLong adler = adler32(0, nullptr, 0);
        for (std::size_t index = 0; index < pieces_; ++index) {
            WriteOut(index, adler, out);
            // The slot is free for the piece that comes round to it next.
            if (released_ < pieces_)
                Release(1);
        }
        const std::uint8_t trailer[] = {static_cast<std::uint8_t>(adler >> 24), static_cast<std::uint8_t>(adler >> 16),
                                        static_cast<std::uint8_t>(adler >> 8), static_cast<std::uint8_t>(adler)};
        out.Write(trailer);
    }

private:
    static std::vector<std::unique_ptr<RawDeflater>> Deflaters(const DeflateSettings& settings, unsigned count) {
        std::vector<std::unique_ptr<RawDeflater>> deflaters;
        for (unsigned i = 0; i < count; ++i)
            deflaters.push_back(std::make_unique<RawDeflater>(settings));
        return deflaters;
    }

    Piece& Slot(std::size_t index) { return slots_[index % slots_.size()]; }

    void Release(std::size_t count) {
        released_ += count;
        ready_.Release(static_cast<unsigned>(count));
    }

    void WriteOut(std::size_t index, uLong& adler, ByteSink& out) {
        Piece& piece = Slot(index);
        piece.deflated.Acquire();
        if (piece.error)
            std::rethrow_exception(piece.error);
        out.Write(piece.output);
        adler = adler32_combine(adler, piece.adler, static_cast<z_off_t>(piece.Data().size()));
    }

    void Work(unsigned worker) noexcept {
        for (;;) {
            ready_.Acquire();
            const std::size_t index = next_.fetch_add(1);
            if (index >= pieces_)
                return;
            if (abandoned_)
                continue;
            Piece& piece = Slot(index);
            piece.error = nullptr;
            try {
                piece.input.clear();
                piece.windowBytes = source_(index, std::size_t{1} << settings_.windowBits, piece.input);
                piece.last = index + 1 == pieces_;
                deflaters_[worker]->Deflate(piece);
            } catch (...) {
                piece.error = std::current_exception();
            }
            piece.deflated.Release();
        }
    }

    const DeflateSettings settings_;
    const std::size_t pieces_;
    const PieceSource& source_;
    std::vector<Piece> slots_;
    std::vector<std::unique_ptr<RawDeflater>> deflaters_;
    // One count per piece whose slot is free, and at the end one per worker
    // to let it go.
    Semaphore ready_;
    std::size_t released_ = 0;
    std::atomic<std::size_t> next_{0};
    // Set when the caller's thread leaves: the workers skip what is left.
    std::atomic<bool> abandoned_{false};
    WorkerThreads workers_;
};

}  // namespace

void DeflateInPieces(const DeflateSettings& settings, std::size_t pieces, const PieceSource& source,
                     unsigned threads, ByteSink& out) {
    const auto workers = static_cast<unsigned>(std::clamp<std::size_t>(pieces, 1, std::max(threads, 1u)));
    Pipeline pipeline(settings, pieces, source, workers);
    pipeline.Run(out);
}

}  // namespace grabnook

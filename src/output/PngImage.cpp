#include "output/PngImage.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "output/OutputFile.h"
#include "output/PieceDeflate.h"
#include "output/PixelConvert.h"
#include "output/PngChunks.h"
#include "output/WorkerThreads.h"

namespace grabnook {
namespace {

constexpr std::uint8_t kSignature[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::uint8_t kColourTypeTruecolour = 2;
constexpr std::uint8_t kColourTypePalette = 3;
constexpr DeflateSettings kDeflate{7, 15, 8, Z_DEFAULT_STRATEGY};
constexpr std::size_t kPaletteEntries = 256;

void AppendBig32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.insert(out.end(), {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                           static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
}

bool IsPaletteImage(const Raster& raster) { return raster.Format() == RasterFormat::Indexed8; }

// Signature, IHDR and, for palette images, a PLTE of all 256 entries
// (padded with black), however many colours the image uses.
std::vector<std::uint8_t> Preamble(const Raster& raster) {
    std::vector<std::uint8_t> out(std::begin(kSignature), std::end(kSignature));

    std::vector<std::uint8_t> header;
    AppendBig32(header, raster.Width());
    AppendBig32(header, raster.Height());
    header.push_back(8);  // bit depth
    header.push_back(IsPaletteImage(raster) ? kColourTypePalette : kColourTypeTruecolour);
    header.insert(header.end(), {0, 0, 0});  // compression, filter and interlace methods
    AppendChunk(out, "IHDR", header);

    if (IsPaletteImage(raster)) {
        const Palette& palette = raster.Colours();
        std::vector<std::uint8_t> entries;
        entries.reserve(3 * kPaletteEntries);
        for (std::size_t i = 0; i < kPaletteEntries; ++i) {
            const PaletteEntry colour = i < palette.size() ? palette[i] : PaletteEntry{};
            entries.insert(entries.end(), {colour.red, colour.green, colour.blue});
        }
        AppendChunk(out, "PLTE", entries);
    }
    return out;
}

// A deflate stream that is always ended.
class Deflater {
public:
    Deflater() {
        // With these fixed arguments only a lack of memory can fail.
        if (deflateInit2(&stream_, kDeflate.level, Z_DEFLATED, kDeflate.windowBits, kDeflate.memoryLevel,
                         kDeflate.strategy) != Z_OK)
            throw std::bad_alloc();
    }
    ~Deflater() { deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Compresses input into the chunker's space until deflate wants more input.
    void Feed(std::span<const std::uint8_t> input, IdatChunker& chunks) {
        stream_.next_in = const_cast<Bytef*>(input.data());
        stream_.avail_in = static_cast<uInt>(input.size());
        do {
            Run(Z_NO_FLUSH, chunks);
        } while (stream_.avail_out == 0);
    }

    // Ends the stream, passing every remaining byte to the chunker.
    void Finish(IdatChunker& chunks) {
        while (Run(Z_FINISH, chunks) == Z_OK) {
        }
    }

private:
    int Run(int flush, IdatChunker& chunks) {
        const std::span<std::uint8_t> space = chunks.Space();
        stream_.next_out = space.data();
        stream_.avail_out = static_cast<uInt>(space.size());
        const int result = deflate(&stream_, flush);
        chunks.Commit(space.size() - stream_.avail_out);
        return result;
    }

    z_stream stream_{};
};

}  // namespace

void TPNGObject::Assign(const Raster& raster) { raster_ = &raster; }

void TPNGObject::SaveToFile(const std::string& path) const {
    OutputFile file(path);
    SaveToStream(file);
}

void TPNGObject::SaveToStream(ByteSink& sink) const {
    if (raster_ == nullptr || raster_->Empty())
        return;
    sink.Write(Preamble(*raster_));
    WriteImageData(sink);
    std::vector<std::uint8_t> end;
    AppendChunk(end, "IEND", {});
    sink.Write(end);
}

void TPNGObject::WriteImageData(ByteSink& sink) const {
    const Raster& raster = *raster_;
    const bool palette = IsPaletteImage(raster);
    const std::size_t pixelBytes = palette ? 1 : 3;
    const std::size_t rowBytes = raster.Width() * pixelBytes;

    IdatChunker chunks(sink);
    PngRowFilter rows(filters_, rowBytes, pixelBytes);
    // The filter type byte and the filtered row of image row y; rows go in order.
    auto filtered = [&](std::uint32_t y) {
        if (palette)
            std::memcpy(rows.RawRow(), raster.Row(y), rowBytes);
        else
            RowToRgb24(raster, y, rows.RawRow());
        return rows.Apply();
    };

    const std::size_t rowsPerPiece = std::max<std::size_t>(1, kPieceBytes / (rowBytes + 1));
    if (raster.Height() <= rowsPerPiece) {
        Deflater deflater;
        for (std::uint32_t y = 0; y < raster.Height(); ++y)
            deflater.Feed(filtered(y), chunks);
        deflater.Finish(chunks);
    } else {
        const std::size_t pieces = (raster.Height() + rowsPerPiece - 1) / rowsPerPiece;
        const PieceSource source = [&](std::size_t piece, std::vector<std::uint8_t>& bytes) {
            const std::size_t end = std::min<std::size_t>(raster.Height(), (piece + 1) * rowsPerPiece);
            for (std::size_t y = piece * rowsPerPiece; y < end; ++y) {
                const std::span<const std::uint8_t> row = filtered(static_cast<std::uint32_t>(y));
                bytes.insert(bytes.end(), row.begin(), row.end());
            }
        };
        DeflateInPieces(kDeflate, pieces, source, ProcessorCount(), chunks);
    }
    chunks.Finish();
}

}  // namespace grabnook

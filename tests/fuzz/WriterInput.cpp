#include "WriterInput.h"

#include <algorithm>

namespace grabnook::test {
namespace {

constexpr std::size_t kFormats = 5;
constexpr unsigned kMaxPalette = 300;

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t Byte() {
        if (bytes_.empty()) return 0;
        const std::uint8_t byte = bytes_.front();
        bytes_ = bytes_.subspan(1);
        return byte;
    }
    unsigned Word() { return Byte() | unsigned{Byte()} << 8; }
    std::span<const std::uint8_t> Rest() const { return bytes_; }

private:
    std::span<const std::uint8_t> bytes_;
};

std::uint32_t Side(unsigned code) { return code < 0xE000 ? code % 65 : code & 0x0FFF; }

}  // namespace

WriterInput ReadWriterInput(std::span<const std::uint8_t> bytes) {
    Reader in(bytes);
    const auto output = static_cast<ImageFormat>(in.Byte() % kFormats);
    const auto format = static_cast<RasterFormat>(in.Byte() % kFormats);
    const std::uint32_t width = Side(in.Word());
    std::uint32_t height = Side(in.Word());
    if (width != 0) height = static_cast<std::uint32_t>(std::min<std::uint64_t>(height, kMaxPixels / width));
    const unsigned colours = in.Word() % (kMaxPalette + 1);

    Raster raster(width, height, format);
    if (format == RasterFormat::Indexed8) {
        Palette palette(colours);
        for (PaletteEntry& colour : palette) colour = {in.Byte(), in.Byte(), in.Byte()};
        raster.SetColours(std::move(palette));
    }
    const std::span<const std::uint8_t> pixels = in.Rest();
    if (!pixels.empty()) {
        std::size_t next = 0;
        for (std::uint32_t y = 0; y < height; ++y) {
            std::uint8_t* row = raster.Row(y);
            for (std::size_t i = 0; i < raster.Stride(); ++i, next = next + 1 == pixels.size() ? 0 : next + 1)
                row[i] = pixels[next];
        }
    }
    return {output, std::move(raster)};
}

}  // namespace grabnook::test

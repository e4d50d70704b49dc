#include "output/PixelConvert.h"

#include <cstring>

#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

namespace grabnook {
namespace {

// The output order is a template parameter so each loop compiles without a
// per-pixel branch: Red and Blue are the byte offsets of those channels.
template <unsigned Red, unsigned Blue>
inline void PutPixel(std::uint8_t* out, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    out[Red] = red;
    out[1] = green;
    out[Blue] = blue;
}

inline std::uint8_t Widen5(unsigned v) { return static_cast<std::uint8_t>((v << 3) | (v >> 2)); }
inline std::uint8_t Widen6(unsigned v) { return static_cast<std::uint8_t>((v << 2) | (v >> 4)); }

template <unsigned Red, unsigned Blue>
void IndexedRow(const std::uint8_t* in, std::uint32_t width, const Palette& palette, std::uint8_t* out) {
    for (std::uint32_t x = 0; x < width; ++x, out += 3) {
        const PaletteEntry colour = in[x] < palette.size() ? palette[in[x]] : PaletteEntry{};
        PutPixel<Red, Blue>(out, colour.red, colour.green, colour.blue);
    }
}

template <unsigned Red, unsigned Blue, bool Green6>
void Word16Row(const std::uint8_t* in, std::uint32_t width, std::uint8_t* out) {
    for (std::uint32_t x = 0; x < width; ++x, in += 2, out += 3) {
        const unsigned word = in[0] | (unsigned{in[1]} << 8);
        if constexpr (Green6)
            PutPixel<Red, Blue>(out, Widen5(word >> 11), Widen6((word >> 5) & 0x3F), Widen5(word & 0x1F));
        else
            PutPixel<Red, Blue>(out, Widen5((word >> 10) & 0x1F), Widen5((word >> 5) & 0x1F), Widen5(word & 0x1F));
    }
}

template <unsigned Red, unsigned Blue>
void Bgr24Row(const std::uint8_t* in, std::uint32_t width, std::uint8_t* out) {
    if constexpr (Blue == 0) {
        std::memcpy(out, in, std::size_t{width} * 3);
    } else {
        for (std::uint32_t x = 0; x < width; ++x, in += 3, out += 3)
            PutPixel<Red, Blue>(out, in[2], in[1], in[0]);
    }
}

inline std::uint32_t Load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void Store32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

// One little-endian Bgrx word as a 24-bit value whose bytes are in output order.
template <unsigned Blue>
inline std::uint32_t Packed24(std::uint32_t pixel) {
    if constexpr (Blue == 0)
        return pixel & 0xFFFFFF;
    else
        return __builtin_bswap32(pixel) >> 8;
}

// The hot path of every capture: four pixels at a time, 16 bytes in and three
// 32-bit words out. Both targets are little-endian x86.
template <unsigned Red, unsigned Blue>
void Bgrx32RowFrom(std::uint32_t x, const std::uint8_t* in, std::uint32_t width, std::uint8_t* out) {
    in += std::size_t{x} * 4;
    out += std::size_t{x} * 3;
    for (; x + 4 <= width; x += 4, in += 16, out += 12) {
        const std::uint32_t a = Packed24<Blue>(Load32(in));
        const std::uint32_t b = Packed24<Blue>(Load32(in + 4));
        const std::uint32_t c = Packed24<Blue>(Load32(in + 8));
        const std::uint32_t d = Packed24<Blue>(Load32(in + 12));
        Store32(out, a | (b << 24));
        Store32(out + 4, (b >> 8) | (c << 16));
        Store32(out + 8, (c >> 16) | (d << 8));
    }
    for (; x < width; ++x, in += 4, out += 3)
        PutPixel<Red, Blue>(out, in[2], in[1], in[0]);
}

#if defined(__x86_64__)
// One byte shuffle turns four pixels into 12 bytes: several times faster
// than the word loop, which matters next to a fast deflate. Each 16-byte store
// runs 4 bytes past its pixels, so the loop stops while 6 pixels remain and
// returns where it stopped.
template <unsigned Blue>
__attribute__((target("ssse3"))) std::uint32_t Bgrx32RowShuffled(const std::uint8_t* in, std::uint32_t width,
                                                                  std::uint8_t* out) {
    const __m128i order = Blue == 0 ? _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1)
                                    : _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    std::uint32_t x = 0;
    for (; x + 6 <= width; x += 4, in += 16, out += 12) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(pixels, order));
    }
    return x;
}

bool HasSsse3() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return has;
}
#endif

template <unsigned Red, unsigned Blue>
void Bgrx32Row(const std::uint8_t* in, std::uint32_t width, std::uint8_t* out) {
    std::uint32_t x = 0;
#if defined(__x86_64__)
    if (HasSsse3())
        x = Bgrx32RowShuffled<Blue>(in, width, out);
#endif
    Bgrx32RowFrom<Red, Blue>(x, in, width, out);
}

template <unsigned Red, unsigned Blue>
void ConvertRow(const Raster& raster, std::uint32_t y, std::uint8_t* out) {
    const std::uint8_t* in = raster.Row(y);
    const std::uint32_t width = raster.Width();
    switch (raster.Format()) {
    case RasterFormat::Indexed8: IndexedRow<Red, Blue>(in, width, raster.Colours(), out); return;
    case RasterFormat::Rgb555: Word16Row<Red, Blue, false>(in, width, out); return;
    case RasterFormat::Rgb565: Word16Row<Red, Blue, true>(in, width, out); return;
    case RasterFormat::Bgr24: Bgr24Row<Red, Blue>(in, width, out); return;
    case RasterFormat::Bgrx32: Bgrx32Row<Red, Blue>(in, width, out); return;
    }
}

}  // namespace

void RowToBgr24(const Raster& raster, std::uint32_t y, std::uint8_t* out) { ConvertRow<2, 0>(raster, y, out); }

void RowToRgb24(const Raster& raster, std::uint32_t y, std::uint8_t* out) { ConvertRow<0, 2>(raster, y, out); }

}  // namespace grabnook

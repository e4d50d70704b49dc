/*
 * Turns a capture file into an Image: the extension picks a decoder, and its output is repacked to
 * 0x00RRGGBB with the top row first. Failures end in Fail, which throws, so a caller never
 * receives a half-decoded picture. Library handles are mostly held by small owners whose
 * destructors run during that throw. JPEG takes a detour, because libjpeg reports fatal errors
 * through a callback that must not return: it jumps back into DecodeJpeg, and ReadJpeg turns the
 * false result into the exception.
 */
#include "ImageFiles.h"

#include <windows.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include <jpeglib.h>
#include <openjpeg.h>
#include <png.h>
#include <tiffio.h>

#include "Desktop.h"
#include "win/Handles.h"

namespace grabnook::e2e {
namespace {

std::uint32_t Rgb(unsigned red, unsigned green, unsigned blue) {
    return (red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF);
}

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
    throw std::runtime_error(what + ": " + path);
}

Image ReadBmp(const std::string& path) {
    // A DIB section keeps the file's own colours instead of converting them to the display's
    // format.
    const win::unique_hbitmap bitmap(static_cast<HBITMAP>(
        LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
    if (!bitmap) Fail("the system cannot load the BMP", path);
    BITMAP shape{};
    GetObjectA(bitmap.get(), sizeof shape, &shape);
    Image image{shape.bmWidth, shape.bmHeight,
                std::vector<std::uint32_t>(static_cast<std::size_t>(shape.bmWidth) * shape.bmHeight)};
    BITMAPINFO info = TopDown32BitInfo(shape.bmWidth, shape.bmHeight);
    const win::WindowDc screen = win::WindowDc::Client(nullptr);
    // GetDIBits converts the bitmap's depth to the one described by info and returns the number of
    // rows copied, so anything but the full height is a failure.
    if (GetDIBits(screen.get(), bitmap.get(), 0, static_cast<UINT>(shape.bmHeight), image.pixels.data(), &info,
                  DIB_RGB_COLORS) != shape.bmHeight)
        Fail("GetDIBits could not read the BMP", path);
    // The top byte carries no colour, and Image compares whole words, so it must be zero.
    for (std::uint32_t& pixel : image.pixels) pixel &= 0xFFFFFF;
    return image;
}

Image ReadPng(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) Fail("libpng cannot open", path);
    // On a little-endian machine these four bytes form one word of the vector, so libpng can write
    // straight into it.
    png.format = PNG_FORMAT_BGRA;
    Image image{static_cast<int>(png.width), static_cast<int>(png.height),
                std::vector<std::uint32_t>(std::size_t{png.width} * png.height)};
    // The row stride of 0 means tightly packed rows. Alpha is dropped afterwards, not blended:
    // 0x80FF0000 becomes full red, 0xFF0000.
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        // This releases the decoder's state only; the message lives in png itself and can still be
        // read below.
        png_image_free(&png);
        Fail(std::string("libpng cannot decode (") + png.message + ")", path);
    }
    for (std::uint32_t& pixel : image.pixels) pixel &= 0xFFFFFF;  // BGRA bytes: 0xAARRGGBB
    return image;
}

struct TiffClose {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

Image ReadTiff(const std::string& path) {
    // Both handlers are global to the process. Without them libtiff prints nothing, and failures
    // show only in the return values.
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    const std::unique_ptr<TIFF, TiffClose> tiff(TIFFOpen(path.c_str(), "r"));
    if (!tiff) Fail("libtiff cannot open", path);
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    std::vector<std::uint32_t> abgr(std::size_t{width} * height);
    // The orientation is asked for explicitly because libtiff's plain RGBA reader puts the bottom
    // row first.
    if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, abgr.data(), ORIENTATION_TOPLEFT, 0))
        Fail("libtiff cannot decode", path);
    Image image{static_cast<int>(width), static_cast<int>(height), {}};
    image.pixels.reserve(abgr.size());
    // libtiff packs red into the lowest byte, so the channels must change places: 0xFF332211
    // becomes 0x112233.
    for (const std::uint32_t pixel : abgr)
        image.pixels.push_back(Rgb(TIFFGetR(pixel), TIFFGetG(pixel), TIFFGetB(pixel)));
    return image;
}

// The manager must stay the first member: libjpeg hands back only a pointer to it, and JpegFatal
// casts that to the whole trap.
struct JpegTrap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which would end the whole test process. The library does not
// expect this call to return, hence the jump.
[[noreturn]] void JpegFatal(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegTrap*>(info->err)->jump, 1);
}

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct JpegDestroy {
    void operator()(jpeg_decompress_struct* info) const { jpeg_destroy_decompress(info); }
};

// Everything with a destructor lives outside the jump's reach: the trap
// returns false and the caller cleans up.
bool DecodeJpeg(jpeg_decompress_struct& info, JpegTrap& trap, Image& image) {
    // The direct call yields 0 and goes on; a jump from JpegFatal arrives here again with 1.
    if (setjmp(trap.jump)) return false;
    jpeg_read_header(&info, TRUE);
    // Must stand between these two calls: reading the header sets the default colour space, and
    // starting the decoder fixes it.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    image.pixels.resize(std::size_t{info.output_width} * info.output_height);
    std::vector<JSAMPLE> row(std::size_t{info.output_width} * 3);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, which advances output_scanline.
        const std::size_t y = info.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (std::size_t x = 0; x < info.output_width; ++x)
            image.pixels[y * info.output_width + x] = Rgb(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
    }
    jpeg_finish_decompress(&info);
    return true;
}

Image ReadJpeg(const std::string& path) {
    const std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "rb"));
    if (!file) Fail("cannot open", path);
    JpegTrap trap{};
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&trap.manager);
    // Set after jpeg_std_error, which fills in the whole manager and would overwrite it.
    trap.manager.error_exit = JpegFatal;
    jpeg_create_decompress(&info);
    // Declared after file, so the decoder is destroyed while its source is still open.
    const std::unique_ptr<jpeg_decompress_struct, JpegDestroy> destroy(&info);
    jpeg_stdio_src(&info, file.get());
    Image image;
    if (!DecodeJpeg(info, trap, image)) Fail("libjpeg cannot decode", path);
    return image;
}

struct OpjStreamDestroy {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
struct OpjCodecDestroy {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct OpjImageDestroy {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};

// Samples are signed ints. Clamping keeps a stray value out of the neighbouring channel once it is
// shifted: 260 becomes 255 and -3 becomes 0.
std::uint32_t Channel(const opj_image_comp_t& component, std::size_t at) {
    const int value = component.data[at];
    return static_cast<std::uint32_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

Image ReadJp2(const std::string& path) {
    const std::unique_ptr<opj_stream_t, OpjStreamDestroy> stream(
        opj_stream_create_default_file_stream(path.c_str(), OPJ_TRUE));
    const std::unique_ptr<opj_codec_t, OpjCodecDestroy> codec(opj_create_decompress(OPJ_CODEC_JP2));
    if (!stream || !codec) Fail("OpenJPEG cannot open", path);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    opj_setup_decoder(codec.get(), &parameters);
    opj_image_t* raw = nullptr;
    const bool header = opj_read_header(stream.get(), codec.get(), &raw) != 0;
    // Takes ownership before the result is checked, so an image allocated by a failed header read
    // is freed too.
    const std::unique_ptr<opj_image_t, OpjImageDestroy> decoded(raw);
    if (!header || !opj_decode(codec.get(), stream.get(), decoded.get()) ||
        !opj_end_decompress(codec.get(), stream.get()))
        Fail("OpenJPEG cannot decode", path);
    // A fourth component, or one declared as opacity, would make a viewer
    // show another picture than the three colours alone.
    if (decoded->numcomps != 3) Fail("not exactly three components in", path);
    const opj_image_comp_t* c = decoded->comps;
    for (int i = 0; i < 3; ++i) {
        // The loop below uses one index for all three components, which works only if they have
        // equal sizes and no subsampling; 8 bits let the samples go into the pixel unscaled.
        if (c[i].prec != 8 || c[i].dx != 1 || c[i].dy != 1 || c[i].w != c[0].w || c[i].h != c[0].h)
            Fail("components of unexpected shape in", path);
        if (c[i].alpha != 0) Fail("an opacity channel in", path);
    }
    Image image{static_cast<int>(c[0].w), static_cast<int>(c[0].h), {}};
    const std::size_t count = std::size_t{c[0].w} * c[0].h;
    image.pixels.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        image.pixels.push_back(Channel(c[0], i) << 16 | Channel(c[1], i) << 8 | Channel(c[2], i));
    return image;
}

// The size test comes first because the subtraction would wrap around for a text shorter than the
// tail.
bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// Extensions match in lower case only, and .jpeg or .tiff is not known: such paths reach Fail.
Image ReadImageFile(const std::string& path) {
    if (EndsWith(path, ".bmp")) return ReadBmp(path);
    if (EndsWith(path, ".png")) return ReadPng(path);
    if (EndsWith(path, ".jpg")) return ReadJpeg(path);
    if (EndsWith(path, ".tif")) return ReadTiff(path);
    if (EndsWith(path, ".jp2")) return ReadJp2(path);
    Fail("no reader for", path);
}

}  // namespace grabnook::e2e

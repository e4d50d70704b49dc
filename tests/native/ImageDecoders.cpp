/*
 * Turns encoded files into pixels for the tests to compare: PNG, JPEG, BMP and TIFF become packed
 * RGB, while JP2 stays in the library's own image type. A library's refusal comes back as an empty
 * result, and library objects are released on success and failure alike. JPEG needs two frames,
 * because libjpeg reports errors by a jump that must not cross live destructors. JP2 is read
 * through three callbacks that share one MemoryInput.
 */
#include "ImageDecoders.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <stb/stb_image.h>

namespace grabnook::test {
namespace {

struct JpegTrap {
    jpeg_error_mgr manager;  // first, so the library's err pointer leads back here
    // Set by setjmp in ReadJpeg and usable only while that call is still running.
    std::jmp_buf resume;
};

// libjpeg requires that error_exit does not return, so this jumps back to ReadJpeg. The cast holds
// only while manager is the first member.
void JpegFailed(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegTrap*>(cinfo->err)->resume, 1); }

// Only trivially destructible objects live in this frame, so the jump back
// skips no destructor.
bool ReadJpeg(jpeg_decompress_struct& cinfo, JpegTrap& trap, std::span<const std::uint8_t> file, DecodedImage& out) {
    // Returns 0 when first called and 1 after the jump. It stands before the first library call,
    // so an error in any of them finds resume filled in.
    if (setjmp(trap.resume) != 0)
        return false;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Goes between the two calls around it: reading the header picks a default output colour
    // space, and starting the decompression acts on the choice.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    out.width = cinfo.output_width;
    out.height = cinfo.output_height;
    out.rgb.resize(std::size_t{out.width} * out.height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        // jpeg_read_scanlines advances output_scanline, which both ends the loop and picks the
        // row: in a picture 40 wide, row 2 starts at byte 2 x 40 x 3 = 240.
        JSAMPROW row = out.rgb.data() + std::size_t{cinfo.output_scanline} * out.width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

struct TiffClose {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// Keeps libtiff's messages off the console; failures still reach DecodeTiff through return values.
void IgnoreTiffMessage(const char*, const char*, va_list) {}

struct MemoryInput {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

OPJ_SIZE_T ReadMemory(void* buffer, OPJ_SIZE_T size, void* user) {
    auto& input = *static_cast<MemoryInput*>(user);
    const std::size_t taken = std::min<std::size_t>(size, input.bytes.size() - input.position);
    // OpenJPEG takes -1 as the end of the stream. With 10 bytes and position 8, a request for 4
    // gives 2, and the next request gives -1.
    if (taken == 0)
        return static_cast<OPJ_SIZE_T>(-1);
    std::memcpy(buffer, input.bytes.data() + input.position, taken);
    input.position += taken;
    return taken;
}

OPJ_OFF_T SkipMemory(OPJ_OFF_T count, void* user) {
    auto& input = *static_cast<MemoryInput*>(user);
    const auto skipped = std::min(count, static_cast<OPJ_OFF_T>(input.bytes.size() - input.position));
    input.position += static_cast<std::size_t>(skipped);
    return skipped;
}

OPJ_BOOL SeekMemory(OPJ_OFF_T to, void* user) {
    auto& input = *static_cast<MemoryInput*>(user);
    // Seeking to exactly the end is allowed, and a refused seek leaves position as it was.
    if (to < 0 || static_cast<std::size_t>(to) > input.bytes.size())
        return OPJ_FALSE;
    input.position = static_cast<std::size_t>(to);
    return OPJ_TRUE;
}

}  // namespace

std::optional<DecodedImage> DecodePng(std::span<const std::uint8_t> file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return std::nullopt;
    // Set before the buffer is sized, because PNG_IMAGE_SIZE computes from the format as well as
    // the width and height.
    image.format = PNG_FORMAT_RGB;
    DecodedImage out{image.width, image.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    // A row stride of 0 means rows without padding. libpng frees its own state here, on failure
    // too.
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr))
        return std::nullopt;
    return out;
}

std::optional<DecodedImage> DecodeJpeg(std::span<const std::uint8_t> file) {
    JpegTrap trap{};
    jpeg_decompress_struct cinfo{};
    cinfo.err = jpeg_std_error(&trap.manager);
    // Must follow jpeg_std_error, which fills in the whole manager and would overwrite the
    // handler.
    trap.manager.error_exit = JpegFailed;
    DecodedImage out;
    const bool read = ReadJpeg(cinfo, trap, file, out);
    // Runs after success and failure alike. Zeroing cinfo at the start lets this work even if
    // creation itself failed.
    jpeg_destroy_decompress(&cinfo);
    return read ? std::optional<DecodedImage>(std::move(out)) : std::nullopt;
}

std::optional<DecodedImage> DecodeBmp(std::span<const std::uint8_t> file) {
    int width = 0, height = 0, channels = 0;
    // The final 3 makes stb_image deliver three channels whatever the file holds; channels
    // receives the file's own count and is not used.
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 3),
        stbi_image_free);
    if (!pixels)
        return std::nullopt;
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 3;
    return DecodedImage{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                        std::vector<std::uint8_t>(pixels.get(), pixels.get() + bytes)};
}

std::optional<DecodedImage> DecodeTiff(const std::string& path) {
    // The handlers apply to the whole process and stay set after this call. They are installed
    // before TIFFOpen, which can already report errors.
    TIFFSetErrorHandler(IgnoreTiffMessage);
    TIFFSetWarningHandler(IgnoreTiffMessage);
    const std::unique_ptr<TIFF, TiffClose> tiff(TIFFOpen(path.c_str(), "r"));
    if (!tiff)
        return std::nullopt;
    DecodedImage out;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &out.width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &out.height);
    std::vector<std::uint32_t> abgr(std::size_t{out.width} * out.height);
    // Asks for the top row first, as DecodedImage requires; libtiff's plain RGBA call starts at
    // the bottom. The last argument makes it stop at the first read error.
    if (!TIFFReadRGBAImageOriented(tiff.get(), out.width, out.height, abgr.data(), ORIENTATION_TOPLEFT, 1))
        return std::nullopt;
    out.rgb.reserve(abgr.size() * 3);
    // Red sits in the lowest byte, so 0xFF0000FF gives 255, 0, 0; the alpha byte is dropped.
    for (const std::uint32_t pixel : abgr)
        out.rgb.insert(out.rgb.end(), {static_cast<std::uint8_t>(TIFFGetR(pixel)),
                                       static_cast<std::uint8_t>(TIFFGetG(pixel)),
                                       static_cast<std::uint8_t>(TIFFGetB(pixel))});
    return out;
}

Jp2Image DecodeJp2(std::span<const std::uint8_t> file) {
    MemoryInput input{file};
    const std::unique_ptr<opj_stream_t, decltype(&opj_stream_destroy)> stream(opj_stream_default_create(OPJ_TRUE),
                                                                              opj_stream_destroy);
    // No free function is passed because input is a local. It is declared before the stream, so it
    // is destroyed after it.
    opj_stream_set_user_data(stream.get(), &input, nullptr);
    opj_stream_set_user_data_length(stream.get(), file.size());
    opj_stream_set_read_function(stream.get(), ReadMemory);
    opj_stream_set_skip_function(stream.get(), SkipMemory);
    opj_stream_set_seek_function(stream.get(), SeekMemory);
    const std::unique_ptr<opj_codec_t, decltype(&opj_destroy_codec)> codec(opj_create_decompress(OPJ_CODEC_JP2),
                                                                           opj_destroy_codec);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    opj_image_t* raw = nullptr;
    if (!opj_setup_decoder(codec.get(), &parameters) || !opj_read_header(stream.get(), codec.get(), &raw))
        return nullptr;
    // Takes ownership as soon as the header is read, so a failure in the decoding below still
    // frees the image.
    Jp2Image image(raw);
    if (!opj_decode(codec.get(), stream.get(), image.get()) || !opj_end_decompress(codec.get(), stream.get()))
        return nullptr;
    return image;
}

}  // namespace grabnook::test

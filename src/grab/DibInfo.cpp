#include "grab/DibInfo.h"

#include <algorithm>

namespace grabnook {

DibInfo DescribeDib(std::uint32_t width, std::uint32_t height, RasterFormat format,
                    const Palette& palette) {
    DibInfo info;
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = static_cast<LONG>(width);
    info.header.biHeight = -static_cast<LONG>(height);  // negative: row 0 is the top row
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(BitsPerPixel(format));
    info.header.biCompression = BI_RGB;
    if (format == RasterFormat::Rgb565) {
        info.header.biCompression = BI_BITFIELDS;
        info.colours[0] = 0xF800;
        info.colours[1] = 0x07E0;
        info.colours[2] = 0x001F;
    }
    if (format == RasterFormat::Indexed8) {
        const std::size_t count = std::min<std::size_t>(palette.size(), 256);
        for (std::size_t i = 0; i < count; ++i)
            info.colours[i] = DWORD{palette[i].red} << 16 | DWORD{palette[i].green} << 8 | palette[i].blue;
        info.header.biClrUsed = static_cast<DWORD>(count);
    }
    return info;
}

}  // namespace grabnook

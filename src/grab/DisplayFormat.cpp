#include "grab/DisplayFormat.h"

#include <array>

#include "win/Handles.h"

namespace grabnook {
namespace {

Palette ToPalette(const PALETTEENTRY* entries, UINT count) {
    Palette palette;
    palette.reserve(count);
    for (UINT i = 0; i < count; ++i)
        palette.push_back({entries[i].peRed, entries[i].peGreen, entries[i].peBlue});
    return palette;
}

}  // namespace

int DisplayDepth(HDC screen) {
    return GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
}

// 16-bit screens are almost always 5-6-5. Taking a rarer 5-5-5 screen as
// 5-6-5 loses nothing either: each of its colours has an exact 5-6-5 twin.
// (The masks of a screen-compatible bitmap cannot tell: Wine reports 5-5-5
// for every one.)
RasterFormat DisplayRasterFormat(int depth) {
    switch (depth) {
    case 8: return RasterFormat::Indexed8;
    case 16: return RasterFormat::Rgb565;
    case 24: return RasterFormat::Bgr24;
    default: return RasterFormat::Bgrx32;
    }
}

Palette DisplayColours(HDC screen) {
    if ((GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) == 0) return HalftoneColours(screen);
    std::array<PALETTEENTRY, 256> entries{};
    const UINT count = GetSystemPaletteEntries(screen, 0, 256, entries.data());
    return count == 0 ? HalftoneColours(screen) : ToPalette(entries.data(), count);
}

Palette HalftoneColours(HDC screen) {
    const win::unique_hpalette halftone(CreateHalftonePalette(screen));
    std::array<PALETTEENTRY, 256> entries{};
    const UINT count = halftone ? GetPaletteEntries(halftone.get(), 0, 256, entries.data()) : 0;
    return ToPalette(entries.data(), count);
}

}  // namespace grabnook

#include "shell/ShellImages.h"

#include "ResourceIds.h"

namespace grabnook {

namespace {

HICON LoadIconOfSize(int id, int size) {
    return static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

// A 16-pixel glyph with an alpha channel as an icon for a picture button.
HICON LoadGlyph(int id) {
    const win::unique_himagelist list(ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 0));
    const win::unique_hbitmap glyph(LoadBitmapResource(id));
    ImageList_Add(list.get(), glyph.get(), nullptr);
    return ImageList_GetIcon(list.get(), 0, ILD_NORMAL);
}

}  // namespace

HBITMAP LoadBitmapResource(int id) {
    return static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

ShellImages::ShellImages()
    : programIcon(LoadIconOfSize(IDI_GRABNOOK, 32)),
      programIconSmall(LoadIconOfSize(IDI_GRABNOOK, 16)),
      dirSelGlyph(LoadGlyph(IDB_GLYPH_DIRSEL)),
      keysGlyph(LoadGlyph(IDB_GLYPH_KEYS)),
      saveSetGlyph(LoadGlyph(IDB_GLYPH_SAVESET)),
      exitGlyph(LoadGlyph(IDB_GLYPH_EXIT)),
      systemIcon(LoadIconOfSize(IDI_SMALL_SYSTEM, 16)),
      homeIcon(LoadIconOfSize(IDI_SMALL_HOME, 16)),
      mailIcon(LoadIconOfSize(IDI_SMALL_MAIL, 16)),
      flag(LoadBitmapResource(IDB_FLAG)),
      donate(LoadBitmapResource(IDB_DONATE)) {}

}  // namespace grabnook

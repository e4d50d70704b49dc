// The pictures of the main window and the keys window, loaded once from the
// program's resources and kept while the windows show them.
#pragma once

#include "win/Handles.h"

namespace grabnook {

// A bitmap resource as a DIB section, alpha channel kept.
HBITMAP LoadBitmapResource(int id);

struct ShellImages {
    ShellImages();

    win::unique_hicon programIcon;       // 32 px: the windows' and the About group's
    win::unique_hicon programIconSmall;  // 16 px: captions and the tray
    win::unique_hicon dirSelGlyph;
    win::unique_hicon keysGlyph;
    win::unique_hicon saveSetGlyph;
    win::unique_hicon exitGlyph;
    win::unique_hicon systemIcon;
    win::unique_hicon homeIcon;
    win::unique_hicon mailIcon;
    win::unique_hbitmap flag;
    win::unique_hbitmap donate;
};

}  // namespace grabnook

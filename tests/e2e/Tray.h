// The tray icon as a user reaches it. With no system tray on the X server,
// Wine shows the icons in a window of its own at the screen's top-left corner.
#pragma once

#include <windows.h>

#include "Program.h"

namespace grabnook::e2e {

// The window holding the tray icons; null while no icon exists.
HWND WineTrayWindow();

// Right-clicks the program's tray icon and waits for its popup menu; null
// when none opened.
HWND OpenTrayMenu(const Grabnook& program, milliseconds timeout);

// Clicks the last entry of an open popup menu (Exit in the program's menu).
void ClickLastMenuEntry(HWND menu);

}  // namespace grabnook::e2e

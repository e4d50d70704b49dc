// The tray icon as a user reaches it. With no system tray on the X server,
// Wine shows the icons in a window of its own at the screen's top-left corner.
#pragma once

#include <windows.h>

#include <string>

#include "Wait.h"

namespace grabnook::e2e {

// The window holding the tray icons; null while no icon exists.
HWND WineTrayWindow();

// The icons shown in the tray.
int TrayIconCount();

// The centre of the only icon in the tray; throws unless there is one icon.
POINT TrayIconCentre();

// The balloon shown from a tray icon (Wine shows it as a tooltip window owned
// by the tray); null while none is shown.
HWND VisibleBalloon();
// The text a balloon shows.
std::string BalloonText(HWND balloon);

// Right-clicks the tray icon and waits for the popup menu of the process that
// owns it; null when none opened.
HWND OpenTrayMenu(DWORD processId, milliseconds timeout);

// Clicks the last entry of an open popup menu (Exit in the program's menu).
void ClickLastMenuEntry(HWND menu);

}  // namespace grabnook::e2e

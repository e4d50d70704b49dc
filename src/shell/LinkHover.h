// The About group's links: labels and a picture that react to the mouse
// passing over them and open an address when clicked.
#pragma once

#include <windows.h>

#include <string>

namespace grabnook {

// Sent to the link's parent: wParam the link's identifier, lParam 1 while the
// mouse moves over it and 0 when it leaves.
constexpr UINT LinkHoverMessage = WM_APP + 2;

// Makes the control (a static with SS_NOTIFY) report LinkHoverMessage.
void WatchLinkHover(HWND control);

// The shell's "open" of the address, normally shown, owned by owner.
void OpenLink(HWND owner, const std::string& address);

}  // namespace grabnook

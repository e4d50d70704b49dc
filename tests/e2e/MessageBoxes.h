// The program's error boxes: system message boxes captioned "Grabnook".
#pragma once

#include <windows.h>

#include <string>

#include "Wait.h"

namespace grabnook::e2e {

// The message boxes of the process on the screen now.
int OpenMessageBoxes(DWORD processId);
// Waits for a message box of the process; null when none came in time.
HWND WaitForMessageBox(DWORD processId, milliseconds timeout);
// The message the box shows.
std::string MessageBoxText(HWND box);
// Presses its OK button and waits until the box is gone.
bool DismissMessageBox(HWND box, milliseconds timeout);

}  // namespace grabnook::e2e

#include "shell/RepaintTopWindows.h"

#include "shell/Application.h"

namespace grabnook {

void RepaintTopWindows(HWND ourWindow, Application& application) {
    for (HWND window = GetWindow(ourWindow, GW_HWNDFIRST); window; window = GetWindow(window, GW_HWNDNEXT)) {
        RedrawWindow(window, nullptr, nullptr, RepaintFlags);
        application.ProcessMessages();
    }
}

}  // namespace grabnook

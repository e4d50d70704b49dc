// The program's icon in the notification area. Its mouse messages come to the
// owner window as CallbackMessage; a re-created taskbar gets the icon again.
#pragma once

#include <windows.h>

namespace grabnook {

class TrayIcon {
public:
    static constexpr UINT CallbackMessage = WM_APP + 1;

    TrayIcon(HWND owner, HICON icon);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    void Show();
    void Remove();
    // Puts the icon back after the taskbar was re-created; true for that message.
    bool HandleTaskbarCreated(UINT message);

private:
    void Notify(DWORD action);

    HWND owner_;
    HICON icon_;
    UINT taskbarCreated_;
    bool shown_ = false;
};

}  // namespace grabnook

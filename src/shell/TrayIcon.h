// The program's icon in the notification area. Its mouse messages come to the
// owner window as CallbackMessage. The shell may refuse the icon (at logon it is
// often not ready or too busy), so a refused icon is offered again at every tick
// of a retry timer on the owner window until the shell takes it; a re-created
// taskbar gets the icon again.
#pragma once

#include <windows.h>
#include <shellapi.h>

namespace grabnook {

class TrayIcon {
public:
    static constexpr UINT CallbackMessage = WM_APP + 1;
    // The owner's timer for the retries; the repeat timer has 1.
    static constexpr UINT_PTR RetryTimerId = 2;
    static constexpr UINT RetryIntervalMs = 1000;

    // The shell's entry point, or a stand-in for it.
    using NotifyFunction = BOOL(WINAPI*)(DWORD action, NOTIFYICONDATAA* data);

    TrayIcon(HWND owner, HICON icon, NotifyFunction notify = &Shell_NotifyIconA);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Offers the icon to the shell, and again at each retry tick while refused.
    void Show();
    // Takes the icon away, or stops offering it.
    void Remove();
    // Whether the shell has the icon.
    bool Shown() const { return shown_; }
    // The owner's TaskbarCreated and retry ticks: true for those messages.
    bool HandleMessage(UINT message, WPARAM wParam);

private:
    void Offer();
    bool Notify(DWORD action) const;

    HWND owner_;
    HICON icon_;
    NotifyFunction notify_;
    UINT taskbarCreated_;
    bool wanted_ = false;
    bool shown_ = false;
};

}  // namespace grabnook

#include "shell/TrayIcon.h"

namespace grabnook {

TrayIcon::TrayIcon(HWND owner, HICON icon, NotifyFunction notify)
    : owner_(owner), icon_(icon), notify_(notify), taskbarCreated_(RegisterWindowMessageA("TaskbarCreated")) {}

TrayIcon::~TrayIcon() {
    Remove();
}

void TrayIcon::Show() {
    if (wanted_) return;
    wanted_ = true;
    Offer();
}

void TrayIcon::Remove() {
    KillTimer(owner_, RetryTimerId);
    wanted_ = false;
    if (!shown_) return;
    Notify(NIM_DELETE);
    shown_ = false;
}

bool TrayIcon::HandleMessage(UINT message, WPARAM wParam) {
    if (message == taskbarCreated_) {
        // The new taskbar has none of the old icons.
        shown_ = false;
        if (wanted_) Offer();
        return true;
    }
    if (message == WM_TIMER && wParam == RetryTimerId) {
        if (wanted_ && !shown_) Offer();
        return true;
    }
    return false;
}

void TrayIcon::Offer() {
    // An add that timed out may still have reached the shell: then the icon
    // is there and takes a modification.
    shown_ = Notify(NIM_ADD) || Notify(NIM_MODIFY);
    if (shown_) {
        KillTimer(owner_, RetryTimerId);
    } else {
        SetTimer(owner_, RetryTimerId, RetryIntervalMs, nullptr);
    }
}

bool TrayIcon::Notify(DWORD action) const {
    // The first layout of the record: every system from Windows 2000 on takes it.
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = owner_;
    data.uID = 1;
    data.uFlags = NIF_MESSAGE | NIF_ICON;
    data.uCallbackMessage = CallbackMessage;
    data.hIcon = icon_;
    return notify_(action, &data) != FALSE;
}

}  // namespace grabnook

#include "shell/TrayIcon.h"

#include <shellapi.h>

namespace grabnook {

TrayIcon::TrayIcon(HWND owner, HICON icon)
    : owner_(owner), icon_(icon), taskbarCreated_(RegisterWindowMessageA("TaskbarCreated")) {}

TrayIcon::~TrayIcon() {
    Remove();
}

void TrayIcon::Show() {
    if (shown_) return;
    Notify(NIM_ADD);
    shown_ = true;
}

void TrayIcon::Remove() {
    if (!shown_) return;
    Notify(NIM_DELETE);
    shown_ = false;
}

bool TrayIcon::HandleTaskbarCreated(UINT message) {
    if (message != taskbarCreated_) return false;
    if (shown_) Notify(NIM_ADD);
    return true;
}

void TrayIcon::Notify(DWORD action) {
    // The first layout of the record: every system from Windows 2000 on takes it.
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = owner_;
    data.uID = 1;
    data.uFlags = NIF_MESSAGE | NIF_ICON;
    data.uCallbackMessage = CallbackMessage;
    data.hIcon = icon_;
    Shell_NotifyIconA(action, &data);
}

}  // namespace grabnook

#include "shell/LinkHover.h"

#include <shellapi.h>

namespace grabnook {

namespace {

// The control's own procedure, kept in its user data, which statics leave free.
WNDPROC OriginalProcedure(HWND control) {
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(control, GWLP_USERDATA));
}

void ReportHover(HWND control, bool over) {
    SendMessageA(GetParent(control), LinkHoverMessage, static_cast<WPARAM>(GetDlgCtrlID(control)), over ? 1 : 0);
}

LRESULT CALLBACK HoverProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEMOVE) {
        // Asks again at every move; the system keeps one request per window.
        TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, control, 0};
        TrackMouseEvent(&leave);
        ReportHover(control, true);
    } else if (message == WM_MOUSELEAVE) {
        ReportHover(control, false);
    }
    return CallWindowProcW(OriginalProcedure(control), control, message, wParam, lParam);
}

}  // namespace

void WatchLinkHover(HWND control) {
    // Through the W calls, so the control stays a Unicode window.
    SetWindowLongPtrW(control, GWLP_USERDATA, GetWindowLongPtrW(control, GWLP_WNDPROC));
    SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HoverProcedure));
}

void OpenLink(HWND owner, const std::string& address) {
    ShellExecuteA(owner, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace grabnook

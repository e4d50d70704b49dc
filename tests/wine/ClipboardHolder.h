// Holds the clipboard open from another thread for as long as it lives.
#pragma once

#include <windows.h>

#include <thread>

namespace grabnook::test {

class ClipboardHolder {
public:
    ClipboardHolder() : opened_(CreateEventA(nullptr, TRUE, FALSE, nullptr)), done_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
        holder_ = std::thread([this] {
            const bool open = OpenClipboard(nullptr) != FALSE;
            SetEvent(opened_);
            WaitForSingleObject(done_, INFINITE);
            if (open) CloseClipboard();
        });
        WaitForSingleObject(opened_, INFINITE);
    }
    ~ClipboardHolder() {
        SetEvent(done_);
        holder_.join();
        CloseHandle(opened_);
        CloseHandle(done_);
    }
    ClipboardHolder(const ClipboardHolder&) = delete;
    ClipboardHolder& operator=(const ClipboardHolder&) = delete;

private:
    HANDLE opened_;
    HANDLE done_;
    std::thread holder_;
};

}  // namespace grabnook::test

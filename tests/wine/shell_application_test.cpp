// The application object's loops and the window procedure's error boundary.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "output/Error.h"
#include "shell/Application.h"
#include "shell/DpiScale.h"
#include "shell/KeysWindow.h"
#include "shell/UiFonts.h"
#include "shell/Window.h"

namespace grabnook {
namespace {

TEST(Application, QuitSeenByAnInnerPumpStillEndsTheLoop) {
    Application application;
    PostQuitMessage(3);
    application.ProcessMessages();
    EXPECT_TRUE(application.Terminated());
    EXPECT_EQ(application.Run(), 3);
}

// Looked at from inside the modal loop, which is then ended by the close button.
HWND ModalWindow = nullptr;
bool OwnerWasEnabled = true;

void CALLBACK CloseModalWindow(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    OwnerWasEnabled = IsWindowEnabled(GetWindow(ModalWindow, GW_OWNER)) != FALSE;
    PostMessageA(ModalWindow, WM_CLOSE, 0, 0);
}

TEST(Application, ModalWindowDisablesItsOwnerUntilClosed) {
    Application application;
    const DpiScale scale = DpiScale::OfScreen();
    const UiFonts fonts(scale);
    const KeysWindow keys(application.Handle(), fonts, nullptr, scale);
    ModalWindow = keys.Handle();
    SetTimer(nullptr, 0, 50, CloseModalWindow);
    application.ShowModal(keys.Handle(), application.Handle());
    EXPECT_FALSE(OwnerWasEnabled);
    EXPECT_TRUE(IsWindowEnabled(application.Handle()));
    EXPECT_TRUE(IsWindow(keys.Handle())) << "closing the keys window only hides it";
    EXPECT_FALSE(IsWindowVisible(keys.Handle()));
}

class ThrowingWindow : public Window {
public:
    ThrowingWindow() { CreateHandle({"GrabnookTestThrowing"}, 0, "", WS_POPUP, {0, 0, 10, 10}, nullptr); }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_APP) throw Error("Disk full");
        return Window::HandleMessage(message, wParam, lParam);
    }
};

// The text and caption of the error box, read while it is up, then closed.
std::string BoxText, BoxCaption;

BOOL CALLBACK CloseErrorBox(HWND window, LPARAM) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (std::string(className) != "#32770") return TRUE;
    char text[256] = {}, caption[64] = {};
    GetDlgItemTextA(window, 0xFFFF, text, sizeof text);
    GetWindowTextA(window, caption, sizeof caption);
    BoxText = text;
    BoxCaption = caption;
    PostMessageA(window, WM_COMMAND, IDOK, 0);
    return FALSE;
}

void CALLBACK LookForErrorBox(HWND, UINT, UINT_PTR timer, DWORD) {
    if (!EnumThreadWindows(GetCurrentThreadId(), CloseErrorBox, 0)) KillTimer(nullptr, timer);
}

TEST(WindowBoundary, EscapedErrorShowsTheErrorBoxAndGoesNoFurther) {
    const ThrowingWindow window;
    SetTimer(nullptr, 0, 100, LookForErrorBox);
    EXPECT_EQ(SendMessageA(window.Handle(), WM_APP, 0, 0), 0);
    EXPECT_EQ(BoxText, "Disk full.");
    EXPECT_EQ(BoxCaption, "Grabnook");
    EXPECT_TRUE(IsWindow(window.Handle()));
}

}  // namespace
}  // namespace grabnook

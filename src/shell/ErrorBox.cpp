#include "shell/ErrorBox.h"

#include "output/Error.h"
#include "shell/AppTitle.h"

namespace grabnook {

namespace {

int openBoxes = 0;

}  // namespace

void ShowErrorBox(HWND owner, const std::string& message) {
    struct Open {
        Open() { ++openBoxes; }
        ~Open() { --openBoxes; }
    } open;
    MessageBoxA(owner, ErrorBoxText(message).c_str(), AppTitle, MB_ICONERROR | MB_OK);
}

bool ErrorBoxOpen() { return openBoxes > 0; }

}  // namespace grabnook
